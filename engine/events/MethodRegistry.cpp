/*
 * Holds the program's table of bindable methods, keyed by qualified name. Two Node actions are
 * present from the first access; others arrive through the Add templates and Put. Event lists look
 * names up with Find each time they run.
 */
#include "engine/events/MethodRegistry.h"

#include "engine/core/Node.h"

namespace engine {

std::map<std::string, MethodRegistry::Method>& MethodRegistry::Methods() {
  // Built on first use, so registrations made during static initialization work in whatever order
  // the source files are initialized.
  static std::map<std::string, Method> methods = [] {
    std::map<std::string, Method> m;
    // The node's own actions every scene may bind.
    auto accepts = [](const Object* o) { return dynamic_cast<const Node*>(o) != nullptr; };
    m["Node.SetActive"] = {"Node.SetActive", "Node", ArgKind::Bool, accepts,
                           [](Object* o, const EventValue& v) {
                             if (auto* b = std::get_if<bool>(&v))
                               if (auto* n = dynamic_cast<Node*>(o)) n->SetActive(*b);
                           }};
    m["Node.SetAsLastSibling"] = {"Node.SetAsLastSibling", "Node", ArgKind::None, accepts,
                                  [](Object* o, const EventValue&) {
                                    if (auto* n = dynamic_cast<Node*>(o)) n->SetAsLastSibling();
                                  }};
    return m;
  }();
  return methods;
}

// A repeated name replaces the earlier entry. Reading m.name here is fine: std::move is just a
// cast, and the assignment that empties m runs after the subscript.
void MethodRegistry::Put(Method m) { Methods()[m.name] = std::move(m); }

// The pointer survives later registrations, since std::map does not move its nodes.
const MethodRegistry::Method* MethodRegistry::Find(const std::string& qualifiedName) {
  auto& methods = Methods();
  auto it = methods.find(qualifiedName);
  return it == methods.end() ? nullptr : &it->second;
}

std::vector<std::string> MethodRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [name, m] : Methods()) out.push_back(name);
  return out;
}

}  // namespace engine
