// The lenient JSON reader every catalogue document and server answer goes through: parse,
// then read every value with every reader, as the catalogue and answer readers do.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/json/JsonNode.h"

namespace {

void Walk(const engine::JsonNode& n, int depth) {
  (void)n.AsInt();
  (void)n.AsInt64();
  (void)n.AsFloat();
  (void)n.AsBool();
  (void)n.AsString();
  (void)n.ToJson();
  (void)n.Size();
  if (depth > 64) return;
  for (auto m : n.Members()) {
    (void)n.Has(m.key);
    Walk(m.value, depth + 1);
  }
  for (engine::JsonNode item : n.Items()) Walk(item, depth + 1);
  (void)n.At(0);
  (void)n.Keys();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)engine::ParseLenientNumber(text);
  (void)engine::RepairJsonText(text);
  if (auto doc = engine::JsonDocument::Parse(text)) Walk(doc->root(), 0);
  return 0;
}
