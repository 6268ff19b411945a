#pragma once

// The window's layout, the same for every front end: places and sizes in pixels at 96 dots
// per inch, (0, 0) at the client area's top left. Plain C++, no toolkit.

#include <cstdint>

namespace lemvaro::layout {

inline constexpr const char *kCaption = " Lemvaro 1.2"; // the leading blank is part of it

inline constexpr int kClientWidth = 324;
inline constexpr int kClientHeight = 298;

// Cell (row r, column c) stands at (kBoardLeft + kPitch * c, kBoardTop + kPitch * r).
inline constexpr int kBoardLeft = 36;
inline constexpr int kBoardTop = 30;
inline constexpr int kPitch = 36;       // tiles touch: the pitch is a picture's size
inline constexpr int kBoardColumns = 7; // cells in a row

struct Rect {
    int left, top, width, height;
};

// Where tile `cell` (0..27) stands.
constexpr Rect tileRect(int cell) {
    return {kBoardLeft + kPitch * (cell % kBoardColumns),
            kBoardTop + kPitch * (cell / kBoardColumns), kPitch, kPitch};
}

inline constexpr Rect kCommand1{112, 232, 97, 33}; // "start"
inline constexpr Rect kJikan{240, 240, 57, 25};    // the clock
inline constexpr Rect kLabel2{88, 192, 169, 25};   // "Congratulations!"
inline constexpr Rect kLabel1{152, 275, 153, 17};  // the credit line

inline constexpr const char *kStartText = "start";
inline constexpr const char *kClockZero = "00:00";
inline constexpr const char *kMessageText = "Congratulations!";
inline constexpr const char *kCreditText = "\xC2\xA9 2026 Lemvaro team"; // UTF-8

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t kBackground = 0xFFC080; // RGB(255,192,128)
inline constexpr std::uint32_t kMessageRed = 0xFF0000; // the clock and the message
inline constexpr std::uint32_t kCreditRed = 0xC00000;

// The text's face: the first of these that is installed. The Japanese proportional Gothic
// (by its Japanese name, in full-width letters, and its English one), the Gothic faces of
// later Windows, then the ones Debian's IPA and Noto fonts give Linux and Wine. UTF-8.
inline constexpr const char *kGothicFaces[] = {
    "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF",
    "MS PGothic",
    "Meiryo",
    "Yu Gothic",
    "MS UI Gothic",
    "IPAPGothic",
    "Noto Sans CJK JP"};

// Font sizes in points (at 96 dpi a point is 4/3 pixel) and the pixel sizes they make.
inline constexpr double kStartPoints = 21.75;   // 29 px, regular
inline constexpr double kClockPoints = 14.25;   // 19 px, bold
inline constexpr double kMessagePoints = 15.75; // 21 px, bold
inline constexpr double kCreditPoints = 9.75;   // 13 px, bold
constexpr int pixelsOf(double points) {
    return static_cast<int>(points * 4 / 3 + 0.5);
}

inline constexpr int kTickMilliseconds = 1000;

} // namespace lemvaro::layout
