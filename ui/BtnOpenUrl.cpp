/*
 * Composes the address when it is set and opens the stored result on click, so url_type must be
 * right before SetURL is called.
 */
#include "ui/BtnOpenUrl.h"

#include "engine/device/Settings.h"
#include "engine/device/UrlOpener.h"
#include "engine/net/HttpRequest.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void BtnOpenUrl::Fields(engine::FieldVisitor& v) {
  v("url", url);
  v("url_type", url_type);
}

std::string BtnOpenUrl::ComposeUrl(const std::string& address) const {
  if (url_type == URL_TYPE::URL) return address;
  std::string escaped = engine::HttpRequest::Escape(address);
  std::string site = engine::Settings::Get(engine::Settings::kMapsSite);
  size_t slot = site.find("{0}");
  if (slot == std::string::npos) return site + escaped;
  // 3 is the length of "{0}". With a site of "find/{0}/map", slot is 5 and "Main" gives
  // "find/Main/map".
  return site.replace(slot, 3, escaped);
}

void BtnOpenUrl::OnClick() {
  if (!url.empty()) engine::UrlOpener::Open(url);
}

}  // namespace scooter
