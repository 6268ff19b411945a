#pragma once

#include <span>

namespace lemvaro {

// The bytes of the tile font (assets/fonts/LemvaroCapitals-Regular.ttf), built into the
// program: a TrueType font holding the capitals A..Z.
std::span<const unsigned char> capitalsFont();

} // namespace lemvaro
