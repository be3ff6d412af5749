#include "view/WeightPointersController.h"

#include "assembly/ProductsManager.h"
#include "assembly/ScooterBuilder.h"
#include "catalogue/CatMap.h"
#include "catalogue/PartCategories.h"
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


void WeightPointersController::OnPruductsUpdated() {
  DeactivateAllPointers();
  auto* pm = ProductsManager::Instance();
  auto* builder = ScooterBuilder::Instance();
  if (!pm || !builder) return;
  for (const auto& product : pm->selectedProducts) {
    if (!product) continue;
    const PartCategory* row = PartCategories::ById(product->category);
    if (!row || !row->part || !row->weighedNode) continue;
    if (engine::Node* t = (builder->*(row->weighedNode)).get()) SetPointerTarget(*row->part, t);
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
