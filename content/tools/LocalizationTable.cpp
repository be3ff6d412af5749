/*
 * Reads a hand-written table of translations and writes it as JSON. Parse takes the first row as
 * the header that fixes the languages, then turns each later row into a word with one text per
 * language. Problems are collected while reading goes on, so one run can report several, and any
 * of them makes the result null. ToJson relies on texts and locales having equal length.
 */
#include "content/tools/LocalizationTable.h"

#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <set>

#include "content/tools/TableText.h"

namespace scooter::content {
namespace {
// "\n" in a cell stands for a line break (a row is one line of the file).
std::string Unescape(std::string text) {
  for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
    text.replace(at, 2, "\n");
  return text;
}
}  // namespace

std::optional<LocalizationTable> LocalizationTable::Parse(const std::string& text,
                                                          const std::string& file,
                                                          std::vector<std::string>* errors) {
  LocalizationTable table;
  bool ok = true;
  bool header = false;
  std::set<std::string> keys;
  // Clears ok even when the caller passes no error list, so the table is still refused.
  auto report = [&](int line, const std::string& what) {
    ok = false;
    if (errors) errors->push_back(file + ":" + std::to_string(line) + ": " + what);
  };
  int lines = ForEachRow(text, [&](int line, const std::vector<std::string>& cells) {
    if (!header) {
      header = true;
      if (cells.size() < 2 || cells[0] != "key") {
        report(line, "the first line names the columns: key | 10 | 14 ...");
        return;
      }
      for (size_t i = 1; i < cells.size(); ++i) {
        int code = 0;
        auto [p, ec] = std::from_chars(cells[i].data(), cells[i].data() + cells[i].size(), code);
        // The whole cell has to be a number: for "10a" from_chars succeeds but stops at the "a",
        // so p is not the end.
        if (ec != std::errc() || p != cells[i].data() + cells[i].size()) {
          report(line, "\"" + cells[i] + "\" is not a language code");
        }
        // Added even after a bad code, to keep the column count right for the rows below; the
        // table is dropped in the end anyway.
        table.locales.push_back(code);
      }
      return;
    }
    if (cells.size() > table.locales.size() + 1) {
      report(line, "more texts than languages");
      return;
    }
    if (cells[0].empty()) {
      report(line, "a word key is missing");
      return;
    }
    if (!keys.insert(cells[0]).second) {
      report(line, "the key \"" + cells[0] + "\" is used twice");
      return;
    }
    Word w{cells[0], {}};
    for (size_t i = 0; i < table.locales.size(); ++i) {
      // Cell 0 is the key, hence i + 1. Short rows are padded: "save | Save" under two languages
      // gives "Save" and an empty text.
      w.texts.push_back(i + 1 < cells.size() ? Unescape(cells[i + 1]) : "");
    }
    table.words.push_back(std::move(w));
  });
  if (!header) report(lines, "no header line");
  if (!ok) return std::nullopt;
  return table;
}

std::string LocalizationTable::ToJson() const {
  using Json = nlohmann::ordered_json;
  // The ordered JSON type keeps insertion order, so the order of these assignments is the order in
  // the output.
  Json doc;
  doc["locales"] = locales;
  Json list = Json::array();
  for (const Word& w : words) {
    Json translations = Json::array();
    for (size_t i = 0; i < locales.size(); ++i) {
      translations.push_back({{"language", locales[i]}, {"translation", w.texts[i]}});
    }
    list.push_back({{"wordKey", w.key}, {"translations", translations}});
  }
  doc["translations"] = list;
  return doc.dump(2) + "\n";
}

}  // namespace scooter::content
