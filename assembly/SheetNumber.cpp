/*
 * Trims the cell, then accepts it only if std::from_chars reads it to the last character.
 */
#include "assembly/SheetNumber.h"

#include <cctype>
#include <charconv>

namespace scooter {

int SheetNumber(std::string_view cell) {
  auto blank = [](char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; };
  while (!cell.empty() && blank(cell.front())) cell.remove_prefix(1);
  while (!cell.empty() && blank(cell.back())) cell.remove_suffix(1);
  // std::from_chars takes a minus sign but rejects a plus, so "+12" must lose its sign first.
  if (!cell.empty() && cell.front() == '+') cell.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  if (ec != std::errc() || end != cell.data() + cell.size()) return 0;
  return value;
}

}  // namespace scooter
