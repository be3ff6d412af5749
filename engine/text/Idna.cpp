#include "engine/text/Idna.h"

#include <idn2.h>

#include <cstdlib>

namespace engine {

namespace {
std::optional<std::string> Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}
}  // namespace

std::optional<std::string> Idna::ToAscii(std::string_view domain, std::string* error) {
  if (domain.empty()) return Fail(error, "empty domain name");
  if (domain.find('\0') != std::string_view::npos) return Fail(error, "domain name holds a NUL");
  std::string input(domain);
  char* output = nullptr;
  int rc = idn2_to_ascii_8z(input.c_str(), &output, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL);
  if (rc == IDN2_DISALLOWED || rc == IDN2_CONTEXTJ) {
    // A few characters are valid only under the older transitional mapping.
    rc = idn2_to_ascii_8z(input.c_str(), &output, IDN2_NFC_INPUT | IDN2_TRANSITIONAL);
  }
  if (rc != IDN2_OK) return Fail(error, idn2_strerror(rc));
  std::string ascii(output);
  std::free(output);

  // libidn2 lets empty and over-long labels through; a host name has neither.
  std::string_view rest(ascii);
  if (!rest.empty() && rest.back() == '.') rest.remove_suffix(1);  // the root label
  if (rest.size() > 253) return Fail(error, "domain name longer than 253 characters");
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t dot = rest.find('.', start);
    std::size_t end = dot == std::string_view::npos ? rest.size() : dot;
    if (end == start) return Fail(error, "empty label");
    if (end - start > 63) return Fail(error, "label longer than 63 characters");
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return ascii;
}

}  // namespace engine
