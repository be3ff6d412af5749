#include "content/tools/LocalizationTable.h"

#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <set>

namespace scooter::content {
namespace {

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

std::vector<std::string> Cells(std::string_view row) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t p = row.find('|', start);
    out.push_back(Trim(row.substr(start, p == std::string_view::npos ? row.npos : p - start)));
    if (p == std::string_view::npos) return out;
    start = p + 1;
  }
}

}  // namespace

std::optional<LocalizationTable> LocalizationTable::Parse(const std::string& text,
                                                          const std::string& file,
                                                          std::vector<std::string>* errors) {
  LocalizationTable table;
  bool ok = true;
  bool header = false;
  std::set<std::string> keys;
  auto report = [&](int line, const std::string& what) {
    ok = false;
    if (errors) errors->push_back(file + ":" + std::to_string(line) + ": " + what);
  };
  int line = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    ++line;
    std::string row = Trim(std::string_view(text).substr(pos, end - pos));
    pos = end + 1;
    if (row.empty() || row[0] == '#') continue;
    auto cells = Cells(row);
    if (!header) {
      header = true;
      if (cells.size() < 2 || cells[0] != "key") {
        report(line, "the first line names the columns: key | 10 | 14 ...");
        continue;
      }
      for (size_t i = 1; i < cells.size(); ++i) {
        int code = 0;
        auto [p, ec] = std::from_chars(cells[i].data(), cells[i].data() + cells[i].size(), code);
        if (ec != std::errc() || p != cells[i].data() + cells[i].size()) {
          report(line, "\"" + cells[i] + "\" is not a language code");
        }
        table.locales.push_back(code);
      }
      continue;
    }
    if (cells.size() > table.locales.size() + 1) {
      report(line, "more texts than languages");
      continue;
    }
    if (cells[0].empty()) {
      report(line, "a word key is missing");
      continue;
    }
    if (!keys.insert(cells[0]).second) {
      report(line, "the key \"" + cells[0] + "\" is used twice");
      continue;
    }
    Word w{cells[0], {}};
    for (size_t i = 0; i < table.locales.size(); ++i) {
      w.texts.push_back(i + 1 < cells.size() ? cells[i + 1] : "");
    }
    table.words.push_back(std::move(w));
  }
  if (!header) report(line, "no header line");
  if (!ok) return std::nullopt;
  return table;
}

std::string LocalizationTable::ToJson() const {
  using Json = nlohmann::ordered_json;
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
