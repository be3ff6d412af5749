// glTF models as a bundle delivers them, binary (.glb) or text (.gltf) by the first byte;
// the importer reads them from memory and refers to no file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/model/ModelImporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    engine::Log::SetEcho(false);
    return true;
  }();
  (void)once;
  if (size == 0) return 0;
  std::vector<uint8_t> bytes(data + 1, data + size);
  (void)engine::ModelImporter::LoadFromMemory(bytes, data[0] & 1 ? "fuzz.gltf" : "fuzz.glb");
  return 0;
}
