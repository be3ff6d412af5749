/*
 * Copies node trees in two passes. CopyNodes first builds all nodes and components and records
 * each original with its copy; CloneTree then copies the component fields and redirects references
 * through that map. The passes cannot be merged, because a field may refer to a node that is
 * copied later. Instantiate adds the finished tree to a parent or a scene.
 */
#include "engine/reflect/Instantiate.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/reflect/FieldVisitor.h"

namespace engine {

namespace {

using Map = std::unordered_map<const Object*, Object*>;

struct Collect : FieldVisitor {
  std::vector<std::unique_ptr<FieldRef>> refs;
  // The visitor's argument is a temporary, so a clone is stored.
  void Visit(const char*, FieldRef& f) override { refs.push_back(f.Clone()); }
};

void Remap(FieldRef& f, const Map& map) {
  using K = FieldRef::Kind;
  switch (f.kind()) {
    case K::Object: {
      if (f.IsShared()) break;  // shared assets stay shared
      Object* o = f.GetObject();
      auto it = map.find(o);
      // Null and objects outside the tree are not in the map and stay as they are.
      if (it != map.end()) f.SetObject(it->second);
      break;
    }
    case K::List:
      for (size_t i = 0; i < f.Size(); ++i)
        if (auto e = f.Element(i)) Remap(*e, map);
      break;
    case K::Optional:
      if (auto v = f.Value()) Remap(*v, map);
      break;
    case K::Record: {
      struct Inner : FieldVisitor {
        const Map& map;
        explicit Inner(const Map& m) : map(m) {}
        void Visit(const char*, FieldRef& g) override { Remap(g, map); }
      } inner(map);
      f.VisitFields(inner);
      break;
    }
    default:
      break;
  }
}

// Recurses parent first, filling the map and the component pairs; component fields still hold
// their defaults on return.
std::unique_ptr<Node> CopyNodes(const Node& src, Map& map,
                                std::vector<std::pair<const Component*, Component*>>& comps) {
  auto dst = std::make_unique<Node>(src.name());
  map[&src] = dst.get();
  dst->SetActive(src.activeSelf());
  dst->SetLayer(src.layer());
  dst->SetLocalPosition(src.localPosition());
  dst->SetLocalRotation(src.localRotation());
  dst->SetLocalScale(src.localScale());
  for (int i = 0; i < src.componentCount(); ++i) {
    const Component* c = src.GetComponentAt(i);
    auto copy = c->NewOfSameType();
    copy->SetEnabled(c->enabled());
    Component* raw = dst->AddComponent(std::move(copy));
    map[c] = raw;
    comps.emplace_back(c, raw);
  }
  for (auto& child : src.children()) dst->AddChild(CopyNodes(*child, map, comps));
  return dst;
}

}  // namespace

std::unique_ptr<Node> CloneTree(const Node& original) {
  Map map;
  std::vector<std::pair<const Component*, Component*>> comps;
  auto root = CopyNodes(original, map, comps);
  for (auto& [src, dst] : comps) {
    Collect from, to;
    // Fields is not const, but this visitor only collects references, so the original is not
    // changed.
    const_cast<Component*>(src)->Fields(from);
    dst->Fields(to);
    for (size_t i = 0; i < from.refs.size() && i < to.refs.size(); ++i) {
      to.refs[i]->CopyFrom(*from.refs[i]);
      // Must follow CopyFrom, which has just written the original's reference into the copy.
      Remap(*to.refs[i], map);
    }
  }
  return root;
}

Node* Instantiate(const Node& original, Node* parent) {
  auto copy = CloneTree(original);
  if (!parent) {
    Scene* scene = original.scene() ? original.scene() : Scene::Current();
    // Without any scene the copy is destroyed here.
    if (!scene) return nullptr;
    return scene->Adopt(std::move(copy));
  }
  return parent->AddChild(std::move(copy));
}

}  // namespace engine
