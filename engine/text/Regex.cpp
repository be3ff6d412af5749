/*
 * Compiles patterns with PCRE2 and runs searches and replacements under a step limit. The
 * constructor rewrites .NET conditionals first when DotNetSyntax is set; a failed compile leaves
 * code_ null and a message in error_, after which searches return Outcome::Error. IsMatch and
 * Replace both go through Search, which makes its own match data per call, so calls share only the
 * compiled pattern and the limit. SkipClass and FindClose let the rewrite pass over escapes and
 * classes, so a parenthesis inside them is not taken for a group.
 */
#include "engine/text/Regex.h"

// Must come before pcre2.h, which uses it to map the generic names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cctype>
#include <set>

namespace engine {

// Owns the compiled pattern. Defined here so that the header needs no PCRE2 types.
struct Regex::Code {
  pcre2_code* code = nullptr;
  ~Code() {
    if (code) pcre2_code_free(code);
  }
};

namespace {

// Length of an escape sequence starting at `i` (a backslash).
std::size_t EscapeLength(std::string_view p, std::size_t i) { return i + 1 < p.size() ? 2 : 1; }

// Index just past the character class starting at `i` ("[").
std::size_t SkipClass(std::string_view p, std::size_t i) {
  std::size_t j = i + 1;
  if (j < p.size() && p[j] == '^') ++j;
  if (j < p.size() && p[j] == ']') ++j;  // a leading "]" is a literal
  while (j < p.size() && p[j] != ']') {
    if (p[j] == '\\')
      j += EscapeLength(p, j);
    else if (p[j] == '[' && j + 1 < p.size() && p[j + 1] == ':') {
      // A POSIX name holds a "]" that does not end the class: in "[[:alpha:]x]" the scan jumps
      // from index 1 to 10 and the class ends at index 11.
      auto end = p.find(":]", j + 2);
      j = end == std::string_view::npos ? j + 1 : end + 2;
    } else
      ++j;
  }
  // An unclosed class runs to the end of the pattern, so callers still move forward.
  return j < p.size() ? j + 1 : p.size();
}

// Index of the ")" closing the group whose body starts at `i`, or npos.
std::size_t FindClose(std::string_view p, std::size_t i) {
  int depth = 0;
  while (i < p.size()) {
    char c = p[i];
    if (c == '\\') {
      i += EscapeLength(p, i);
    } else if (c == '[') {
      i = SkipClass(p, i);
    } else if (c == '(') {
      ++depth;
      ++i;
    } else if (c == ')') {
      // Depth counts groups opened inside the body, so the first ")" at depth 0 belongs to the
      // group itself.
      if (depth == 0) return i;
      --depth;
      ++i;
    } else {
      ++i;
    }
  }
  return std::string_view::npos;
}

// Collects names written as (?<name>...) or (?'name'...), so that a condition such as "(?(q)" can
// be told from an expression that matches the letter q.
std::set<std::string> GroupNames(std::string_view p) {
  std::set<std::string> names;
  for (std::size_t i = 0; i + 3 < p.size(); ++i) {
    if (p[i] == '\\') {
      ++i;
      continue;
    }
    if (p[i] == '(' && p[i + 1] == '?' && (p[i + 2] == '<' || p[i + 2] == '\'')) {
      char close = p[i + 2] == '<' ? '>' : '\'';
      std::size_t end = p.find(close, i + 3);
      if (end == std::string_view::npos) break;
      std::string name(p.substr(i + 3, end - i - 3));
      // "(?<=" and "(?<!" open look-behinds, not named groups.
      if (!name.empty() && name[0] != '=' && name[0] != '!') names.insert(name);
    }
  }
  return names;
}

// True when a condition asks about a group rather than giving an expression to match: a number, a
// name in <> or quotes, a bare name the pattern defines, or PCRE2's own "R" (recursion) and
// "DEFINE".
bool IsGroupTest(std::string_view cond, const std::set<std::string>& names) {
  if (cond.empty()) return false;
  bool digits = true;
  for (char c : cond) digits = digits && std::isdigit(static_cast<unsigned char>(c));
  if (digits) return true;
  if ((cond.front() == '<' && cond.back() == '>') || (cond.front() == '\'' && cond.back() == '\''))
    return true;
  return names.count(std::string(cond)) > 0 || cond == "R" || cond == "DEFINE";
}

}  // namespace

// Copies the pattern from left to right, changing only conditions that are expressions. For
// (?(")a|b) the condition starts at index 3 and closes at 4, so "(?(?=" and the quote and ")" are
// written and copying resumes at "a".
std::string Regex::TranslateDotNet(std::string_view p) {
  const auto names = GroupNames(p);
  std::string out;
  out.reserve(p.size() + 16);
  std::size_t i = 0;
  while (i < p.size()) {
    char c = p[i];
    if (c == '\\') {
      std::size_t n = EscapeLength(p, i);
      out.append(p.substr(i, n));
      i += n;
    } else if (c == '[') {
      std::size_t end = SkipClass(p, i);
      out.append(p.substr(i, end - i));
      i = end;
    } else if (p.compare(i, 3, "(?(") == 0) {
      std::size_t condStart = i + 3;
      bool assertion = p.compare(condStart, 2, "?=") == 0 || p.compare(condStart, 2, "?!") == 0 ||
                       p.compare(condStart, 3, "?<=") == 0 || p.compare(condStart, 3, "?<!") == 0;
      std::size_t close = FindClose(p, condStart);
      // An unclosed condition is left alone too, so that the compile reports the fault.
      if (assertion || close == std::string_view::npos ||
          IsGroupTest(p.substr(condStart, close - condStart), names)) {
        out.append("(?(");
        // Resumes inside the condition, not after it, so a conditional nested in an assertion is
        // still translated.
        i = condStart;
      } else {
        // An expression condition is an implicit look-ahead in .NET.
        out.append("(?(?=");
        // The condition may itself hold conditionals, hence the recursion.
        out.append(TranslateDotNet(p.substr(condStart, close - condStart)));
        out.append(")");
        i = close + 1;
      }
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

std::string_view Regex::Match::Value(std::size_t i) const {
  if (i >= groups.size() || !groups[i].matched) return {};
  return subject.substr(groups[i].start, groups[i].length);
}

Regex::Regex(std::string_view pattern, unsigned options, std::uint32_t matchLimit)
    : matchLimit_(matchLimit) {
  std::string source = (options & DotNetSyntax) ? TranslateDotNet(pattern) : std::string(pattern);
  // UCP makes \w, \d and the like follow Unicode properties; MATCH_INVALID_UTF lets a search run
  // over text with bad bytes instead of returning an error.
  uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
  if (options & IgnoreCase) flags |= PCRE2_CASELESS;
  if (options & Multiline) flags |= PCRE2_MULTILINE;
  if (options & Singleline) flags |= PCRE2_DOTALL;
  int errorCode = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                                   flags, &errorCode, &offset, nullptr);
  if (!code) {
    PCRE2_UCHAR buffer[256];
    pcre2_get_error_message(errorCode, buffer, sizeof buffer);
    // The offset counts bytes in the source that was compiled, which after translation can differ
    // from the caller's pattern.
    error_ = std::string(reinterpret_cast<char*>(buffer)) + " at offset " + std::to_string(offset);
    return;
  }
  code_ = std::make_unique<Code>();
  code_->code = code;
}

// These are defaulted here because unique_ptr can destroy Code only where the type is complete.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

Regex::Outcome Regex::IsMatch(std::string_view text) const {
  Match m;
  return Search(text, m);
}

Regex::Outcome Regex::Search(std::string_view text, Match& match, std::size_t start) const {
  match.groups.clear();
  // Only a view is kept, so the caller's text must outlive the Match and whatever Value returns.
  match.subject = text;
  if (!code_) return Outcome::Error;
  // PCRE2 reports a start beyond the end as an error; here it simply means no match. A start equal
  // to the size is allowed, since an empty match can sit there.
  if (start > text.size()) return Outcome::NoMatch;
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code_->code, nullptr);
  pcre2_match_context* context = pcre2_match_context_create(nullptr);
  if (!data || !context) {
    if (data) pcre2_match_data_free(data);
    if (context) pcre2_match_context_free(context);
    return Outcome::Error;
  }
  pcre2_set_match_limit(context, matchLimit_);
  // The whole text goes in with a start offset rather than a substring, so "^", "\b" and
  // look-behinds still see what comes before `start`.
  int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start,
                       0, data, context);
  Outcome outcome;
  if (rc >= 0) {
    outcome = Outcome::Match;
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
    uint32_t count = pcre2_get_ovector_count(data);
    match.groups.resize(count);
    for (uint32_t g = 0; g < count; ++g) {
      // A group that took no part has no offsets; it keeps the default entry with `matched` false.
      if (ov[2 * g] == PCRE2_UNSET) continue;
      match.groups[g] = {ov[2 * g], ov[2 * g + 1] - ov[2 * g], true};
    }
  } else if (rc == PCRE2_ERROR_NOMATCH) {
    outcome = Outcome::NoMatch;
  } else if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT ||
             rc == PCRE2_ERROR_HEAPLIMIT) {
    outcome = Outcome::LimitExceeded;
  } else {
    outcome = Outcome::Error;
  }
  pcre2_match_context_free(context);
  pcre2_match_data_free(data);
  return outcome;
}

// Builds the result from left to right: `out` holds the finished text for everything before `pos`,
// and the next search starts there. A count of 0 returns the text unchanged with Outcome::NoMatch.
std::optional<std::string> Regex::Replace(std::string_view text, const Evaluator& evaluator,
                                          int count, Outcome* outcome) const {
  std::string out;
  std::size_t pos = 0;  // copied up to here
  std::size_t searchFrom = 0;
  int done = 0;
  Outcome last = Outcome::NoMatch;
  while (count < 0 || done < count) {
    Match m;
    last = Search(text, m, searchFrom);
    if (last != Outcome::Match) break;
    std::optional<std::string> replacement = evaluator(m);
    if (!replacement) {
      if (outcome) *outcome = Outcome::Error;
      return std::nullopt;
    }
    out.append(text.substr(pos, m.start() - pos));
    out += *replacement;
    pos = m.start() + m.length();
    ++done;
    if (m.length() == 0) {
      // An empty match: step over one character so the search moves on.
      if (pos >= text.size()) break;
      // Bytes of the form 10xxxxxx continue a UTF-8 character, so "é" (C3 A9) is stepped over as
      // two bytes and never split.
      std::size_t next = pos + 1;
      while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
      out.append(text.substr(pos, next - pos));
      pos = next;
    }
    searchFrom = pos;
  }
  // A failure after some replacements discards the partial result.
  if (last == Outcome::LimitExceeded || last == Outcome::Error) {
    if (outcome) *outcome = last;
    return std::nullopt;
  }
  out.append(text.substr(pos));
  if (outcome) *outcome = done > 0 ? Outcome::Match : Outcome::NoMatch;
  return out;
}

}  // namespace engine
