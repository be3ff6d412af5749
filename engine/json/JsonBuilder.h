#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A JSON value built in code (objects keep their member order), written by one of the two
// writers the server protocol uses:
//
// - ToStructuredText(): members separated by ", ", arrays as "[ a, b ]" (the empty array is
//   "[  ]"), every scalar written as a JSON string (numbers as their decimal text);
// - ToCompactText(): no spaces except ", " between array elements, numbers and booleans as
//   JSON numbers and literals.
//
// Both escape only seven characters in strings: \\ \" \b \t \n \f \r; everything else is
// written unchanged (encode the result as ASCII before sending).
class JsonBuilder {
 public:
  enum class Kind { Object, Array, String, Number, Bool };

  static JsonBuilder Object() { return JsonBuilder(Kind::Object); }
  static JsonBuilder Array() { return JsonBuilder(Kind::Array); }
  static JsonBuilder String(std::string_view s) {
    return JsonBuilder(Kind::String, std::string(s));
  }
  static JsonBuilder Number(int n) { return JsonBuilder(Kind::Number, std::to_string(n)); }
  static JsonBuilder Number(long long n) { return JsonBuilder(Kind::Number, std::to_string(n)); }
  static JsonBuilder Number(double d);
  static JsonBuilder Bool(bool b) { return JsonBuilder(Kind::Bool, b ? "true" : "false"); }

  JsonBuilder(const char* s) : JsonBuilder(Kind::String, std::string(s)) {}
  JsonBuilder(std::string s) : JsonBuilder(Kind::String, std::move(s)) {}
  JsonBuilder(int n) : JsonBuilder(Kind::Number, std::to_string(n)) {}

  // Appends a member (objects) and returns *this for chaining.
  JsonBuilder& Set(std::string key, JsonBuilder value);
  // Appends an element (arrays).
  JsonBuilder& Add(JsonBuilder value);

  Kind kind() const { return kind_; }
  size_t size() const { return children_.size(); }

  std::string ToStructuredText() const;
  std::string ToCompactText() const;

 private:
  JsonBuilder(Kind kind, std::string scalar = {}) : kind_(kind), scalar_(std::move(scalar)) {}
  void WriteStructured(std::string& out) const;
  void WriteCompact(std::string& out) const;

  Kind kind_;
  std::string scalar_;
  std::vector<std::pair<std::string, JsonBuilder>> children_;  // key empty for arrays
};

// Appends `s` as a quoted JSON string with the protocol's seven escapes.
void AppendProtocolString(std::string& out, std::string_view s);
// Appends `s` as a quoted JSON string escaped in full (every control character), for files.
void AppendJsonString(std::string& out, std::string_view s);

}  // namespace engine
