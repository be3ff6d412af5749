/*
 * An address is checked in two steps: the domain is first rewritten in ASCII, then the whole
 * address is matched against one pattern. The order matters, because the second pattern accepts
 * just ASCII letters in a domain. Failure in either step gives false. Each pattern is built on its
 * first use and kept for later calls.
 */
#include "ui/RegexUtilities.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/text/Idna.h"
#include "engine/text/Regex.h"

namespace scooter {

namespace {

// Match limits stand in for time limits: each is a few milliseconds of matching at most.
constexpr std::uint32_t kDomainMatchLimit = engine::Regex::kDefaultMatchLimit;
constexpr std::uint32_t kAddressMatchLimit = engine::Regex::kDefaultMatchLimit;

const engine::Regex& DomainPattern() {
  // Group 1 is the @ sign and group 2 what follows it, so the callback can put the sign back
  // unchanged and convert the rest.
  static const engine::Regex pattern("(@)(.+)$", engine::Regex::None, kDomainMatchLimit);
  return pattern;
}

const engine::Regex& AddressPattern() {
  static const engine::Regex pattern(
      R"re(^(?(")(".+?(?<!\\)"@)|(([0-9a-z]((\.(?!\.))|[-!#\$%&'\*\+/=\?\^`\{\}\|~\w])*)(?<=[0-9a-z])@))(?(\[)(\[(\d{1,3}\.){3}\d{1,3}\])|(([0-9a-z][-0-9a-z]*[0-9a-z]*\.)+[a-z0-9][\-a-z0-9]{0,22}[a-z0-9]))$)re",
      engine::Regex::IgnoreCase | engine::Regex::DotNetSyntax, kAddressMatchLimit);
  return pattern;
}

}  // namespace

bool RegexUtilities::IsValidEmail(const std::string& email) {
  if (email.empty()) return false;
  auto normalised = DomainPattern().Replace(
      email,
      [](const engine::Regex::Match& m) -> std::optional<std::string> {
        auto ascii = engine::Idna::ToAscii(m.Value(2));
        // A domain without an ASCII form gives no replacement; an empty result from Replace is
        // then reported as an invalid address.
        if (!ascii) return std::nullopt;
        return std::string(m.Value(1)) + *ascii;
      },
      1);
  if (!normalised) return false;
  engine::Regex::Outcome outcome = AddressPattern().IsMatch(*normalised);
  // An error is logged to tell it apart from a plain mismatch, though the caller gets false for
  // both.
  if (outcome == engine::Regex::Outcome::Error)
    engine::Log::Error("RegexUtilities: the address pattern could not be matched");
  return outcome == engine::Regex::Outcome::Match;
}

}  // namespace scooter
