#pragma once

#include <string>

#include "engine/core/Component.h"

namespace scooter {

// Opens an address with the system: a web page as given, or a search of the maps site for a
// street address.
class BtnOpenUrl : public engine::Component {
  ENGINE_COMPONENT(BtnOpenUrl)
 public:
  enum class URL_TYPE { URL = 0, MAPS = 1 };

  std::string url;
  URL_TYPE url_type = URL_TYPE::URL;

  void SetURL(const std::string& address) { url = ComposeUrl(address); }
  // MAPS: the maps site's search for the escaped address (its "{0}" replaced, or the address
  // appended); URL: the address itself, which is already one.
  std::string ComposeUrl(const std::string& address) const;
  void OnClick();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
