#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ptr.h"
#include "engine/events/EventList.h"
#include "engine/widgets/Selectable.h"

namespace engine {

class Image;
class RectTransform;
class Sprite;
class Text;

// A choice among option texts. Clicking opens a list made from `templateRect` (a hidden child
// holding a toggle item with a label) over everything else on the canvas, with a blocker
// behind it that closes the list when pressed.
class Dropdown : public Selectable {
  ENGINE_COMPONENT(Dropdown)
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
    template <class V>
    void Fields(V& v) {
      v("text", text);
      v("image", image);
    }
  };

  Ptr<RectTransform> templateRect;
  Ptr<Text> captionText;
  Ptr<Image> captionImage;
  Ptr<Text> itemText;  // the label inside the template's item
  Ptr<Image> itemImage;
  std::vector<OptionData> options;
  EventListOf<int> onValueChanged;

  int value() const { return value_; }
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  void RefreshShownValue();
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  Node* listNode() const { return list_.get(); }

  unsigned HandledEvents() const override { return Selectable::HandledEvents() | PointerClick; }
  void OnPointerClick(PointerEventData&) override;

  void Fields(FieldVisitor& v) override;

 protected:
  void Start() override { RefreshShownValue(); }
  void OnDisable() override;

 private:
  void Set(int v, bool notify);
  void OnSelectItem(int index);
  int value_ = 0;
  Ptr<Node> list_;
  Ptr<Node> blocker_;
};

}  // namespace engine
