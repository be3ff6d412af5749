/*
 * Reads JSON through simdjson's DOM and hands it out as small JsonNode values that tolerate wrong
 * types. JsonDocument::Parse runs the parser and, after a string, UTF-8 or number error, repairs
 * the text once and tries again. From root(), each lookup copies a parser element into the raw
 * storage of a new node. Nodes, string views and iterators point into buffers of the document's
 * parser, so they must not outlive the document. When it is destroyed, its parser goes to the
 * thread's spare slot for the next parse.
 */
#include "engine/json/JsonNode.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <simdjson.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Strings.h"

namespace engine {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Nodes keep the element in a raw byte array. If a simdjson update made it larger or more strictly
// aligned, the build stops here instead of placement new writing past the array.
static_assert(sizeof(element) <= 16, "JsonNode storage too small for the parser's element");
static_assert(alignof(element) <= 8, "JsonNode storage alignment");

namespace {

// Needs an element constructed in the storage by JsonNodeAccess::Make. A Missing node may hold
// none, so callers test type_ before calling this.
const element& El(const unsigned char* storage) {
  return *std::launder(reinterpret_cast<const element*>(storage));
}

// Views kept in locals: iterating a temporary result directly would dangle.
simdjson::dom::object ObjectOf(const element& e) {
  simdjson::dom::object o;
  if (e.get_object().get(o) != simdjson::SUCCESS) return {};
  return o;
}
simdjson::dom::array ArrayOf(const element& e) {
  simdjson::dom::array a;
  if (e.get_array().get(a) != simdjson::SUCCESS) return {};
  return a;
}

inline JsonNode::Type TypeOf(const element& e) {
  switch (e.type()) {
    case element_type::ARRAY:
      return JsonNode::Type::Array;
    case element_type::OBJECT:
      return JsonNode::Type::Object;
    // Three parser types fold into one Number, so code that needs the exact value must ask the
    // element for its type again.
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE:
      return JsonNode::Type::Number;
    case element_type::STRING:
      return JsonNode::Type::String;
    case element_type::BOOL:
      return JsonNode::Type::Bool;
    case element_type::NULL_VALUE:
      return JsonNode::Type::Null;
  }
  return JsonNode::Type::Missing;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // std::tolower is undefined for negative values other than EOF, hence the casts to unsigned
  // char.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string FormatDouble(double d) {
  // The same rule as JsonBuilder::Number: 5.0 reads as "5", 0.1 as "0.1". The size limit keeps the
  // cast to int64_t in range.
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
    return std::to_string(static_cast<int64_t>(d));
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

}  // namespace

// The whole trimmed text must be one finite number: "+2.5" gives 2.5, while "12px", an empty text
// and "1e999" give nothing.
std::optional<double> ParseLenientNumber(std::string_view text) {
  text = Strings::Trim(text);
  // std::from_chars does not accept a leading plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // A digit (or the point) must lead: the parser below would also take "nan" and "inf".
  size_t lead = !text.empty() && text.front() == '-' ? 1 : 0;
  if (lead >= text.size() ||
      !(std::isdigit(static_cast<unsigned char>(text[lead])) || text[lead] == '.'))
    return std::nullopt;
  double v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars succeeds on a numeric prefix, so the end pointer must be checked too: for "12px" it
  // stops at the p.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

namespace {

// Reads exactly four hex digits, shifting each into the low four bits. On failure out may hold a
// partial value, so use it only after a true result.
bool Hex4(std::string_view s, size_t at, unsigned& out) {
  if (at + 4 > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + 4; ++i) {
    char c = s[i];
    out <<= 4;
    if (c >= '0' && c <= '9')
      out |= static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
      out |= static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      out |= static_cast<unsigned>(c - 'A' + 10);
    else
      return false;
  }
  return true;
}

// Length of the well-formed UTF-8 sequence at `at` (a non-ASCII lead byte), 0 when it is
// not one (stray continuation, overlong form, encoded surrogate, beyond U+10FFFF, cut short).
size_t Utf8SequenceLength(std::string_view s, size_t at) {
  // Positions past the end read as 0, which is no continuation byte, so a sequence cut short fails
  // the checks below without separate bounds tests.
  auto byte = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
  unsigned b0 = byte(at), b1 = byte(at + 1);
  auto cont = [](unsigned b) { return (b & 0xC0) == 0x80; };
  // C0 and C1 are left out as lead bytes because they could only encode ASCII in an overlong form.
  if (b0 >= 0xC2 && b0 <= 0xDF) return cont(b1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    // The second byte has tighter limits after two leads. E0 needs at least A0, as less would be
    // overlong; ED allows at most 9F, as ED A0 80 would be the surrogate U+D800.
    unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
    return b1 >= lo && b1 <= hi && cont(byte(at + 2)) ? 3 : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    // F0 needs at least 90 to avoid overlong forms, and F4 allows at most 8F, since F4 90 80 80
    // would be U+110000.
    unsigned lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
    return b1 >= lo && b1 <= hi && cont(byte(at + 2)) && cont(byte(at + 3)) ? 4 : 0;
  }
  return 0;
}

// A JSON number token that simdjson cannot hold, rewritten: a wider integer as a double, a
// number beyond the double range as 0. Nothing when the token is fine or no JSON number.
std::optional<std::string> MendNumber(std::string_view tok) {
  // The token must not be empty; RepairJsonText passes one that starts with a minus or a digit.
  size_t i = tok.front() == '-' ? 1 : 0;
  auto digits = [&] {
    size_t start = i;
    while (i < tok.size() && std::isdigit(static_cast<unsigned char>(tok[i]))) ++i;
    return i - start;
  };
  if (digits() == 0) return std::nullopt;
  bool integral = true;
  if (i < tok.size() && tok[i] == '.') {
    ++i;
    integral = false;
    if (digits() == 0) return std::nullopt;
  }
  if (i < tok.size() && (tok[i] == 'e' || tok[i] == 'E')) {
    ++i;
    integral = false;
    if (i < tok.size() && (tok[i] == '+' || tok[i] == '-')) ++i;
    if (digits() == 0) return std::nullopt;
  }
  // Leftover characters, as in "1-2", mean this is no number; the token stays as it is and the
  // parser reports it.
  if (i != tok.size()) return std::nullopt;
  const char* end = tok.data() + tok.size();
  if (integral) {
    int64_t s;
    uint64_t u;
    // Negative integers are tried as int64_t and the others as uint64_t, the two integer types
    // simdjson stores. A fit in that type means nothing to mend.
    if (tok.front() == '-' ? std::from_chars(tok.data(), end, s).ec == std::errc()
                           : std::from_chars(tok.data(), end, u).ec == std::errc())
      return std::nullopt;
  }
  double v = 0;
  auto r = std::from_chars(tok.data(), end, v);
  if (r.ec == std::errc() && std::isfinite(v)) {
    if (!integral) return std::nullopt;
    char buf[64];
    // The exponent matters: it makes the parser read a double. For 18446744073709551616 (2^64) the
    // plain shortest form would be the same digits again, and the second parse would fail as well;
    // this writes 1.8446744073709552e+19.
    auto w = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    return std::string(buf, w.ptr);
  }
  // Reached when the double conversion itself fails, as for 1e400.
  return std::string("0");
}

}  // namespace

// Copies the text in one pass, changing only string contents and number tokens. Structure is not
// checked, so the result can still fail to parse. Returns nothing when no change was made, which
// spares Parse a second run over the same text.
std::optional<std::string> RepairJsonText(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  bool changed = false;
  size_t i = 0;
  const size_t n = in.size();
  while (i < n) {
    const char c = in[i];
    if (c == '"') {
      out += c;
      ++i;
      // Ends at the closing quote or at the end of the text; an unterminated string is copied as
      // it is and left for the parser to reject.
      while (i < n) {
        const unsigned char b = static_cast<unsigned char>(in[i]);
        if (b == '"') {
          out += '"';
          ++i;
          break;
        }
        if (b == '\\') {
          unsigned cp = 0, low = 0;
          if (i + 1 < n && in[i + 1] == 'u' && Hex4(in, i + 2, cp) && cp >= 0xD800 &&
              cp <= 0xDFFF) {
            bool paired = cp <= 0xDBFF && i + 7 < n && in[i + 6] == '\\' && in[i + 7] == 'u' &&
                          Hex4(in, i + 8, low) && low >= 0xDC00 && low <= 0xDFFF;
            if (paired) {
              out.append(in.substr(i, 12));
              i += 12;
            } else {
              changed = true;  // a lone surrogate is no character: removed
              i += 6;
            }
            continue;
          }
          // Both characters are copied together so that an escaped quote does not end the string.
          // The min covers a backslash that is the last character of the text.
          out.append(in.substr(i, std::min<size_t>(2, n - i)));
          i += 2;
          continue;
        }
        if (b < 0x80) {
          out += static_cast<char>(b);
          ++i;
          continue;
        }
        size_t len = Utf8SequenceLength(in, i);
        if (len == 0) {
          changed = true;
          // Drops a single byte and resumes at the next one, so valid text after a bad byte
          // survives: C3 41 loses C3 and keeps the A.
          ++i;
          continue;
        }
        out.append(in.substr(i, len));
        i += len;
      }
      continue;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      size_t start = i;
      // Gathers more than JSON's number grammar allows; MendNumber then decides whether the run is
      // a number. The e in true or false does not get here, because a run must start with a minus
      // or a digit.
      while (i < n && (std::isdigit(static_cast<unsigned char>(in[i])) || in[i] == '-' ||
                       in[i] == '+' || in[i] == '.' || in[i] == 'e' || in[i] == 'E'))
        ++i;
      std::string_view tok = in.substr(start, i - start);
      if (auto mended = MendNumber(tok)) {
        out += *mended;
        changed = true;
      } else {
        out.append(tok);
      }
      continue;
    }
    out += c;
    ++i;
  }
  if (!changed) return std::nullopt;
  return out;
}

// Copies the element into the node's storage with placement new and sets type_ to match. The two
// must agree, because accessors read the storage on the strength of type_ alone.
struct JsonNodeAccess {
  static JsonNode Make(const element& e) {
    JsonNode n;
    new (n.element_) element(e);
    n.type_ = TypeOf(e);
    return n;
  }
};

namespace {
JsonNode Wrap(const element& e) { return JsonNodeAccess::Make(e); }
}  // namespace

// A member whose value is null counts as present.
bool JsonNode::Has(std::string_view key) const {
  if (type_ != Type::Object) return false;
  element child;
  return El(element_)[key].get(child) == simdjson::SUCCESS;
}

JsonNode JsonNode::operator[](std::string_view key) const {
  if (type_ != Type::Object) return JsonNode();
  element child;
  // A missing key gives a Missing node instead of an error, so root()["a"]["b"] can be chained
  // without a test at each step.
  if (El(element_)[key].get(child) != simdjson::SUCCESS) return JsonNode();
  return Wrap(child);
}

std::vector<std::string> JsonNode::Keys() const {
  std::vector<std::string> out;
  if (type_ != Type::Object) return out;
  for (auto field : ObjectOf(El(element_))) out.emplace_back(field.key);
  return out;
}

size_t JsonNode::Size() const {
  if (type_ == Type::Array) return ArrayOf(El(element_)).size();
  if (type_ == Type::Object) return ObjectOf(El(element_)).size();
  return 0;
}

// On an object this gives the value of the member at that position in document order. Each call
// walks from the start, so a loop over indexes is quadratic; Items, Members or Elements visit
// everything in one pass.
JsonNode JsonNode::At(size_t index) const {
  if (type_ == Type::Array) {
    element child;
    if (ArrayOf(El(element_)).at(index).get(child) != simdjson::SUCCESS) return JsonNode();
    return Wrap(child);
  }
  if (type_ == Type::Object) {
    size_t i = 0;
    for (auto field : ObjectOf(El(element_)))
      if (i++ == index) return Wrap(field.value);
  }
  return JsonNode();
}

using ArrayIt = simdjson::dom::array::iterator;
using ObjectIt = simdjson::dom::object::iterator;
static_assert(sizeof(ArrayIt) <= 16 && sizeof(ObjectIt) <= 16, "JsonNode iterator storage");

JsonNode::Range<JsonNode::ItemIterator> JsonNode::Items() const {
  Range<ItemIterator> r;
  // The iterators keep live_ unset here, so operator!= answers false at once and a range-for over
  // a non-array runs zero times.
  if (type_ != Type::Array) return r;
  simdjson::dom::array a = ArrayOf(El(element_));
  new (r.first.it_) ArrayIt(a.begin());
  new (r.last.it_) ArrayIt(a.end());
  // Set only after both iterators are constructed, because live_ tells operator!= that the storage
  // may be read.
  r.first.live_ = r.last.live_ = true;
  return r;
}

JsonNode JsonNode::ItemIterator::operator*() const {
  return Wrap(**std::launder(reinterpret_cast<const ArrayIt*>(it_)));
}
JsonNode::ItemIterator& JsonNode::ItemIterator::operator++() {
  ++*std::launder(reinterpret_cast<ArrayIt*>(it_));
  return *this;
}
bool JsonNode::ItemIterator::operator!=(const ItemIterator& other) const {
  // An iterator without a parser iterator inside compares as equal to the end, and its raw storage
  // is left unread.
  if (!live_ || !other.live_) return false;
  return *std::launder(reinterpret_cast<const ArrayIt*>(it_)) !=
         *std::launder(reinterpret_cast<const ArrayIt*>(other.it_));
}

JsonNode::Range<JsonNode::MemberIterator> JsonNode::Members() const {
  Range<MemberIterator> r;
  // As in Items, a node of another type gives an empty range.
  if (type_ != Type::Object) return r;
  simdjson::dom::object o = ObjectOf(El(element_));
  new (r.first.it_) ObjectIt(o.begin());
  new (r.last.it_) ObjectIt(o.end());
  r.first.live_ = r.last.live_ = true;
  return r;
}

JsonNode::Member JsonNode::MemberIterator::operator*() const {
  const ObjectIt& it = *std::launder(reinterpret_cast<const ObjectIt*>(it_));
  return {it.key(), Wrap(it.value())};
}
JsonNode::MemberIterator& JsonNode::MemberIterator::operator++() {
  ++*std::launder(reinterpret_cast<ObjectIt*>(it_));
  return *this;
}
bool JsonNode::MemberIterator::operator!=(const MemberIterator& other) const {
  if (!live_ || !other.live_) return false;
  return *std::launder(reinterpret_cast<const ObjectIt*>(it_)) !=
         *std::launder(reinterpret_cast<const ObjectIt*>(other.it_));
}

// The node passed to fn is a temporary, so fn must copy it to keep it after returning. ctx is
// passed through untouched.
void JsonNode::VisitItems(void* ctx, void (*fn)(void*, const JsonNode&)) const {
  if (type_ != Type::Array) return;
  for (element item : ArrayOf(El(element_))) fn(ctx, Wrap(item));
}

namespace {
template <class Word>
Word Load(const char* p) {
  Word w;
  // memcpy allows a load from an address that is not aligned for Word, which a cast pointer would
  // not.
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Whether the first and the last sizeof(Word) bytes agree: the whole of a text up to twice
// that long.
template <class Word>
bool EndsAgree(const char* a, const char* b, size_t n) {
  // The two loads may overlap: with n = 5 and a four-byte Word they cover bytes 0-3 and 1-4. Needs
  // n of at least sizeof(Word), or the second load would start before the text.
  return Load<Word>(a) == Load<Word>(b) &&
         Load<Word>(a + n - sizeof(Word)) == Load<Word>(b + n - sizeof(Word));
}

// Member names are short: compared a few bytes at a time, without a library call per member.
bool SameKey(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  if (n >= 8) {
    // Compares the middle, leaving both ends to EndsAgree. For n = 20 the loop checks bytes 8-15
    // and the ends cover 0-7 and 12-19. For n up to 16 the loop does not run.
    for (size_t i = 8; i < n - 8; i += 8)
      if (Load<uint64_t>(x + i) != Load<uint64_t>(y + i)) return false;
    return EndsAgree<uint64_t>(x, y, n);
  }
  if (n >= 4) return EndsAgree<uint32_t>(x, y, n);
  if (n >= 2) return EndsAgree<uint16_t>(x, y, n);
  // Length 0 or 1 remains; the test for 0 comes first so that no byte of an empty key is read.
  return n == 0 || x[0] == y[0];
}
}  // namespace

// Fills many targets in one walk over the object, where operator[] would search it again for each
// key. Targets whose key is absent are left untouched, so callers can preset them. For a repeated
// member, the first one in the document is taken.
void JsonNode::FindMembers(std::initializer_list<Wanted> wanted) const {
  if (type_ != Type::Object || wanted.size() == 0) return;
  const Wanted* w = wanted.begin();
  // The set of open keys is a 64-bit mask, so only the first 64 entries are looked up.
  const size_t n = std::min<size_t>(wanted.size(), 64);
  // Shifting a 64-bit value by 64 is undefined, so a full set is written out separately. For n = 3
  // the mask is binary 111.
  uint64_t open = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;  // keys not found yet
  const simdjson::dom::object o = ObjectOf(El(element_));
  // The walk stops as soon as open is 0, so wanted keys near the front of the object make it
  // short.
  for (auto it = o.begin(), end = o.end(); open && it != end; ++it) {
    const std::string_view key = it.key();
    // Visits the set bits from lowest to highest: rest - 1 flips the lowest set bit and the zeros
    // below it, and the AND clears that bit. With open at binary 101, i is 0 and then 2.
    for (uint64_t rest = open; rest; rest &= rest - 1) {
      const int i = std::countr_zero(rest);
      const std::string_view k = w[i].key;
      if (SameKey(k, key)) {
        *w[i].into = Wrap(it.value());
        open &= ~(uint64_t{1} << i);
        break;
      }
    }
  }
}

// For an object these are the member values in document order, without keys.
std::vector<JsonNode> JsonNode::Elements() const {
  std::vector<JsonNode> out;
  if (type_ == Type::Array) {
    for (element child : ArrayOf(El(element_))) out.push_back(Wrap(child));
  } else if (type_ == Type::Object) {
    for (auto field : ObjectOf(El(element_))) out.push_back(Wrap(field.value));
  }
  return out;
}

// Gives a value for JSON numbers only, not for numeric strings. Integers beyond 2^53 may be
// rounded by the conversion to double.
std::optional<double> JsonNode::NumberValue() const {
  if (type_ != Type::Number) return std::nullopt;
  const element& e = El(element_);
  switch (e.type()) {
    case element_type::INT64:
      return static_cast<double>(e.get_int64().value_unsafe());
    case element_type::UINT64:
      return static_cast<double>(e.get_uint64().value_unsafe());
    default:
      return e.get_double().value_unsafe();
  }
}

std::optional<bool> JsonNode::BoolValue() const {
  if (type_ != Type::Bool) return std::nullopt;
  return El(element_).get_bool().value_unsafe();
}

// The view points into the parser's buffers; copy the text if it must outlive the document.
std::optional<std::string_view> JsonNode::StringValue() const {
  if (type_ != Type::String) return std::nullopt;
  return El(element_).get_string().value_unsafe();
}

// Numeric strings count too, so "12" gives 12. Text that is no number, booleans, null, containers
// and missing nodes give 0.
double JsonNode::AsDouble() const {
  if (auto n = NumberValue()) return *n;
  if (auto s = StringValue()) return ParseLenientNumber(*s).value_or(0.0);
  return 0.0;
}

int64_t JsonNode::AsInt64() const {
  // Signed integers skip the trip through double, which would turn 9007199254740993 into
  // 9007199254740992.
  if (type_ == Type::Number && El(element_).type() == element_type::INT64)
    return El(element_).get_int64().value_unsafe();
  double d = AsDouble();
  if (!std::isfinite(d)) return 0;
  // The limits lie slightly inside the int64_t range of about 9.223e18, so the cast below cannot
  // overflow. Values past them jump to the extreme; the rest lose their fraction, so 2.9 gives 2.
  if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

// Clamps instead of wrapping: 3000000000 gives 2147483647.
int JsonNode::AsInt() const {
  int64_t v = AsInt64();
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

float JsonNode::AsFloat() const { return static_cast<float>(AsDouble()); }

bool JsonNode::AsBool() const {
  if (auto b = BoolValue()) return *b;
  std::string text = AsString();
  if (EqualsIgnoreCase(text, "true")) return true;
  if (EqualsIgnoreCase(text, "false")) return false;
  if (type_ == Type::Missing || type_ == Type::Null) return false;
  // Whatever is left counts as true when it has text or is a container, even an empty one. The
  // number 0 is true as well, because its text "0" is not empty; only an empty string gives false
  // here.
  return !text.empty() || type_ == Type::Array || type_ == Type::Object;
}

// Null, arrays, objects and missing nodes give an empty string; ToJson writes out containers.
std::string JsonNode::AsString() const {
  switch (type_) {
    case Type::String:
      return std::string(*StringValue());
    case Type::Number: {
      const element& e = El(element_);
      if (e.type() == element_type::INT64) return std::to_string(e.get_int64().value_unsafe());
      if (e.type() == element_type::UINT64) return std::to_string(e.get_uint64().value_unsafe());
      return FormatDouble(e.get_double().value_unsafe());
    }
    case Type::Bool:
      return *BoolValue() ? "true" : "false";
    default:
      return "";
  }
}

// Assigning a string value directly lets into reuse its capacity when the caller reads many values
// in a row.
void JsonNode::AsString(std::string& into) const {
  if (type_ == Type::String)
    into.assign(*StringValue());
  else
    into = AsString();
}

std::string JsonNode::ToJson() const {
  // A missing node gives empty text, while a JSON null gives "null".
  if (type_ == Type::Missing) return "";
  return simdjson::minify(El(element_));
}

// --- JsonDocument

namespace {

// One parser per thread is kept once its document is gone, so the next parse reuses its
// buffers (the padded copy of the text, the tape, the string buffer) instead of allocating
// and faulting in new ones. One that grew for a very large text is let go.
constexpr size_t kKeptParserCapacity = size_t{128} << 20;
struct SpareParser {
  std::unique_ptr<simdjson::dom::parser> parser;
  ~SpareParser();
};
thread_local SpareParser tSpare;
// Documents that outlive the thread's spare slot (static ones at exit) just free theirs.
thread_local bool tSpareGone = false;
// The flag has no destructor of its own, so it can still be read by documents destroyed after
// tSpare on this thread.
SpareParser::~SpareParser() { tSpareGone = true; }

std::unique_ptr<simdjson::dom::parser> TakeParser() {
  // The move empties the slot, so a second document alive on the same thread creates its own
  // parser.
  if (!tSpareGone && tSpare.parser) return std::move(tSpare.parser);
  return std::make_unique<simdjson::dom::parser>();
}

void GiveBack(std::unique_ptr<simdjson::dom::parser> parser) {
  // The slot belongs to the thread that destroys the document, which need not be the one that
  // parsed it. A parser that is not stored is freed when this function returns.
  if (!tSpareGone && !tSpare.parser && parser->capacity() <= kKeptParserCapacity)
    tSpare.parser = std::move(parser);
}

// These are the errors RepairJsonText has an answer for; others, such as a missing brace, fail
// without a second attempt.
bool Mendable(simdjson::error_code err) {
  return err == simdjson::STRING_ERROR || err == simdjson::UTF8_ERROR ||
         err == simdjson::NUMBER_ERROR;
}

}  // namespace

struct JsonDocument::Impl {
  std::unique_ptr<simdjson::dom::parser> parser = TakeParser();
  element root;
  // Once given back, the parser's buffers are overwritten by the next parse on this thread, so a
  // node kept past its document could read another document's data.
  ~Impl() { GiveBack(std::move(parser)); }
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying impl_ needs the complete Impl type.
JsonDocument::~JsonDocument() = default;

std::unique_ptr<JsonDocument> JsonDocument::Parse(std::string_view text, std::string* error) {
  std::unique_ptr<JsonDocument> doc(new JsonDocument());
  auto& impl = *doc->impl_;
  // The last argument makes simdjson copy the text into its own padded buffer, so the caller's
  // text needs no padding and may go away after the call.
  auto err = impl.parser->parse(text.data(), text.size(), true).get(impl.root);
  if (err != simdjson::SUCCESS && Mendable(err)) {
    if (auto mended = RepairJsonText(text)) {
      // mended dies at the end of this block, which is fine for the same reason: the parser works
      // on its own copy. If this attempt fails too, err still holds the first error, the one about
      // the caller's text.
      if (impl.parser->parse(mended->data(), mended->size(), true).get(impl.root) ==
          simdjson::SUCCESS)
        err = simdjson::SUCCESS;
    }
  }
  if (err != simdjson::SUCCESS) {
    // error is written only on failure, so callers should go by the returned pointer and not by an
    // empty message.
    if (error) *error = simdjson::error_message(err);
    return nullptr;
  }
  return doc;
}

JsonNode JsonDocument::root() const { return Wrap(impl_->root); }

}  // namespace engine
