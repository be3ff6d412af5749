/*
 * Collects the node of each started button in one shared list, so that Hide can switch them all
 * off at once.
 */
#include "ui/BtnShowOptions.h"

#include <algorithm>

namespace scooter {

std::vector<engine::Ptr<engine::Node>>& BtnShowOptions::goRefs() {
  static std::vector<engine::Ptr<engine::Node>> refs;
  return refs;
}

void BtnShowOptions::Hide() {
  auto& refs = goRefs();
  // Nodes destroyed since the last call must go before the loop uses them.
  std::erase_if(refs, [](const engine::Ptr<engine::Node>& n) { return !n; });
  for (auto& n : refs) n->SetActive(false);
}

void BtnShowOptions::Start() {
  auto& refs = goRefs();
  std::erase_if(refs, [](const engine::Ptr<engine::Node>& n) { return !n; });
  if (std::find(refs.begin(), refs.end(), node()) == refs.end()) refs.emplace_back(node());
}

}  // namespace scooter
