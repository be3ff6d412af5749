#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

class SpecialOffersCustom;

// The special-offers panel: asks the server for the current promotion each time it is shown,
// until a push message has brought one, and shows it only inside its window.
class SpecialOffersRoot : public engine::Component {
  ENGINE_COMPONENT(SpecialOffersRoot)
 public:
  engine::Ptr<engine::Node> loadingCover;
  engine::Ptr<SpecialOffersCustom> specialOffers;
  bool checkOnline = true;

  void GetPromoInfoFromServer();
  // A "get_promo" answer: the promotion when the shop's clock is inside its window, else the
  // standing sale.
  void ProcessServerResponse(const std::string& r);
  void ShowPromo(const std::string& imageURL, const std::string& code);
  // A push message's link: "...promo?code=ABC&image=https://...".
  void ShowPromoFromNotification(const std::string& s);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
};

}  // namespace scooter
