/*
 * Chooses what the offer panel shows: a promotion fetched when the panel is enabled, or one
 * carried in a notification link. Both paths end in ShowPromo, where empty strings select the
 * default banner and the sale page. A link with a query clears checkOnline before the node is
 * activated, so that OnEnable does not start a request whose answer would replace the link's
 * promotion.
 */
#include "ui/SpecialOffersRoot.h"

#include <vector>

#include "catalogue/PromoData.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/RecordJson.h"
#include "ui/SpecialOffersCustom.h"

namespace scooter {

void SpecialOffersRoot::Fields(engine::FieldVisitor& v) {
  v("loadingCover", loadingCover);
  v("specialOffers", specialOffers);
  v("checkOnline", checkOnline);
}

void SpecialOffersRoot::OnEnable() {
  if (checkOnline) GetPromoInfoFromServer();
}

void SpecialOffersRoot::GetPromoInfoFromServer() {
  ServerAPI* api = ServerAPI::Instance();
  if (!api) return;
  if (loadingCover) loadingCover->SetActive(true);
  // The answer may arrive after the panel is gone, so both callbacks test this handle before they
  // touch the panel.
  engine::Ptr<SpecialOffersRoot> self(this);
  api->RequestPromoData(
      [self](const std::string& r) {
        if (!self) return;
        if (self->loadingCover) self->loadingCover->SetActive(false);
        self->ProcessServerResponse(r);
      },
      [self](const std::string& error) {
        engine::Log::Warning("Promo call failed: " + error);
        if (self && self->loadingCover) self->loadingCover->SetActive(false);
      });
}

void SpecialOffersRoot::ProcessServerResponse(const std::string& r) {
  PromoData promo;
  if (!engine::RecordJson::Read(r, promo)) promo = PromoData();  // no window: the standing sale
  if (promo.IsValidAt(PromoData::ShopNow()))
    ShowPromo(promo.image, promo.code);
  else
    ShowPromo("", "");
}

void SpecialOffersRoot::ShowPromo(const std::string& imageURL, const std::string& code) {
  if (!specialOffers) return;
  specialOffers->Init(imageURL, code);
  specialOffers->node()->SetActive(true);
}

void SpecialOffersRoot::ShowPromoFromNotification(const std::string& s) {
  PromoData promo;
  size_t q = s.find('?');
  // A '?' at the very end counts as no query: the default offer is shown and checkOnline stays as
  // it was.
  if (q != std::string::npos && q + 1 < s.size()) {
    std::vector<std::string> pairs;
    std::string query = s.substr(q + 1);
    // "code=ABC&image=x" gives "code=ABC" and "image=x". A trailing '&' leaves at equal to the
    // size, which still passes the test and adds one empty pair.
    for (size_t at = 0; at <= query.size();) {
      size_t amp = query.find('&', at);
      pairs.push_back(query.substr(at, amp == std::string::npos ? std::string::npos : amp - at));
      if (amp == std::string::npos) break;
      at = amp + 1;
    }
    promo = PromoData(pairs);
    checkOnline = false;
  }
  node()->SetActive(true);
  ShowPromo(promo.image, promo.code);
}

}  // namespace scooter
