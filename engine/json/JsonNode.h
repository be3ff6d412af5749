#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class JsonDocument;

// A read-only view of one value of a parsed JSON document. A missing value (an absent key,
// an index out of range, a failed parse) is an invalid node that reads as 0, false or "".
//
// The lenient reading rules of documents and server answers:
// - numbers are JSON numbers or strings holding a number; anything unreadable reads 0;
// - booleans are true/false or those words as text in any letter case; an empty or missing
//   value is false, any other value true;
// - text is the string itself, the number's or boolean's text, "" for anything else.
class JsonNode {
 public:
  enum class Type { Missing, Null, Bool, Number, String, Array, Object };
  struct Member;
  class ItemIterator;
  class MemberIterator;
  template <class It>
  struct Range {
    It first, last;
    It begin() const { return first; }
    It end() const { return last; }
  };

  JsonNode() = default;

  Type type() const { return type_; }
  bool valid() const { return type_ != Type::Missing; }
  bool IsNull() const { return type_ == Type::Null; }
  bool IsObject() const { return type_ == Type::Object; }
  bool IsArray() const { return type_ == Type::Array; }
  bool IsString() const { return type_ == Type::String; }
  bool IsNumber() const { return type_ == Type::Number; }

  // Object members.
  bool Has(std::string_view key) const;
  JsonNode operator[](std::string_view key) const;
  std::vector<std::string> Keys() const;
  // Array elements (or object member values, in document order).
  size_t Size() const;
  JsonNode At(size_t index) const;
  std::vector<JsonNode> Elements() const;
  // One pass over an array's elements or an object's members, without copies; empty for
  // other values. At(i) walks from the start, so loops over many elements use these.
  Range<ItemIterator> Items() const;
  Range<MemberIterator> Members() const;
  // Items() as one call per element, f(value): the walk stays inside the parser's code, for
  // the hot loops of large documents.
  template <class F>
  void ForEachItem(F&& f) const {
    using Fn = std::remove_reference_t<F>;
    VisitItems(&f, [](void* ctx, const JsonNode& value) { (*static_cast<Fn*>(ctx))(value); });
  }
  // Several members found in one walk over the object, for the records of large documents:
  // each `into` becomes the member with its key (the first of repeated keys, as operator[]
  // finds it) and is left as it was when there is none. At most 64 keys.
  struct Wanted {
    std::string_view key;
    JsonNode* into;
  };
  void FindMembers(std::initializer_list<Wanted> wanted) const;

  // Lenient readers of this value.
  int AsInt() const;
  int64_t AsInt64() const;
  float AsFloat() const;
  double AsDouble() const;
  bool AsBool() const;
  std::string AsString() const;
  // AsString() written into `into`, reusing its storage.
  void AsString(std::string& into) const;

  // Lenient readers of a member; an absent member reads 0, false or "".
  int GetInt(std::string_view key) const { return (*this)[key].AsInt(); }
  float GetFloat(std::string_view key) const { return (*this)[key].AsFloat(); }
  double GetDouble(std::string_view key) const { return (*this)[key].AsDouble(); }
  bool GetBool(std::string_view key) const { return (*this)[key].AsBool(); }
  std::string GetString(std::string_view key) const { return (*this)[key].AsString(); }

  // Strict reads for the record serialiser: the value only when it has that JSON type.
  std::optional<double> NumberValue() const;
  std::optional<bool> BoolValue() const;
  std::optional<std::string_view> StringValue() const;

  // The value written back as compact JSON ("" for a missing value).
  std::string ToJson() const;

 private:
  friend class JsonDocument;
  friend struct JsonNodeAccess;
  void VisitItems(void* ctx, void (*fn)(void*, const JsonNode&)) const;
  // The parsed element is kept as opaque storage so the parser's header stays out of users.
  alignas(8) unsigned char element_[16] = {};
  Type type_ = Type::Missing;
};

struct JsonNode::Member {
  std::string_view key;
  JsonNode value;
};

// Iterators over the parser's storage, kept opaque like the node itself.
class JsonNode::ItemIterator {
 public:
  JsonNode operator*() const;
  ItemIterator& operator++();
  bool operator!=(const ItemIterator& other) const;

 private:
  friend class JsonNode;
  alignas(8) unsigned char it_[16] = {};
  bool live_ = false;
};

class JsonNode::MemberIterator {
 public:
  Member operator*() const;
  MemberIterator& operator++();
  bool operator!=(const MemberIterator& other) const;

 private:
  friend class JsonNode;
  alignas(8) unsigned char it_[16] = {};
  bool live_ = false;
};

// A parsed JSON text; owns the memory its nodes point into.
//
// Outside text is read leniently: a text that fails only on characters or numbers the
// reader cannot hold (a lone UTF-16 surrogate escape, bytes that are not UTF-8 inside a
// string, a number beyond the double range) is read again with those repaired: such
// characters are removed from their string, an infinite number reads 0 and an integer wider
// than 64 bits reads as a double. Everything else that is not JSON is refused.
class JsonDocument {
 public:
  // Null when the text is not JSON; `error` receives the reason.
  static std::unique_ptr<JsonDocument> Parse(std::string_view text, std::string* error = nullptr);
  ~JsonDocument();

  JsonNode root() const;

 private:
  JsonDocument();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Parses a number the way the lenient rules read text: the whole text (surrounding white
// space allowed) must be a finite decimal number, else nothing ("nan", "inf", "1e400").
std::optional<double> ParseLenientNumber(std::string_view text);

// The text with what the lenient reading repairs (see JsonDocument) mended; nothing when
// there was nothing to mend.
std::optional<std::string> RepairJsonText(std::string_view text);

}  // namespace engine
