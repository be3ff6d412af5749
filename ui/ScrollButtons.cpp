/*
 * ChangePos turns a page node into its index in scrollItems, and UpdateState colours the button
 * with that index among this node's children. Buttons and pages must therefore stand in the same
 * order.
 */
#include "ui/ScrollButtons.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Image.h"

namespace scooter {

void ScrollButtons::Fields(engine::FieldVisitor& v) { v("scrollContent", scrollContent); }

void ScrollButtons::Start() {
  // The page order is recorded once, here, so pages moved among their siblings later keep their
  // numbers. Clearing first prevents duplicates.
  scrollItems.clear();
  if (scrollContent)
    for (auto& child : scrollContent->children()) scrollItems.emplace_back(child.get());
  UpdateState(0);
}

void ScrollButtons::UpdateState(int activeItemIdex) {
  for (int i = 0; i < node()->childCount(); ++i) {
    engine::Node* image = node()->GetChild(i)->FindChild("Image");
    auto* img = image ? image->GetComponent<engine::Image>() : nullptr;
    // A child without a picture is skipped but still takes up an index.
    if (!img) continue;
    img->color =
        i == activeItemIdex ? engine::Vector4(0.5f, 0.5f, 0.5f, 1) : engine::Vector4(0, 0, 0, 1);
  }
}

void ScrollButtons::ChangePos(engine::Node* activeItem) {
  // A node that is not among the recorded pages leaves the colours as they are.
  for (size_t i = 0; i < scrollItems.size(); ++i)
    if (scrollItems[i].get() == activeItem) return UpdateState(static_cast<int>(i));
}

}  // namespace scooter
