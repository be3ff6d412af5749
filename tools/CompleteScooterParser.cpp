/*
 * Fills two lists, complete scooters and product model bundles, and appends them to files as JSON.
 * Update polls for key pairs and runs the matching fill step, which replaces its list. The save
 * methods only read the lists, so a fill has to come first for a save to contain records.
 */
#include "tools/CompleteScooterParser.h"

#include "catalogue/ServerAPI.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/device/Files.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/RecordJson.h"
#include "engine/widgets/InputField.h"

namespace scooter {

using engine::Input;
using engine::KeyCode;
using engine::Log;

namespace {

// GetKeyDown is true only in the frame a key goes down, so both keys must go down in the same
// frame.
bool BothDown(KeyCode a, KeyCode b) { return Input::GetKeyDown(a) && Input::GetKeyDown(b); }

// A comma follows each record and the last one is removed. With no records the text ends in "[",
// nothing is removed, and the result is {"completes":[]} for that key.
template <class T>
bool AppendList(const std::string& file, const char* key, const std::vector<T>& records) {
  std::string text = std::string("{\"") + key + "\":[";
  for (const T& r : records) text += engine::RecordJson::Write(r) + ",";
  if (text.back() == ',') text.pop_back();
  text += "]}";
  if (!engine::Files::AppendAllText(file, text)) {
    Log::Error("Cannot write " + file);
    return false;
  }
  Log::Info("Written " + file);
  return true;
}

}  // namespace

void CompleteScooterParser::Fields(engine::FieldVisitor& v) {
  v("filename", filename);
  v("filename_out", filename_out);
  v("filename_out_for_parts", filename_out_for_parts);
  v("path", path);
}

void CompleteScooterParser::Update() {
  // Without this, a C and an S typed in one frame into a field would replace the list.
  if (engine::InputField::focused()) return;  // letters typed into a text field
  if (BothDown(KeyCode::C, KeyCode::S)) CompletesFromLibrary();
  if (BothDown(KeyCode::M, KeyCode::P)) CompletesFromSheet();
  if (BothDown(KeyCode::S, KeyCode::P)) CollectProducts();
}

// The list is emptied before the API is looked up, so without an API it ends empty instead of
// keeping old entries.
void CompleteScooterParser::CompletesFromLibrary() {
  completes.clear();
  ServerAPI* api = ServerAPI::Instance();
  if (!api) return;
  for (const auto& config : api->list_configs_library)
    if (config) completes.emplace_back(*config);
}

std::vector<std::vector<std::string>> CompleteScooterParser::SplitSheet(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    std::vector<std::string> cells;
    size_t start = 0;
    // The text after the last tab is a cell too, so "a\t" gives "a" and "", and a blank line gives
    // one empty cell.
    for (;;) {
      size_t tab = line.find('\t', start);
      cells.push_back(
          line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(std::move(cells));
    // "\r\n" counts as one line end; otherwise it would add an empty row after each line. At the
    // end of the text this moves one past the size, which ends the loop.
    pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return rows;
}

void CompleteScooterParser::CompletesFromSheet() {
  completes.clear();
  std::string file = path + filename;
  auto text = engine::Files::ReadAllBytes(file);
  if (!text) {
    Log::Error("File not found");
    return;
  }
  for (const auto& cells : SplitSheet(*text)) {
    CompleteScooter scooter;
    // Rows too short for the eight parts (headings, notes, blank lines) are not scooters.
    if (!scooter.ReadSheetRow(cells)) continue;
    // The id must be positive and the first six parts named; the remaining two may be without a
    // name.
    bool named = scooter.bcid > 0;
    for (size_t i = 0; i < 6 && named; ++i) named = !scooter.parts[i].name.empty();
    if (named) completes.push_back(std::move(scooter));
  }
}

void CompleteScooterParser::CollectProducts() {
  Log::Info("Process started!!!!!!!");
  parts.clear();
  ServerAPI* api = ServerAPI::Instance();
  if (!api) return;
  for (const auto& product : api->allProducts)
    if (product) parts.emplace_back(*product);
}

bool CompleteScooterParser::SaveToJSON() const {
  return AppendList(path + filename_out, "completes", completes);
}

bool CompleteScooterParser::SaveProductsToJSON() const {
  return AppendList(path + filename_out_for_parts, "products", parts);
}

}  // namespace scooter
