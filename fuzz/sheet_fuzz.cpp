// The complete-scooter sheet (tab-separated text exported by the retailer) as the parser
// splits it into rows and cells.
#include <cstddef>
#include <cstdint>
#include <string>

#include "assembly/CompleteScooter.h"
#include "tools/CompleteScooterParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (auto& row : scooter::CompleteScooterParser::SplitSheet(text)) {
    scooter::CompleteScooter scooter;
    (void)scooter.ReadSheetRow(row);
  }
  return 0;
}
