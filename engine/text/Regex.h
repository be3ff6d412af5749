#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A regular expression on UTF-8 text (PCRE2, Unicode classes and case folding). A match
// limit stands in for a time limit: a pattern that backtracks without end on some input
// stops with Outcome::LimitExceeded instead of hanging the frame.
class Regex {
 public:
  enum Options : unsigned {
    None = 0,
    IgnoreCase = 1,
    Multiline = 2,   // ^ and $ at line breaks
    Singleline = 4,  // . matches a line break
    // The pattern is written in .NET's dialect; its conditional groups are translated.
    DotNetSyntax = 8,
  };
  enum class Outcome { Match, NoMatch, LimitExceeded, Error };

  // Backtracking steps one match may take; a few milliseconds of work on a phone.
  static constexpr std::uint32_t kDefaultMatchLimit = 1'000'000;

  // One match: the whole match is group 0. A group that took no part reads as absent.
  struct Match {
    struct Group {
      std::size_t start = 0, length = 0;
      bool matched = false;
    };
    std::vector<Group> groups;
    std::string_view subject;

    std::size_t start() const { return groups.empty() ? 0 : groups[0].start; }
    std::size_t length() const { return groups.empty() ? 0 : groups[0].length; }
    // The text of group `i`, empty when it took no part.
    std::string_view Value(std::size_t i = 0) const;
  };

  Regex(std::string_view pattern, unsigned options = None,
        std::uint32_t matchLimit = kDefaultMatchLimit);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  // False when the pattern did not compile; error() tells why and where.
  bool valid() const { return code_ != nullptr; }
  const std::string& error() const { return error_; }

  Outcome IsMatch(std::string_view text) const;
  // The first match at or after byte `start`.
  Outcome Search(std::string_view text, Match& match, std::size_t start = 0) const;

  // Replaces up to `count` matches (all when negative) with what `evaluator` gives for each.
  // Nothing when a match runs out of steps or the evaluator gives nothing; `outcome` (when
  // given) tells which.
  using Evaluator = std::function<std::optional<std::string>(const Match&)>;
  std::optional<std::string> Replace(std::string_view text, const Evaluator& evaluator,
                                     int count = -1, Outcome* outcome = nullptr) const;

  // The pattern in PCRE2's dialect: a .NET conditional whose condition is an expression,
  // "(?(expr)yes|no)", becomes "(?(?=expr)yes|no)"; group-number and group-name conditions
  // and explicit assertions stay as they are.
  static std::string TranslateDotNet(std::string_view pattern);

 private:
  struct Code;
  std::unique_ptr<Code> code_;
  std::string error_;
  std::uint32_t matchLimit_;
};

}  // namespace engine
