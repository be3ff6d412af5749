/*
 * Fills a promotion banner with a picture address and a code, and makes its button either copy the
 * code or, when there is none, open the sale page. Init stores the code before it relabels the
 * button, because ShowText chooses the label from it. CopyCode goes through the same ShowText to
 * show the copied state, and the next Init brings the button's own colour and label back.
 */
#include "ui/SpecialOffersCustom.h"

#include "assets/ImagesManager.h"
#include "assets/LoadImage.h"
#include "engine/device/Clipboard.h"
#include "engine/device/Settings.h"
#include "engine/device/UrlOpener.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "ui/TMPLocalizer.h"

namespace scooter {

void SpecialOffersCustom::Fields(engine::FieldVisitor& v) {
  v("defaultImage", defaultImage);
  v("image", image);
  v("code", code);
  v("text", text);
  v("codeButton", codeButton);
  v("copiedColor", copiedColor);
}

std::string SpecialOffersCustom::DefaultImage() const {
  if (!defaultImage.empty()) return defaultImage;
  return engine::Settings::Get(engine::Settings::kProductionServer) +
         "/files/banners/40OFF_SALE_900px.jpg";
}

std::string SpecialOffersCustom::SalePage() {
  return engine::Settings::Get(engine::Settings::kWebShop) + "/sale/";
}

void SpecialOffersCustom::Init(const std::string& imgURL, const std::string& promoCode) {
  std::string address = imgURL.empty() ? DefaultImage() : imgURL;
  code = promoCode;
  // Comes before the image check, so the label and colour are set even on a layout without a
  // banner image.
  ShowText(false);
  if (!image) return;
  if (image->url == address) return;  // already shown or on its way
  image->url = address;
  if (ImagesManager* manager = ImagesManager::Instance())
    manager->PlaceLoadImageInQueue(image.get());
}

void SpecialOffersCustom::CopyCode() {
  if (code.empty()) {
    engine::UrlOpener::Open(SalePage());
    return;
  }
  engine::Clipboard::SetText(code);
  ShowText(true);
}

void SpecialOffersCustom::ShowText(bool copied) {
  // The whole button turns, so the label keeps its contrast on it.
  if (auto* background = codeButton ? codeButton->GetComponent<engine::Image>() : nullptr) {
    // Read once, before the first change below. Read again after a copy, it would take copiedColor
    // for the button's own colour, and the button could not turn back.
    if (!buttonColorKnown_) {
      buttonColor_ = background->color;
      buttonColorKnown_ = true;
    }
    background->color = copied ? copiedColor : buttonColor_;
  }
  if (!text) return;
  if (copied)
    TMPLocalizer::SetKey(text.get(), "copied", "Copied!");
  else if (code.empty())
    TMPLocalizer::SetKey(text.get(), "show_sales", "Show sales");
  else
    TMPLocalizer::SetPlainText(text.get(), code);
}

}  // namespace scooter
