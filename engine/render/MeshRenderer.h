#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;

// Draws the node's MeshFilter mesh with one material per sub-mesh. The list holds shared
// materials until materials() is called: from then on this renderer has its own copies,
// so changing them leaves every other renderer alone.
class MeshRenderer : public Component {
  ENGINE_COMPONENT(MeshRenderer)
 public:
  // The materials as they are, shared or not; changing an entry's values changes it for
  // every renderer that lists the same material.
  std::vector<std::shared_ptr<Material>> sharedMaterials;

  // This renderer's own materials: shared ones are replaced by copies the first time.
  const std::vector<std::shared_ptr<Material>>& materials();
  // Takes the list as this renderer's own (as after changing a copy of materials()).
  void SetMaterials(std::vector<std::shared_ptr<Material>> list);
  // The first material (own copy) and the first shared material; null when there is none.
  std::shared_ptr<Material> material();
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m) { sharedMaterials = {std::move(m)}; }

  // The world-space box around the mesh; empty at the node's position without a mesh.
  Bounds bounds() const;
  // The MeshFilter's mesh, or null.
  Mesh* mesh() const;

  void Fields(FieldVisitor& v) override;

  // Every enabled renderer in an active node of a scene.
  static std::vector<MeshRenderer*> All();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<const Material*> owned_;  // copies this renderer made or was given
};

}  // namespace engine
