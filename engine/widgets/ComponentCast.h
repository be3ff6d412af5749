#pragma once

#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace engine {

// A cast from a component to one of its interfaces that remembers the answer per concrete
// type: layout and drawing ask it for every node each frame, where dynamic_cast dominated.
template <class T>
T* ComponentCast(Component* c) {
  constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
  // Few concrete types exist, so a short list searched from the front beats hashing.
  static std::vector<std::pair<const std::type_info*, std::ptrdiff_t>> offsets;
  if (!c) return nullptr;
  const std::type_info* type = &typeid(*c);
  std::ptrdiff_t off = kNone;
  bool found = false;
  for (auto& [t, o] : offsets)
    if (t == type) {
      off = o;
      found = true;
      break;
    }
  if (!found) {
    T* t = dynamic_cast<T*>(c);
    off = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNone;
    offsets.emplace_back(type, off);
  }
  return off == kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
}

// The first component of a node that is a T.
template <class T>
T* FindComponent(const Node* n) {
  if (!n) return nullptr;
  int count = n->componentCount();
  for (int i = 0; i < count; ++i)
    if (T* t = ComponentCast<T>(n->GetComponentAt(i))) return t;
  return nullptr;
}

}  // namespace engine
