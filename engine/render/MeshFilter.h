#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// The mesh a node shows; MeshRenderer draws it.
class MeshFilter : public Component {
  ENGINE_COMPONENT(MeshFilter)
 public:
  std::shared_ptr<Mesh> mesh;

  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
