// The reference server's query strings: the "data" of the build-picture and cart addresses
// (Base64 of a JSON build), read as the two pages read it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "server/BuildPicture.h"
#include "server/CartPage.h"
#include "server/Catalogue.h"
#include "server/ConfiguratorServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace scooter::server;
  static std::unique_ptr<Catalogue> catalogue = [] {
    engine::Log::SetEcho(false);
    std::string error;
    auto c = Catalogue::Load(std::string(SOURCE_DIR) + "/server/testdata/catalogue", &error);
    if (!c) std::abort();
    return c;
  }();
  // No screens: a readable build ends at its missing pictures, after all of its reading.
  static BuildPicture pictures(*catalogue, std::filesystem::temp_directory_path() / "no-screens");
  static CartPage cart(*catalogue);
  std::string target = "/image.php?" + std::string(reinterpret_cast<const char*>(data), size);
  std::string value = ConfiguratorServer::DataParameter(target);
  (void)cart.Cart(value, "AUD");
  (void)pictures.Render(value);
  return 0;
}
