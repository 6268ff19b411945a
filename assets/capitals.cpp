#include "capitals.h"

namespace lemvaro {

namespace {
// Written by CMake from the font file when the build is configured.
#include "capitals_font.inc"
} // namespace

std::span<const unsigned char> capitalsFont() {
    return kCapitalsFont;
}

} // namespace lemvaro
