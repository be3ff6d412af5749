/*
 * Answers ray casts by filtering the listed colliders by scene and layer, intersecting the rest
 * and sorting the hits by distance; Raycast returns the front of that list.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"

namespace engine {

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, unsigned layerMask) {
  std::vector<RaycastHit> hits;
  Scene* scene = Scene::Current();
  for (BoxCollider* c : BoxCollider::All()) {
    Node* n = c->node();
    if (!n || n->scene() != scene || !(layerMask & Layers::Mask(n->layer()))) continue;
    auto hit = c->Intersect(ray);
    if (!hit || hit->first > maxDistance) continue;
    hits.push_back({Ptr<Node>(n), Ptr<BoxCollider>(c), hit->second, hit->first});
  }
  // Being stable, the sort keeps hits at equal distance in the order All listed them, which
  // decides the one Raycast returns.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, unsigned layerMask) {
  auto hits = RaycastAll(ray, maxDistance, layerMask);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

}  // namespace engine
