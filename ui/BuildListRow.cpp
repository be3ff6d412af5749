/*
 * Lays out a long list without making it: Show sizes the content for the whole list, so the scroll
 * range is right from the start, and BuildVisible then makes the entries that overlap the
 * viewport. LateUpdate repeats BuildVisible, with built_ marking the entries already made.
 */
#include "ui/BuildListRow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Instantiate.h"
#include "engine/widgets/RectTransform.h"

namespace scooter {

void BuildListRow::Fields(engine::FieldVisitor& v) { v("spacing", spacing); }

void BuildListRow::Show(std::vector<std::shared_ptr<Configuration>> builds, MakeEntry make) {
  builds_ = std::move(builds);
  built_.assign(builds_.size(), false);
  builtCount_ = 0;
  make_ = std::move(make);
  auto* content = GetComponent<engine::RectTransform>();
  engine::Node* entryTemplate = node()->GetChild(0);
  auto* first = entryTemplate ? entryTemplate->GetComponent<engine::RectTransform>() : nullptr;
  if (content && first) {
    // Wide enough for every entry, with the first entry's inset on both ends.
    float inset = first->offsetMin().x;
    float step = first->rect().width + spacing;
    // Two entries 300 wide, 24 apart and 40 in give 2 * 40 + 2 * 324 - 24 = 704. An empty list
    // with no inset would give -24, hence the clamp to 0.
    float width = 2 * inset + static_cast<float>(builds_.size()) * step - spacing;
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                       std::max(width, 0.0f));
  }
  BuildVisible();
}

void BuildListRow::BuildVisible() {
  if (builtCount_ == static_cast<int>(builds_.size())) return;
  auto* content = GetComponent<engine::RectTransform>();
  engine::Node* entryTemplate = node()->GetChild(0);
  auto* first = entryTemplate ? entryTemplate->GetComponent<engine::RectTransform>() : nullptr;
  auto* viewport = content ? content->parentRectTransform() : nullptr;
  if (!first || !viewport) return;

  // The viewport's extent in the content's own coordinates (widgets' world space is pixels).
  engine::UIRect view = viewport->WorldRect();
  float lo = content->ScreenToLocal(view.min()).x;
  float hi = content->ScreenToLocal(view.max()).x;
  const float step = first->rect().width + spacing;
  // Both divisions below need a positive step; the negated test also turns away NaN.
  if (!(step > 0)) return;
  const float firstLo = first->offsetMin().x;
  const float firstHi = first->offsetMax().x;
  const int last = static_cast<int>(builds_.size()) - 1;
  // From the first entry whose right end is past lo to the last whose left end is before hi. With
  // the first entry at 40 to 340, a step of 324 and a view of 0 to 1000, from is -1, clamped to 0,
  // and to is 3 - 1 = 2.
  int from = std::max(0, static_cast<int>(std::floor((lo - firstHi) / step)) + 1);
  int to = std::min(last, static_cast<int>(std::ceil((hi - firstLo) / step)) - 1);

  for (int i = from; i <= to; ++i) {
    if (built_[i]) continue;
    built_[i] = true;
    ++builtCount_;
    // Children stand in the order they were made, not in list order, so an entry's place comes
    // from its index i and not from its child number.
    engine::Node* entry = engine::Instantiate(*entryTemplate, node());
    entry->SetLocalScale({1, 1, 1});
    entry->SetActive(true);
    if (auto* rect = entry->GetComponent<engine::RectTransform>())
      rect->SetAnchoredPosition(first->anchoredPosition() +
                                engine::Vector2(static_cast<float>(i) * step, 0));
    if (make_) make_(entry, builds_[i]);
  }
}

}  // namespace scooter
