// localization-gen: writes the "json/localization" resource from the readable table.
//   localization-gen --source content/localization/localization.txt
//                    --out content/json/localization.json [--check]
// With --check nothing is written; the exit status says whether --out is up to date.
#include <cstdio>
#include <string>

#include "content/tools/GeneratorArguments.h"
#include "content/tools/LocalizationTable.h"
#include "engine/device/Files.h"

// Exit status 2 is for arguments that do not parse; 1 covers an unreadable or faulty table, a
// stale file under --check and a failed write.
int main(int argc, char** argv) {
  auto args = scooter::content::GeneratorArguments::Parse(
      argc, argv, "localization-gen --source FILE --out FILE [--check]");
  if (!args) return 2;
  const std::string& source = args->source;
  const std::string& out = args->out;
  const bool check = args->check;
  auto text = engine::Files::ReadAllBytes(source);
  if (!text) {
    std::fprintf(stderr, "%s cannot be read\n", source.c_str());
    return 1;
  }
  std::vector<std::string> errors;
  auto table = scooter::content::LocalizationTable::Parse(*text, source, &errors);
  // Errors go out one per line, and the return comes before any output is made, so a faulty table
  // leaves the existing JSON as it was.
  if (!table) {
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
  }
  // Checking and writing share this one string, so --check passes exactly when writing would leave
  // the file's bytes unchanged. A file that cannot be read counts as stale.
  std::string json = table->ToJson();
  if (check) {
    auto current = engine::Files::ReadAllBytes(out);
    if (!current || *current != json) {
      std::fprintf(stderr, "%s is not what %s gives; run localization-gen\n", out.c_str(),
                   source.c_str());
      return 1;
    }
    return 0;
  }
  if (!engine::Files::WriteAllBytes(out, json)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("localization-gen: %zu words in %zu languages\n", table->words.size(),
              table->locales.size());
  return 0;
}
