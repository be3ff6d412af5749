/*
 * Keeps a chosen index with its caption, and builds the open list on demand. Show copies the
 * template onto the root canvas above a full-size blocker, then makes one toggle item per option.
 * An item's toggle leads to OnSelectItem, which stores the value and closes the list, while the
 * blocker's click only closes it. Two weak points of contact tie the open list to the dropdown,
 * list_ and blocker_, and Hide clears both.
 */
#include "engine/widgets/Dropdown.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Instantiate.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/LayoutRebuilder.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/VerticalLayoutGroup.h"

namespace engine {

namespace {
// Child indices leading from `ancestor` down to `n`; empty when n is not below it.
std::vector<int> IndexPath(const Node* ancestor, const Node* n) {
  // Built from the bottom up by inserting at the front: a first child of a second child gives {1,
  // 0}.
  std::vector<int> path;
  for (; n && n != ancestor; n = n->parent()) path.insert(path.begin(), n->GetSiblingIndex());
  if (n != ancestor) path.clear();
  return path;
}
// Walks an IndexPath in another tree of the same shape. An empty path returns `n` itself, and a
// null on the way stays null.
Node* Follow(Node* n, const std::vector<int>& path) {
  for (int i : path) n = n ? n->GetChild(i) : nullptr;
  return n;
}
}  // namespace

void Dropdown::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v("template", templateRect);
  v("captionText", captionText);
  v("captionImage", captionImage);
  v("itemText", itemText);
  v("itemImage", itemImage);
  v("options", options);
  v("value", value_);
  v("onValueChanged", onValueChanged);
}

void Dropdown::Set(int v, bool notify) {
  // With three options, 7 becomes 2 and -1 becomes 0; with none the value is 0.
  v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  // An unchanged value sends no event, but the caption is still refreshed because the options may
  // have changed.
  if (v == value_) {
    RefreshShownValue();
    return;
  }
  // Stored before the event, so listeners that read value() see the new choice.
  value_ = v;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  const OptionData* o =
      value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[value_] : nullptr;
  if (captionText) captionText->text = o ? o->text : "";
  if (captionImage) {
    captionImage->sprite = o ? o->image : nullptr;
    // Without a picture the image is switched off rather than left showing an empty sprite.
    captionImage->SetEnabled(o && o->image);
  }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  // Reset directly, so onValueChanged is not sent.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  Show();
}

void Dropdown::OnDisable() {
  // The list and blocker live under the canvas, not under this node, so hiding the dropdown would
  // not hide them.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::Show() {
  // An open list is kept, so a second call does not build another.
  if (list_ || !templateRect || !isActiveAndEnabled()) return;
  Canvas* canvas = node()->GetComponentInParent<Canvas>();
  if (!canvas) return;
  canvas = canvas->rootCanvas();
  Node* canvasNode = canvas->node();
  Node* tpl = templateRect->node();
  Toggle* itemToggle = tpl->GetComponentInChildren<Toggle>(true);
  if (!itemToggle) return;
  // Paths are taken in the template because its copy has different nodes; the same child indices
  // find the item and label there.
  std::vector<int> itemPath = IndexPath(tpl, itemToggle->node());
  std::vector<int> labelPath =
      itemText ? IndexPath(itemToggle->node(), itemText->node()) : std::vector<int>{};

  // Where the template would be, in the canvas's space.
  templateRect->UpdateLocalPosition();
  auto corners = templateRect->GetWorldCorners();
  Matrix4 toCanvas = canvasNode->worldToLocalMatrix();
  Vector2 lo(toCanvas * Vector4(corners[0], 1)), hi(toCanvas * Vector4(corners[2], 1));
  UIRect canvasRect = canvasNode->GetComponent<RectTransform>()->rect();

  // The blocker catches presses outside the list.
  Node* blocker = canvasNode->CreateChild("Blocker");
  auto* brt = blocker->AddComponent<RectTransform>();
  brt->SetAnchorMin(Vector2(0, 0));
  brt->SetAnchorMax(Vector2(1, 1));
  brt->SetSizeDelta(Vector2(0, 0));
  auto* bimg = blocker->AddComponent<Image>();
  // Invisible, but still a graphic that the pointer can hit.
  bimg->color = Vector4(0, 0, 0, 0);
  auto* bbtn = blocker->AddComponent<Button>();
  bbtn->transition = Selectable::Transition::None;
  bbtn->onClick.AddListener([this] { Hide(); });
  blocker_ = Ptr<Node>(blocker);

  // Added after the blocker, so it lies above it and its items receive the presses.
  Node* list = Instantiate(*tpl, canvasNode);
  list->SetName("Dropdown List");
  auto* lrt = list->GetComponent<RectTransform>();
  Vector2 pivot = templateRect->pivot();
  Vector2 size = hi - lo;
  lrt->SetAnchorMin(Vector2(0, 0));
  lrt->SetAnchorMax(Vector2(0, 0));
  lrt->SetSizeDelta(size);
  // Moves the pivot point from canvas space to an offset from the lower left corner. With canvas
  // minimum (-540, -960), lo (-440, -760), size (400, 300) and pivot (0.5, 1), the result is (300,
  // 500).
  lrt->SetAnchoredPosition(lo + size * pivot - canvasRect.min());
  list->SetActive(true);
  list_ = Ptr<Node>(list);

  Node* itemTpl = Follow(list, itemPath);
  Node* content = itemTpl ? itemTpl->parent() : nullptr;
  if (!itemTpl || !content) return;
  auto* itemRt = itemTpl->GetComponent<RectTransform>();
  float itemHeight = itemRt ? itemRt->rect().height : 0;
  Vector2 itemPos = itemRt ? itemRt->anchoredPosition() : Vector2(0);
  bool laidOut = content->GetComponent<VerticalLayoutGroup>() != nullptr;
  // Active while being copied, so the items start active; it is hidden again after the loop.
  itemTpl->SetActive(true);
  for (size_t i = 0; i < options.size(); ++i) {
    Node* item = Instantiate(*itemTpl, content);
    item->SetName("Item " + std::to_string(i) + ": " + options[i].text);
    if (Node* label = Follow(item, labelPath))
      if (auto* t = label->GetComponent<Text>()) t->text = options[i].text;
    if (auto* rt = item->GetComponent<RectTransform>(); rt && !laidOut)
      rt->SetAnchoredPosition(Vector2(itemPos.x, itemPos.y - itemHeight * static_cast<float>(i)));
    if (auto* t = item->GetComponent<Toggle>()) {
      // Marks the current choice silently and before the listener is added, so opening the list
      // does not count as choosing.
      t->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
      int index = static_cast<int>(i);
      // The toggle's new state is ignored: switching the current item off also picks it, which
      // closes the list without a change event.
      t->onValueChanged.AddListener([this, index](const bool&) { OnSelectItem(index); });
    }
  }
  itemTpl->SetActive(false);
  // The content holds the items; a short list shrinks to them.
  if (auto* crt = content->GetComponent<RectTransform>()) {
    float contentHeight = itemHeight * static_cast<float>(options.size());
    Vector2 sd = crt->sizeDelta();
    float before = crt->rect().height;
    // Adding the difference works for any anchors: a height of 100 that must be 300 raises
    // sizeDelta by 200.
    crt->SetSizeDelta(Vector2(sd.x, sd.y + contentHeight - before));
    Node* viewportNode = content->parent();
    auto* vrt = viewportNode ? viewportNode->GetComponent<RectTransform>() : nullptr;
    if (vrt) {
      // A viewport of 500 over content of 300 makes the list 200 shorter; longer content leaves
      // the list's size alone.
      float extra = vrt->rect().height - contentHeight;
      if (extra > 0) lrt->SetSizeDelta(Vector2(size.x, size.y - extra));
    }
  }
  LayoutRebuilder::Rebuild(list);
}

// Does nothing when closed. Resetting the pointers makes IsExpanded false at once.
void Dropdown::Hide() {
  if (list_) Destroy(list_.get());
  if (blocker_) Destroy(blocker_.get());
  list_.reset();
  blocker_.reset();
}

void Dropdown::OnSelectItem(int index) {
  SetValue(index);
  Hide();
}

}  // namespace engine
