#pragma once

#include <map>
#include <string>

namespace engine {

// One push message as the app receives it: its data as key and value texts, and the
// notification part when the sender gave one.
struct PushMessage {
  std::string messageId;
  std::string from;
  std::map<std::string, std::string> data;
  std::string title;
  std::string body;
};

}  // namespace engine
