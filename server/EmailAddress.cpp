/*
 * Checks an address by its form alone: IsValid splits it at its single '@', passes the left side
 * to LocalPartOk and walks the right side label by label through LabelOk, and the first failed
 * check gives false.
 */
#include "server/EmailAddress.h"

#include <cctype>
#include <string>

namespace scooter::server {

namespace {

// The cast matters because isalnum is undefined for a negative char other than EOF.
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

bool LocalPartOk(std::string_view local) {
  static const std::string kSpecials = "-!#$%&'*+/=?^`{}|~_";
  // Tested first, as front() and back() need a non-empty view.
  if (local.empty() || local.size() > 64) return false;
  if (!IsAlnum(local.front()) || !IsAlnum(local.back())) return false;
  for (size_t i = 0; i < local.size(); ++i) {
    char c = local[i];
    if (c == '.') {
      if (local[i + 1] == '.') return false;  // the last character is alphanumeric
    } else if (!IsAlnum(c) && kSpecials.find(c) == std::string::npos) {
      return false;
    }
  }
  return true;
}

bool LabelOk(std::string_view label, bool last) {
  if (label.empty()) return false;
  // The length range binds the last label only, so "x.io" passes and "example.c" does not.
  if (last && (label.size() < 2 || label.size() > 24)) return false;
  if (!IsAlnum(label.front())) return false;
  if (last && !IsAlnum(label.back())) return false;
  for (char c : label)
    if (!IsAlnum(c) && c != '-') return false;
  return true;
}

}  // namespace

bool EmailAddress::IsValid(std::string_view address) {
  if (address.size() > 254) return false;
  size_t at = address.find('@');
  if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos)
    return false;
  if (!LocalPartOk(address.substr(0, at))) return false;
  std::string_view domain = address.substr(at + 1);
  size_t lastDot = domain.rfind('.');
  if (lastDot == std::string_view::npos) return false;
  size_t start = 0;
  // The "<=" catches a trailing dot: for "a." start becomes 2, the size, and the empty last label
  // is rejected.
  while (start <= domain.size()) {
    size_t dot = domain.find('.', start);
    bool last = dot == std::string_view::npos;
    if (!LabelOk(domain.substr(start, last ? std::string_view::npos : dot - start), last))
      return false;
    if (last) break;
    start = dot + 1;
  }
  return true;
}

}  // namespace scooter::server
