#include "view/WeightPointersController.h"

#include "assembly/ProductsManager.h"
#include "assembly/ScooterBuilder.h"
#include "catalogue/CatMap.h"
#include "catalogue/Product.h"
#include "engine/device/Analytics.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void WeightPointersController::Fields(engine::FieldVisitor& v) {
  v("objToSetActive", objToSetActive);
  v("pointers", pointers);
}

void WeightPointersController::Activate(bool b) {
  if (objToSetActive) objToSetActive->SetActive(b);
  if (b) engine::Analytics::LogEvent("show_weights");
}

void WeightPointersController::DeactivateAllPointers() {
  for (auto& p : pointers)
    if (p) p->node()->SetActive(false);
}

namespace {
// The node whose weight a caption shows; griptape and complete scooters have none.
engine::Node* PartNode(const ScooterBuilder& b, CategoryEnum ce) {
  switch (ce) {
    case CategoryEnum::DECK:
      return b.deck.get();
    case CategoryEnum::FORK:
      return b.fork.get();
    case CategoryEnum::BAR:
      return b.handlebar.get();
    case CategoryEnum::CLAMP:
      return b.clamp.get();
    case CategoryEnum::HEADSET:
      return b.headset.get();
    case CategoryEnum::GRIPS:
      return b.leftGrip.get();
    case CategoryEnum::WHEELS:
      return b.rearWheel.get();
    default:
      return nullptr;
  }
}
}  // namespace

void WeightPointersController::OnPruductsUpdated() {
  DeactivateAllPointers();
  auto* pm = ProductsManager::Instance();
  auto* builder = ScooterBuilder::Instance();
  if (!pm || !builder) return;
  for (const auto& product : pm->selectedProducts) {
    if (!product) continue;
    auto ce = CatMap::CategoryOf(product->category);
    if (!ce) continue;
    if (engine::Node* t = PartNode(*builder, *ce)) SetPointerTarget(*ce, t);
  }
}

void WeightPointersController::SetPointerTarget(CategoryEnum ce, engine::Node* t) {
  for (auto& p : pointers) {
    if (!p || p->partCategory != ce) continue;
    auto product = ProductsManager::Instance()
                       ? ProductsManager::Instance()->GetSelectedProductByCatID(CatMap::IdOf(ce))
                       : nullptr;
    if (product) p->SetTarget(*product, t);
    return;
  }
}

}  // namespace scooter
