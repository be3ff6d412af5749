/*
 * Keeps the frame clock: timeScale_ affects deltaTime_ and time_, while realtime_ adds the raw
 * step.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
  deltaTime_ = 0.0f;
  time_ = 0.0f;
  realtime_ = 0.0f;
  frameCount_ = 0;
  timeScale_ = 1.0f;
}

void Time::Advance(float realDt) {
  deltaTime_ = realDt * timeScale_;
  time_ += deltaTime_;
  realtime_ += realDt;
  ++frameCount_;
}

}  // namespace engine
