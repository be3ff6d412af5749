/*
 * Writes and reads records as JSON through their field lists. Writer appends one member per
 * visited field and Reader looks each field up by name; both recurse through WriteValue and
 * ReadValue by field kind. Writer emits only members, so whoever creates one adds the surrounding
 * braces. Reading changes only what the JSON supplies in a fitting type, so the caller's initial
 * values act as defaults.
 */
#include "engine/reflect/RecordJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/json/JsonBuilder.h"
#include "engine/json/JsonNode.h"

namespace engine {

namespace {

void AppendNumber(std::string& out, double v, bool isFloat) {
  // JSON has no notation for infinity or NaN, so both are written as 0.
  if (!std::isfinite(v)) {
    out += '0';
    return;
  }
  char buf[64];
  std::to_chars_result r;
  // Without a precision, to_chars gives the shortest text that reads back to the same value.
  // Narrowing to float first makes 199.95f come out as 199.95 and not with the extra digits of its
  // double value.
  if (isFloat)
    r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
  else
    r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

class Writer : public FieldVisitor {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void Visit(const char* name, FieldRef& f) override {
    // Skipped before the comma is written, so an omitted field leaves no gap between members.
    if (f.kind() == FieldRef::Kind::Object || f.kind() == FieldRef::Kind::Other) return;
    out_ += first_ ? "" : ",";
    first_ = false;
    AppendJsonString(out_, name);
    out_ += ':';
    WriteValue(f);
  }
  void WriteValue(FieldRef& f) {
    using K = FieldRef::Kind;
    switch (f.kind()) {
      case K::Bool:
        out_ += f.GetNumber() != 0 ? "true" : "false";
        break;
      case K::Int:
      case K::Int64:
      case K::Enum:
        out_ += std::to_string(static_cast<long long>(f.GetNumber()));
        break;
      case K::Float:
        AppendNumber(out_, f.GetNumber(), true);
        break;
      case K::Double:
        AppendNumber(out_, f.GetNumber(), false);
        break;
      case K::String:
        AppendJsonString(out_, f.GetString());
        break;
      case K::Vector: {
        static const char* names[] = {"x", "y", "z", "w"};
        out_ += '{';
        for (int i = 0; i < f.VectorSize(); ++i) {
          if (i) out_ += ',';
          AppendJsonString(out_, names[i]);
          out_ += ':';
          AppendNumber(out_, f.GetComponent(i), true);
        }
        out_ += '}';
        break;
      }
      case K::List: {
        out_ += '[';
        for (size_t i = 0; i < f.Size(); ++i) {
          if (i) out_ += ',';
          auto e = f.Element(i);
          // Elements without a reference become null, which keeps the later ones at their
          // positions.
          if (e)
            WriteValue(*e);
          else
            out_ += "null";
        }
        out_ += ']';
        break;
      }
      case K::Optional: {
        if (auto v = f.Value()) {
          WriteValue(*v);
        } else {
          // Absent: write what a default value would look like.
          auto copy = f.Clone();
          // The clone refers to the record's own field, so this fills the real field for a moment
          // and the Reset below must empty it again. The record must therefore not be read
          // elsewhere during a write.
          copy->Emplace();
          WriteValue(*copy->Value());
          copy->Reset();
        }
        break;
      }
      case K::Record: {
        out_ += '{';
        // A nested object needs its own writer, because the flag for the first comma counts per
        // object.
        Writer inner(out_);
        f.VisitFields(inner);
        out_ += '}';
        break;
      }
      case K::Object:
      case K::Other:
        out_ += "null";
        break;
    }
  }

 private:
  std::string& out_;
  bool first_ = true;
};

// Declared early because Reader and ReadValue call each other for nested records.
void ReadValue(const JsonNode& n, FieldRef& f);

class Reader : public FieldVisitor {
 public:
  explicit Reader(const JsonNode& object) : object_(object) {}
  void Visit(const char* name, FieldRef& f) override {
    JsonNode n = object_[name];
    if (n.valid()) ReadValue(n, f);
  }

 private:
  const JsonNode& object_;
};

void ReadValue(const JsonNode& n, FieldRef& f) {
  using K = FieldRef::Kind;
  switch (f.kind()) {
    case K::Bool:
      if (auto b = n.BoolValue()) f.SetNumber(*b ? 1 : 0);
      break;
    case K::Int:
    case K::Int64:
    case K::Enum:
      // Fractions are cut toward zero, so 5.9 gives 5; SetNumber then clamps to the field's range.
      if (auto d = n.NumberValue()) f.SetNumber(std::trunc(*d));
      break;
    case K::Float:
    case K::Double:
      if (auto d = n.NumberValue()) f.SetNumber(*d);
      break;
    case K::String:
      if (auto s = n.StringValue()) f.SetString(std::string(*s));
      break;
    case K::Vector:
      if (n.IsObject()) {
        static const char* names[] = {"x", "y", "z", "w"};
        // A component missing from the object keeps its present value.
        for (int i = 0; i < f.VectorSize(); ++i)
          if (auto d = n[names[i]].NumberValue()) f.SetComponent(i, static_cast<float>(*d));
      }
      break;
    case K::List:
      // The list takes the array's length. Elements already there are read over, so they keep what
      // the JSON leaves out.
      if (n.IsArray()) {
        // One walk over the elements: a lookup by position starts from the front each time.
        f.Resize(n.Size());
        size_t i = 0;
        for (JsonNode item : n.Items())
          if (auto e = f.Element(i++)) ReadValue(item, *e);
      }
      break;
    case K::Optional:
      // Null leaves the field as it was; it does not clear a value that is present.
      if (!n.IsNull()) {
        // Emplacing only when absent preserves members of an existing value that the JSON does not
        // mention.
        if (!f.HasValue()) f.Emplace();
        if (auto v = f.Value()) ReadValue(n, *v);
      }
      break;
    case K::Record:
      if (n.IsObject()) {
        Reader inner(n);
        f.VisitFields(inner);
      }
      break;
    case K::Object:
    case K::Other:
      break;
  }
}

}  // namespace

std::string RecordJson::WriteWith(const VisitFn& visitFields) {
  std::string out = "{";
  Writer w(out);
  visitFields(w);
  out += '}';
  return out;
}

void RecordJson::ReadFields(const JsonNode& object, const VisitFn& visitFields) {
  Reader r(object);
  visitFields(r);
}

bool RecordJson::ReadWith(std::string_view json, const VisitFn& visitFields) {
  auto doc = JsonDocument::Parse(json);
  // Checked before any field is visited, so a failed read leaves the record untouched.
  if (!doc || !doc->root().IsObject()) return false;
  ReadFields(doc->root(), visitFields);
  return true;
}

}  // namespace engine
