#pragma once

// The window's layout, the same for every front end: places and sizes in pixels at 96 dots
// per inch, (0, 0) at the client area's top left. Plain C++, no toolkit.

#include "board.h"

#include <cstddef>
#include <cstdint>

namespace lemvaro::layout {

inline constexpr const char *kCaption = " Lemvaro 1.2"; // the leading blank is part of it

inline constexpr int kClientWidth = 324;
inline constexpr int kClientHeight = 298;

// Cell (row r, column c) stands at (kBoardLeft + kPitch * c, kBoardTop + kPitch * r).
inline constexpr int kBoardLeft = 36;
inline constexpr int kBoardTop = 30;
inline constexpr int kPitch = 36; // tiles touch: the pitch is a picture's size

struct Rect {
    int left, top, width, height;
};

// Where tile `cell` (0..27) stands.
constexpr Rect tileRect(int cell) {
    return {kBoardLeft + kPitch * columnOf(cell), kBoardTop + kPitch * rowOf(cell), kPitch, kPitch};
}

inline constexpr const char *kStartText = "start";
inline constexpr const char *kClockZero = "00:00";
inline constexpr const char *kMessageText = "Congratulations!";
inline constexpr const char *kCreditText = "\xC2\xA9 2026 Lemvaro team"; // UTF-8

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t kBackground = 0xFFC080; // RGB(255,192,128)
inline constexpr std::uint32_t kMessageRed = 0xFF0000; // the clock and the message
inline constexpr std::uint32_t kCreditRed = 0xC00000;

// A control of the window other than the tiles: the start button or a label. Labels show one
// line of left-aligned text on the window's colour and keep their size whatever their text.
struct Control {
    enum class Kind { Button, Label };
    const char *name; // as the window's definition calls it
    Kind kind;
    Rect place;
    const char *text;     // as the window opens (UTF-8)
    const char *fitText;  // the widest text it ever shows: its font is fitted to this
    std::uint32_t colour; // of a label's text; a button keeps the platform's own colours
    double points;        // font size in points (at 96 dpi a point is 4/3 pixel)
    bool bold;
    bool vertical; // asks for the vertical-writing "@" face first, whose digits stand upright
    bool visible;  // as the window opens
};

// Where each control stands in kControls: the front ends hold their controls by this index.
enum ControlIndex : std::size_t {
    kStartIndex,
    kClockIndex,
    kMessageIndex,
    kCreditIndex,
    kControlCount
};

// In the order the window's definition creates them. The clock is fitted to "59:59": 5 and 9
// are among the widest figures of a face whose figures differ in width.
inline constexpr Control kControls[kControlCount] = {
    {"start",
     Control::Kind::Button,
     {112, 232, 97, 33},
     kStartText,
     kStartText,
     0,
     21.75,
     false,
     false,
     true},
    {"clock",
     Control::Kind::Label,
     {240, 240, 57, 25},
     kClockZero,
     "59:59",
     kMessageRed,
     14.25,
     true,
     true,
     true},
    {"message",
     Control::Kind::Label,
     {88, 192, 169, 25},
     kMessageText,
     kMessageText,
     kMessageRed,
     15.75,
     true,
     false,
     false},
    {"credit",
     Control::Kind::Label,
     {152, 275, 153, 17},
     kCreditText,
     kCreditText,
     kCreditRed,
     9.75,
     true,
     false,
     true},
};
inline constexpr const Control &kStartButton = kControls[kStartIndex]; // "start"
inline constexpr const Control &kClock = kControls[kClockIndex];       // "mm:ss"
inline constexpr const Control &kMessage = kControls[kMessageIndex];   // "Congratulations!"
inline constexpr const Control &kCredit = kControls[kCreditIndex];     // the credit line

inline constexpr Rect kStartPlace = kStartButton.place;
inline constexpr Rect kClockPlace = kClock.place;
inline constexpr Rect kMessagePlace = kMessage.place;
inline constexpr Rect kCreditPlace = kCredit.place;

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
// The vertical-writing face of the proportional Gothic, asked for first by the clock.
inline constexpr const char *kVerticalGothicFace =
    "@\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";

// The pixel size of a font size in points, at 96 dpi: 21.75 pt is 29 px.
constexpr int pixelsOf(double points) {
    return static_cast<int>(points * 4 / 3 + 0.5);
}

inline constexpr int kTickMilliseconds = 1000;

} // namespace lemvaro::layout
