// catalogue-gen: writes the catalogue documents from the readable source.
//   catalogue-gen --source content/catalogue/source --out content/json [--check]
// With --check nothing is written; the exit status says whether the documents in --out are
// exactly what the source gives.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "content/tools/CatalogueDocuments.h"
#include "content/tools/GeneratorArguments.h"
#include "content/tools/SourceCatalogue.h"
#include "engine/device/Files.h"

// Exit status is 2 when the arguments give nothing to work with, 1 when the source does not load,
// a document cannot be written or a checked one differs, and 0 otherwise.
int main(int argc, char** argv) {
  auto args = scooter::content::GeneratorArguments::Parse(
      argc, argv, "catalogue-gen --source DIR --out DIR [--check]");
  if (!args) return 2;
  const std::string& source = args->source;
  const std::string& out = args->out;
  const bool check = args->check;

  std::vector<std::string> errors;
  auto catalogue = scooter::content::SourceCatalogue::Load(source, &errors);
  if (!catalogue) {
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
  }
  // The four documents are made in memory before the loop starts, so a source that fails to load
  // has touched no file in the output folder.
  scooter::content::CatalogueDocuments docs(*catalogue);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"products_new.json", docs.Products()},
      {"categories_new.json", docs.Categories()},
      {"brands_new.json", docs.Brands()},
      {"completes_3.json", docs.Completes()}};

  int status = 0;
  // A failure sets the status but does not end the loop, so one run names each document that is
  // stale or could not be written.
  for (const auto& [name, text] : files) {
    std::string path = engine::Files::Combine(out, name);
    if (check) {
      // The comparison is byte for byte, so a difference in spacing alone counts as stale, and so
      // does a document that cannot be read.
      auto current = engine::Files::ReadAllBytes(path);
      if (!current || *current != text) {
        std::fprintf(stderr, "%s is not what the source gives; run catalogue-gen\n", path.c_str());
        status = 1;
      }
    } else if (!engine::Files::CreateDirectory(out) || !engine::Files::WriteAllBytes(path, text)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      status = 1;
    }
  }
  if (status == 0 && !check) {
    std::printf("catalogue-gen: %zu products, %zu categories, %zu brands\n",
                catalogue->products.size(), catalogue->categories.size(), catalogue->brands.size());
  }
  return status;
}
