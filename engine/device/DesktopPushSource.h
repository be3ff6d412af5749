#pragma once

#include <string>
#include <vector>

#include "engine/device/PushSource.h"

namespace engine {

// The desktop stand-in for a push service: a local inbox folder that tests and developers
// drop message files into. Each file is one message and is removed once delivered:
//
//   <name>.json   {"data": {"link": "https://shop.example/promo?code=ABC"},
//                  "notification": {"title": "Sale", "body": "40% off"}, "from": "dev"}
//   <name>.msg    key=value lines, all of them data ("link=https://...")
//
// Files are taken in name order; names starting with "." are left alone, so write a message
// as ".name" and rename it to "name.json" to hand it over whole. A file that is no message is
// renamed to "<name>.rejected" with a warning. The registration token is made up once per
// installation and kept in the same folder ("token").
//
// Inbox: <persistent-data folder>/push/inbox unless set.
class DesktopPushSource : public PushSource {
 public:
  explicit DesktopPushSource(std::string folder = "");

  std::string Token() override;
  std::vector<PushMessage> Poll() override;

  const std::string& inbox() const { return inbox_; }
  std::string folder() const { return folder_; }

 private:
  std::string folder_;
  std::string inbox_;
  std::string token_;
};

}  // namespace engine
