#include "engine/json/JsonNode.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <simdjson.h>
#pragma GCC diagnostic pop

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/text/Strings.h"

namespace engine {

using simdjson::dom::element;
using simdjson::dom::element_type;

static_assert(sizeof(element) <= 16, "JsonNode storage too small for the parser's element");
static_assert(alignof(element) <= 8, "JsonNode storage alignment");

namespace {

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

JsonNode::Type TypeOf(const element& e) {
  switch (e.type()) {
    case element_type::ARRAY:
      return JsonNode::Type::Array;
    case element_type::OBJECT:
      return JsonNode::Type::Object;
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
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string FormatDouble(double d) {
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
    return std::to_string(static_cast<int64_t>(d));
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

}  // namespace

std::optional<double> ParseLenientNumber(std::string_view text) {
  text = Strings::Trim(text);
  if (text.empty()) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  double v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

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

bool JsonNode::Has(std::string_view key) const {
  if (type_ != Type::Object) return false;
  element child;
  return El(element_)[key].get(child) == simdjson::SUCCESS;
}

JsonNode JsonNode::operator[](std::string_view key) const {
  if (type_ != Type::Object) return JsonNode();
  element child;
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

std::vector<JsonNode> JsonNode::Elements() const {
  std::vector<JsonNode> out;
  if (type_ == Type::Array) {
    for (element child : ArrayOf(El(element_))) out.push_back(Wrap(child));
  } else if (type_ == Type::Object) {
    for (auto field : ObjectOf(El(element_))) out.push_back(Wrap(field.value));
  }
  return out;
}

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

std::optional<std::string_view> JsonNode::StringValue() const {
  if (type_ != Type::String) return std::nullopt;
  return El(element_).get_string().value_unsafe();
}

double JsonNode::AsDouble() const {
  if (auto n = NumberValue()) return *n;
  if (auto s = StringValue()) return ParseLenientNumber(*s).value_or(0.0);
  return 0.0;
}

int64_t JsonNode::AsInt64() const {
  if (type_ == Type::Number && El(element_).type() == element_type::INT64)
    return El(element_).get_int64().value_unsafe();
  double d = AsDouble();
  if (!std::isfinite(d)) return 0;
  if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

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
  return !text.empty() || type_ == Type::Array || type_ == Type::Object;
}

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

std::string JsonNode::ToJson() const {
  if (type_ == Type::Missing) return "";
  return simdjson::minify(El(element_));
}

// --- JsonDocument

struct JsonDocument::Impl {
  simdjson::dom::parser parser;
  element root;
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;

std::unique_ptr<JsonDocument> JsonDocument::Parse(std::string_view text, std::string* error) {
  std::unique_ptr<JsonDocument> doc(new JsonDocument());
  auto err = doc->impl_->parser.parse(text.data(), text.size(), true).get(doc->impl_->root);
  if (err != simdjson::SUCCESS) {
    if (error) *error = simdjson::error_message(err);
    return nullptr;
  }
  return doc;
}

JsonNode JsonDocument::root() const { return Wrap(impl_->root); }

}  // namespace engine
