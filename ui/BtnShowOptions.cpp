#include "ui/BtnShowOptions.h"

#include <algorithm>

namespace scooter {

void BtnShowOptions::Start() {
  engine::Ptr<engine::Node> self(node());
  if (std::find(goRefs.begin(), goRefs.end(), self) == goRefs.end()) goRefs.push_back(self);
}

void BtnShowOptions::HideAll() {
  for (auto& ref : goRefs)
    if (ref) ref->SetActive(false);
}

}  // namespace scooter
