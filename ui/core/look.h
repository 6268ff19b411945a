#pragma once

// Which look the window takes, and its colours: the game's own, or a high-contrast one when
// the player's system asks for more contrast. Every front end reads its platform's setting,
// hands it here and paints what it is told. Plain C++, no toolkit.

#include "pictures.h"

#include <cstdint>
#include <optional>

namespace lemvaro::look {

// Colours are 0xFFRRGGBB (pictures.h's rgb()).

// The colours a system imposes on every program (Windows' High Contrast themes, a browser's
// forced colours): its window, text, button and selection colours.
struct SystemColours {
    std::uint32_t window, windowText, buttonFace, buttonText, highlight;
    bool operator==(const SystemColours &) const = default;
};

// What the player's system says about contrast.
struct Request {
    bool moreContrast = false;            // the player asked for more contrast
    std::optional<SystemColours> imposed; // the system paints programs in its own colours
    bool operator==(const Request &) const = default;
};

enum class Kind {
    Standard,     // the game's own colours
    HighContrast, // the game's high-contrast colours
    System,       // the system's colours
};

// Everything a front end paints. In the standard look the start button keeps the platform's
// own colours; in the others it takes `button` and `buttonText`.
struct Colours {
    Kind kind = Kind::Standard;
    std::uint32_t window = 0;  // the window behind the board and the labels
    std::uint32_t clock = 0;   // the clock's text
    std::uint32_t message = 0; // "Congratulations!"
    std::uint32_t credit = 0;  // the credit line
    std::uint32_t button = 0;  // the start button's face
    std::uint32_t buttonText = 0;
    TileColours tiles = kStandardTiles;
    bool operator==(const Colours &) const = default;
};

// The look a request calls for: imposed colours win over a wish for more contrast.
Colours decide(const Request &request);

// The game's own look.
Colours standard();

// WCAG's relative luminance of a colour (0..1) and the contrast ratio of two (1..21).
double luminance(std::uint32_t colour);
double contrast(std::uint32_t a, std::uint32_t b);

} // namespace lemvaro::look
