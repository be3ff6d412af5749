/*
 * Builds a tree of JSON values and writes it as text in either of two layouts. Scalars are turned
 * into text when they are created, so the writers just decide on quotes and separators. Both
 * writers walk the tree recursively and append to one string, which the public To...Text methods
 * own. The two free string functions differ in how they treat control characters.
 */
#include "engine/json/JsonBuilder.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

JsonBuilder JsonBuilder::Number(double d) {
  // Whole numbers below 1e15 in size print without a point or exponent, so 3.0 becomes "3"; the
  // bound also keeps the cast in range. Others take the shortest text that reads back as the same
  // double: 2.5 gives "2.5", 1e15 gives "1e+15".
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
    return JsonBuilder(Kind::Number, std::to_string(static_cast<long long>(d)));
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return JsonBuilder(Kind::Number, std::string(buf, r.ptr));
}

JsonBuilder& JsonBuilder::Set(std::string key, JsonBuilder value) {
  // Existing keys are not searched, so setting a key twice writes it twice.
  children_.emplace_back(std::move(key), std::move(value));
  return *this;
}

JsonBuilder& JsonBuilder::Add(JsonBuilder value) {
  // The empty key fills the pair's first half; the array branches of the writers do not read it.
  children_.emplace_back(std::string(), std::move(value));
  return *this;
}

void AppendProtocolString(std::string& out, std::string_view s) {
  out += '"';
  for (char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  out += '"';
}

void AppendJsonString(std::string& out, std::string_view s) {
  out += '"';
  // Bytes are read as unsigned so that UTF-8 bytes pass the 0x20 test below. As a signed char,
  // 0xC3 would be -61 and be taken for a control character.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

std::string JsonBuilder::ToStructuredText() const {
  std::string out;
  WriteStructured(out);
  return out;
}

std::string JsonBuilder::ToCompactText() const {
  std::string out;
  WriteCompact(out);
  return out;
}

void JsonBuilder::WriteStructured(std::string& out) const {
  switch (kind_) {
    case Kind::Object: {
      out += '{';
      bool first = true;
      for (auto& [key, value] : children_) {
        if (!first) out += ", ";
        first = false;
        AppendProtocolString(out, key);
        out += ':';
        value.WriteStructured(out);
      }
      out += '}';
      break;
    }
    case Kind::Array: {
      // The inner spaces are written even without elements, which is where the two spaces of an
      // empty array come from.
      out += "[ ";
      bool first = true;
      for (auto& child : children_) {
        if (!first) out += ", ";
        first = false;
        child.second.WriteStructured(out);
      }
      out += " ]";
      break;
    }
    default:
      AppendProtocolString(out, scalar_);
  }
}

void JsonBuilder::WriteCompact(std::string& out) const {
  switch (kind_) {
    case Kind::Object: {
      out += '{';
      bool first = true;
      for (auto& [key, value] : children_) {
        if (!first) out += ',';
        first = false;
        AppendProtocolString(out, key);
        out += ':';
        value.WriteCompact(out);
      }
      out += '}';
      break;
    }
    case Kind::Array: {
      out += '[';
      bool first = true;
      for (auto& child : children_) {
        if (!first) out += ", ";
        first = false;
        child.second.WriteCompact(out);
      }
      out += ']';
      break;
    }
    case Kind::String:
      AppendProtocolString(out, scalar_);
      break;
    case Kind::Number:
    case Kind::Bool:
      // scalar_ already holds the finished literal, such as 12 or true, so it goes out without
      // quotes.
      out += scalar_;
      break;
  }
}

}  // namespace engine
