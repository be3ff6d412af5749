#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Strings.h"

namespace scooter::content {

// The readable source files: one record per line, cells separated by "|", blank lines and
// lines starting with "#" skipped.
// The pieces of `s` between separators, each trimmed (empty pieces stay).
inline std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t p = s.find(sep, start);
    out.emplace_back(
        engine::Strings::Trim(s.substr(start, p == std::string_view::npos ? s.npos : p - start)));
    if (p == std::string_view::npos) return out;
    start = p + 1;
  }
}

// Calls onRow(lineNumber, cells) for every record line; returns the number of lines read.
template <class F>
int ForEachRow(const std::string& text, F&& onRow) {
  int line = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    ++line;
    std::string row(engine::Strings::Trim(std::string_view(text).substr(pos, end - pos)));
    pos = end + 1;
    if (row.empty() || row[0] == '#') continue;
    onRow(line, Split(row, '|'));
  }
  return line;
}

}  // namespace scooter::content
