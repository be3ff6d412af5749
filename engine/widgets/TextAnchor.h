#pragma once

namespace engine {

// Where content sits in its rectangle; the value / 3 is the row (0 top), % 3 the column.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

}  // namespace engine
