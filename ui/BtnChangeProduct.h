#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace engine {
class Text;
}

namespace scooter {

struct Product;

// One product card of the part picker, or a category's reset card (an empty product with
// id 0 and `resetProduct` set). Its child "Img_Active" is the highlight ring.
class BtnChangeProduct : public engine::Component {
  ENGINE_COMPONENT(BtnChangeProduct)
 public:
  // Every card that has started and not been destroyed.
  static std::vector<BtnChangeProduct*>& allButtons();

  std::shared_ptr<Product> product;
  bool isActive = false;
  bool isDisabled = false;  // kept for the layout
  bool resetProduct = false;
  int catId = 0;
  engine::Ptr<engine::Text> nameTMP;
  engine::Ptr<engine::Text> priceTMP;     // optional
  engine::Ptr<engine::Text> disabledTMP;  // optional: why the product cannot be picked
  // Optional: the veil and badge drawn over a card that cannot be picked.
  engine::Ptr<engine::Node> disabledLook;
  // Optional: says that the product is out of stock or no longer sold.
  engine::Ptr<engine::Text> stockTMP;
  // Optional, inside the highlight: the name marked as the one in the build.
  engine::Ptr<engine::Text> chosenTMP;

  void OnClick();
  void SetActive(bool active);
  // Un-highlights every card beside this one, shown or filtered out, and highlights this one.
  void DeactivateSiblings();
  void SetNameText(const std::string& s);
  // Shows `p` on the card: its name and its stock note.
  void SetProduct(std::shared_ptr<Product> p);
  void UpdatePrice(const std::string& curCode);
  static void UpdateAllPrices(const std::string& c);
  void SetDisabled(const std::string& reason);
  void ResetButton();
  void MakeRed();
  void HidePrice();

  // The rich text of a price label in currency `curCode`.
  static std::string PriceText(const Product& p, const std::string& curCode);
  // The category panel's "Panel_Options" of a card (the panel is the card's fourth ancestor).
  engine::Node* OptionPanel() const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};

}  // namespace scooter
