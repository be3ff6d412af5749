#pragma once

#include <string_view>

namespace scooter {

// A sheet cell read as a decimal integer: blanks around it and a sign are allowed; anything
// else, or a number out of range, reads as 0.
int SheetNumber(std::string_view cell);

}  // namespace scooter
