#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Internationalised domain names (IDNA 2008 with the UTS #46 mapping, through libidn2).
class Idna {
 public:
  // The ASCII form of a domain: "bücher.example" gives "xn--bcher-kva.example"; ASCII
  // labels are lower-cased. Nothing when a label is empty, longer than 63 characters, or not
  // a valid name; `error` (when given) receives the reason.
  static std::optional<std::string> ToAscii(std::string_view domain, std::string* error = nullptr);
};

}  // namespace engine
