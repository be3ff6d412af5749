#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/Configuration.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace engine {
class Text;
}

namespace scooter {

class ConfirmationDialog;

// One entry of a build list: the build's name, picture and price. Choosing it loads the
// build into the configurator; its child "Img_Active", when present, marks the loaded one.
class BtnLoadConfuration : public engine::Component {
  ENGINE_COMPONENT(BtnLoadConfuration)
 public:
  // Every entry that has started and not been destroyed.
  static std::vector<BtnLoadConfuration*>& allButtons();

  bool isActive = false;
  std::shared_ptr<Configuration> config;
  engine::Ptr<engine::Text> priceText;                 // optional
  engine::Ptr<engine::Text> nameText;                  // optional
  engine::Ptr<ConfirmationDialog> confirmationDialog;  // optional: asks before replacing
  std::function<void()> additionalAction;              // optional: run after loading

  void OnClick();
  void LoadConfiguration();
  void DeleteConfig();
  void SetName(const std::string& name);
  void SetPrice(const std::string& price);
  void UpdatePrice(const std::string& curCode);
  static void UpdateAllPrices(const std::string& c);
  void SetActive(bool active);

  // The rich text of a build's price in currency `curCode`.
  static std::string PriceText(const Configuration& c, const std::string& curCode);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};

}  // namespace scooter
