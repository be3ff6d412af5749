// The catalogue reader on the three packaged documents: the first byte picks the document,
// the rest is its text; the category lists are built after the products.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/text/Collation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    engine::Log::SetEcho(false);
    engine::Collation::SetLocale("en");
    return true;
  }();
  (void)once;
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  scooter::ServerAPI api;
  switch (data[0] % 3) {
    case 0:
      api.CreateProducts(text);
      api.BuildCategoryLists();
      for (auto& p : api.allProducts) (void)api.GetProductFromCategoryIndex(p->id, p->category);
      break;
    case 1:
      api.CreateCategories(text);
      break;
    default:
      api.CreateBrands(text);
      break;
  }
  return 0;
}
