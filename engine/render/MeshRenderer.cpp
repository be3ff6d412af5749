/*
 * Connects a node's mesh with its materials and keeps a process-wide list of enabled renderers.
 * materials() swaps shared entries for private copies, and owned_ remembers by address which
 * entries are already private. Bounds come from the sibling MeshFilter's mesh and the node's
 * transform.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {
namespace {
std::vector<Ptr<MeshRenderer>>& Registry() {
  static std::vector<Ptr<MeshRenderer>> r;
  return r;
}
}  // namespace

void MeshRenderer::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("sharedMaterials", sharedMaterials);
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  // m is a reference, so the copy replaces the entry in sharedMaterials itself. A material listed
  // twice gets two separate copies, because the second entry still holds the shared pointer.
  for (auto& m : sharedMaterials) {
    if (!m) continue;
    if (std::find(owned_.begin(), owned_.end(), m.get()) != owned_.end()) continue;
    m = m->Clone();
    owned_.push_back(m.get());
  }
  // Forget copies no longer listed so a new material at the same address is not mistaken.
  std::erase_if(owned_, [&](const Material* p) {
    return std::none_of(sharedMaterials.begin(), sharedMaterials.end(),
                        [p](auto& m) { return m.get() == p; });
  });
  return sharedMaterials;
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> list) {
  // The given entries count as owned, so materials() will not clone them. The caller should not
  // pass materials that other renderers still use.
  sharedMaterials = std::move(list);
  owned_.clear();
  for (auto& m : sharedMaterials)
    if (m) owned_.push_back(m.get());
}

std::shared_ptr<Material> MeshRenderer::material() {
  // Goes through materials(), so even reading the first material this way makes copies of the
  // whole list.
  auto& list = materials();
  return list.empty() ? nullptr : list.front();
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

Mesh* MeshRenderer::mesh() const {
  auto* f = GetComponent<MeshFilter>();
  return f ? f->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  Mesh* m = mesh();
  if (!node()) return {};
  // Without a mesh the box has zero size but still a place in the world.
  if (!m) return Bounds(node()->position(), Vector3(0));
  return m->bounds().Transformed(node()->localToWorldMatrix());
}

std::vector<MeshRenderer*> MeshRenderer::All() {
  auto& r = Registry();
  // Clears null entries first, so the returned list holds none.
  std::erase_if(r, [](auto& p) { return !p; });
  std::vector<MeshRenderer*> out;
  out.reserve(r.size());
  for (auto& p : r) out.push_back(p.get());
  return out;
}

void MeshRenderer::OnEnable() { Registry().emplace_back(this); }

void MeshRenderer::OnDisable() {
  std::erase_if(Registry(), [this](auto& p) { return !p || p.get() == this; });
}

}  // namespace engine
