/*
 * Shows a weight caption for the selected parts and arranges the captions so they don't cover each
 * other. OnPruductsUpdated hides the pointers and gives those with a selected part a new target,
 * which shows them again. While the panel is visible, LateUpdate then projects the points afresh
 * and lays out captions and stems around them.
 */
#include "view/WeightPointersController.h"

#include <algorithm>
#include <cmath>

#include "assembly/ProductsManager.h"
#include "assembly/ScooterBuilder.h"
#include "catalogue/CatMap.h"
#include "catalogue/PartCategories.h"
#include "catalogue/Product.h"
#include "engine/device/Analytics.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/RectTransform.h"

namespace scooter {

void WeightPointersController::Fields(engine::FieldVisitor& v) {
  v("objToSetActive", objToSetActive);
  v("pointers", pointers);
}

void WeightPointersController::Activate(bool b) {
  if (objToSetActive) objToSetActive->SetActive(b);
  // Logged on showing only, not on hiding.
  if (b) engine::Analytics::LogEvent("show_weights");
}

void WeightPointersController::DeactivateAllPointers() {
  for (auto& p : pointers)
    if (p) p->node()->SetActive(false);
}

void WeightPointersController::OnPruductsUpdated() {
  // Hiding first removes captions of parts no longer selected; SetTarget shows the others again.
  DeactivateAllPointers();
  auto* pm = ProductsManager::Instance();
  auto* builder = ScooterBuilder::Instance();
  if (!pm || !builder) return;
  for (const auto& product : pm->selectedProducts) {
    if (!product) continue;
    const PartCategory* row = PartCategories::ById(product->category);
    // Categories without a part or a weighed node get no caption.
    if (!row || !row->part || !row->weighedNode) continue;
    // The row holds a pointer to a builder member, so the table decides which node is weighed. A
    // null node leaves the caption hidden.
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
    // The first pointer of the category ends the search, even if no product was found for it.
    return;
  }
}

void WeightPointersController::LateUpdate() {
  if (objToSetActive && !objToSetActive->activeInHierarchy()) return;
  LayOutCaptions();
}

void WeightPointersController::LayOutCaptions() {
  struct Item {
    engine::RectTransform* caption;
    engine::RectTransform* stem;
    engine::Vector2 dot, at;
  };
  auto* panel = objToSetActive ? objToSetActive->GetComponent<engine::RectTransform>() : nullptr;
  if (!panel) return;
  const engine::UIRect area = panel->rect();
  std::vector<Item> items;
  for (auto& p : pointers) {
    if (!p || !p->node()->activeSelf()) continue;
    // Projected again here so that the layout does not depend on whether the pointer's own
    // LateUpdate has run yet.
    p->UpdateScreenPosition();
    engine::Node* c = p->node()->FindChild("Caption");
    engine::Node* s = p->node()->FindChild("Stem");
    auto* rt = p->GetComponent<engine::RectTransform>();
    // A pointer without a caption is left out, while a missing stem is allowed and skipped later.
    if (!c || !rt || !c->GetComponent<engine::RectTransform>()) continue;
    items.push_back({c->GetComponent<engine::RectTransform>(),
                     s ? s->GetComponent<engine::RectTransform>() : nullptr,
                     rt->anchoredPosition(),
                     {}});
  }
  if (items.empty()) return;
  // The first caption's size stands for all of them, so the layout expects captions of equal size.
  const engine::Vector2 size = items[0].caption->sizeDelta();
  const float side = kSideColumn + size.x / 2, gap = 12;
  // On a small panel the upper bound could fall below the lower one, which std::clamp does not
  // permit; the max prevents that.
  float minX = side, maxX = std::max(side, area.width - side);
  float minY = size.y / 2 + gap, maxY = std::max(minY, area.height - size.y / 2 - gap);
  // Captions of points left of the middle go to the left column, the others to the right.
  float middle = 0;
  // The middle is the mean of the points, not of the panel: points at 100, 200 and 600 give 300,
  // so the first two go left.
  for (const Item& it : items) middle += it.dot.x / float(items.size());
  for (Item& it : items) {
    bool left = it.dot.x < middle;
    float x = std::clamp(it.dot.x + (left ? -1 : 1) * (size.x / 2 + gap * 2), minX, maxX);
    // Where the column leaves no room beside the point, the caption stands above it.
    bool coversDot = std::fabs(x - it.dot.x) < size.x / 2 + gap;
    it.at = {x, it.dot.y + (coversDot ? size.y / 2 + gap * 2 : 0)};
  }
  // Push overlapping pairs apart until none overlap (a few passes settle seven captions).
  for (int pass = 0; pass < 40; ++pass) {
    bool moved = false;
    // Sorting from bottom to top lets the gap be taken as b minus a, and means the lower caption
    // is pushed down and the upper one up.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.at.y < b.at.y; });
    for (size_t i = 0; i + 1 < items.size(); ++i) {
      for (size_t j = i + 1; j < items.size(); ++j) {
        Item &a = items[i], &b = items[j];
        float overlapX = size.x + gap - std::fabs(a.at.x - b.at.x);
        float overlapY = size.y + gap - (b.at.y - a.at.y);
        if (overlapX <= 0 || overlapY <= 0) continue;
        // With height 40 and gap 12, centres 20 apart overlap by 32; each moves 16, leaving them
        // 52 apart.
        a.at.y -= overlapY / 2;
        b.at.y += overlapY / 2;
        moved = true;
      }
    }
    // Clamping can bring captions together again at an edge, so the next pass checks them anew.
    // The pass limit ends the loop where the panel has too little room.
    for (Item& it : items) it.at.y = std::clamp(it.at.y, minY, maxY);
    if (!moved) break;
  }
  for (Item& it : items) {
    // The caption is a child of the pointer, which already stands at the dot, so it needs the
    // difference and not the panel position.
    engine::Vector2 offset = it.at - it.dot;
    it.caption->SetAnchoredPosition(offset);
    if (!it.stem) continue;
    // The width becomes the distance to the caption and the thickness is kept: an offset of (30,
    // 40) gives length 50 and an angle of 53.13 degrees.
    it.stem->SetSizeDelta({glm::length(offset), it.stem->sizeDelta().y});
    it.stem->node()->SetLocalEulerAngles({0, 0, glm::degrees(std::atan2(offset.y, offset.x))});
  }
}

}  // namespace scooter
