#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ptr.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace scooter {

class LoadImage;

// The offer itself: the banner, and under it the promotion code to copy or, without a code,
// the way to the shop's sale page.
class SpecialOffersCustom : public engine::Component {
  ENGINE_COMPONENT(SpecialOffersCustom)
 public:
  // The shop's standing sale banner; empty: the one on the production server.
  std::string defaultImage;
  engine::Ptr<LoadImage> image;
  std::string code;
  engine::Ptr<engine::Text> text;
  engine::Ptr<engine::Button> codeButton;  // runs CopyCode
  // The code button's colour while its label says the code was copied (set in the layout).
  engine::Vector4 copiedColor{0.196f, 0.196f, 0.196f, 1};

  // An empty address shows the default banner; an empty code offers the sale page.
  void Init(const std::string& imgURL, const std::string& promoCode);
  // Puts the code on the clipboard and says so, or opens the sale page when there is none.
  void CopyCode();

  std::string DefaultImage() const;
  // The web shop's sale page.
  static std::string SalePage();

  void Fields(engine::FieldVisitor& v) override;

 private:
  void ShowText(bool copied);
  engine::Vector4 buttonColor_;  // the button's own colour, taken the first time it is set
  bool buttonColorKnown_ = false;
};

}  // namespace scooter
