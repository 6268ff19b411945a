#pragma once

// One table of a player's actions for every front end: keys on several keyboard layouts and
// with the modifiers players hold, pointer presses with each button, a chord, a double click,
// a finger and a pen, and what the game must make of each. Each front end's test turns a row
// into the events its own platform reports (Qt's key and mouse events, the Windows messages
// of the window procedure, the browser's keyboard and pointer events) and hands them to the
// front end's own translation; the game's answer is the same for all three, so a front end
// that disagrees fails the same row.

#include "keyboards.h"
#include "middle.h"
#include "pointer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace lemvaro {

inline std::ostream &operator<<(std::ostream &out, const Middle::Played &played) {
    if (played.what == Middle::Played::What::Start)
        return out << "start";
    return out << "press " << played.cell;
}

} // namespace lemvaro

namespace lemvaro::conformance {

// The modifier keys a player holds. Each platform reports them its own way: AltGr is Ctrl+Alt
// on Windows, and a Mac's Option is Alt.
enum Held : unsigned {
    kShift = 1u << 0,
    kCtrl = 1u << 1,
    kAlt = 1u << 2,
    kAltGr = 1u << 3,
    kCmd = 1u << 4, // Command on a Mac, the Windows key elsewhere
};

// The physical keys of the table: a letter key by the letter a US keyboard has there ('A' to
// 'Z'), and these.
inline constexpr char kSpace = ' ', kReturn = '\r', kTab = '\t';

enum class Effect {
    Nothing,
    Press, // the tile of `letter` is pressed
    Start, // a game starts
};

// One key-down, followed by its key-up (a held key's repeat has no key-up of its own before
// it, and the test sends it alone).
struct KeyAction {
    const char *what;
    Keyboard keyboard;
    char key;
    unsigned held;  // Held bits
    char32_t typed; // what the platform reports the key types with `held`; 0: its first level
    bool repeat;    // an auto-repeat of the key held down
    bool composing; // the key is part of an input method's composition
    Effect effect;
    char letter;  // for Effect::Press
    bool leftOut; // the platform's own handling of the key-down is left out
};

using enum Keyboard;
using enum Effect;

inline constexpr KeyAction kKeyActions[] = {
    // Letters by what the layout's key types, or on a non-Latin layout by its place.
    {"T", Us, 'T', 0, 0, false, false, Press, 'T', true},
    {"Shift+T", Us, 'T', kShift, U'T', false, false, Press, 'T', true},
    {"a held T presses on every repeat", Us, 'T', 0, 0, true, false, Press, 'T', true},
    {"QWERTZ's Z at Y's place", De, 'Y', 0, 0, false, false, Press, 'Z', true},
    {"AZERTY's A at Q's place", Fr, 'Q', 0, 0, false, false, Press, 'A', true},
    {"AZERTY's comma at M's place", Fr, 'M', 0, 0, false, false, Nothing, 0, false},
    {"Dvorak's T at K's place", Dvorak, 'K', 0, 0, false, false, Press, 'T', true},
    {"Dvorak's ; at Z's place", Dvorak, 'Z', 0, 0, false, false, Nothing, 0, false},
    {"Russian я at Z's place", Ru, 'Z', 0, 0, false, false, Press, 'Z', true},
    {"Greek ; at Q's place", Gr, 'Q', 0, 0, false, false, Press, 'Q', true},
    {"Greek ω at V's place", Gr, 'V', kShift, U'Ω', false, false, Press, 'V', true},
    // The letter a key gives with no modifier, whatever a modifier makes of it.
    {"AltGr+T: ŧ", De, 'T', kAltGr, U'ŧ', false, false, Press, 'T', true},
    {"AltGr+Q: @", De, 'Q', kAltGr, U'@', false, false, Press, 'Q', true},
    {"AltGr on QWERTZ's Z: ←", De, 'Y', kAltGr, U'←', false, false, Press, 'Z', true},
    {"AltGr+E on AZERTY: €", Fr, 'E', kAltGr, U'€', false, false, Press, 'E', true},
    {"Option+R: ®", Us, 'R', kAlt, U'®', false, false, Press, 'R', true},
    {"Ctrl+Alt+T", Us, 'T', kCtrl | kAlt, 0, false, false, Press, 'T', true},
    {"Alt+T", Us, 'T', kAlt, 0, false, false, Press, 'T', true},
    {"Alt+я", Ru, 'Z', kAlt, 0, false, false, Press, 'Z', true},
    // Shortcuts keep their platform's meaning (a browser's reload, a closed tab) and press too.
    {"Ctrl+R", Us, 'R', kCtrl, 0, false, false, Press, 'R', false},
    {"Cmd+W", Us, 'W', kCmd, 0, false, false, Press, 'W', false},
    // Space and Return start once per press; no button clicks on them.
    {"Space", Us, kSpace, 0, 0, false, false, Start, 0, true},
    {"Return", Ru, kReturn, 0, 0, false, false, Start, 0, true},
    {"Shift+Return", Us, kReturn, kShift, 0, false, false, Start, 0, true},
    {"a held Return's repeat", Us, kReturn, 0, 0, true, false, Nothing, 0, true},
    {"a held Space's repeat", Us, kSpace, 0, 0, true, false, Nothing, 0, true},
    {"Ctrl+Return", Us, kReturn, kCtrl, 0, false, false, Nothing, 0, true},
    {"Alt+Space: the window's menu, no game", Us, kSpace, kAlt, 0, false, false, Nothing, 0, true},
    {"AltGr+Space", De, kSpace, kAltGr, U' ', false, false, Nothing, 0, true},
    // "start" keeps the keyboard.
    {"Tab", Us, kTab, 0, 0, false, false, Nothing, 0, true},
    {"Shift+Tab", Us, kTab, kShift, 0, false, false, Nothing, 0, true},
    // An input method's composition keeps its keys.
    {"a key of a composition", Us, 'A', 0, 0, false, true, Nothing, 0, false},
    {"Space in a composition", Us, kSpace, 0, 0, false, true, Nothing, 0, false},
};

// A pointer's step on a tile: a button goes down or up (a finger, a pen: touches, lifts).
// DoubleDown is the second press of a double click, which a platform may report as a double
// click instead of a press.
enum class Step { Down, DoubleDown, Up };

struct PointerStep {
    Step step;
    pointer::Button button;
};

struct PointerAction {
    const char *what;
    std::array<PointerStep, 4> steps;
    int stepCount;
    int presses; // of the tile
};

using enum Step;
using pointer::Button;

inline constexpr PointerAction kPointerActions[] = {
    {"left button", {{{Down, Button::Left}, {Up, Button::Left}}}, 2, 1},
    {"middle button", {{{Down, Button::Middle}, {Up, Button::Middle}}}, 2, 1},
    {"right button", {{{Down, Button::Right}, {Up, Button::Right}}}, 2, 1},
    {"back button", {{{Down, Button::Back}, {Up, Button::Back}}}, 2, 1},
    {"forward button", {{{Down, Button::Forward}, {Up, Button::Forward}}}, 2, 1},
    {"a chord: right pressed while left is held",
     {{{Down, Button::Left}, {Down, Button::Right}, {Up, Button::Right}, {Up, Button::Left}}},
     4,
     2},
    {"a double click",
     {{{Down, Button::Left}, {Up, Button::Left}, {DoubleDown, Button::Left}, {Up, Button::Left}}},
     4,
     2},
    {"a finger", {{{Down, Button::Touch}, {Up, Button::Touch}}}, 2, 1},
    {"a pen", {{{Down, Button::Pen}, {Up, Button::Pen}}}, 2, 1},
};

// When an action comes: on the window as it opens (before any game), or just after a start,
// the shuffle done (a start shuffles within its handler: no input comes in between).
enum class When { Opened, Started };
inline constexpr When kWhens[] = {When::Opened, When::Started};

// The tile the pointer actions press: Z, beside the slab on the board as it opens.
inline constexpr int kPointerTile = 25;

// Notes what the game is told.
struct Recorder final : Middle::PlayedListener {
    std::vector<Middle::Played> plays;
    void played(const Middle::Played &played) override { plays.push_back(played); }
};

// The physical key's place among the 26 US letter keys, or -1 for Space, Return and Tab.
constexpr int usLetterIndex(char key) {
    return key >= 'A' && key <= 'Z' ? key - 'A' : -1;
}

// What the key types at its first level on its keyboard.
constexpr char32_t firstLevel(const KeyAction &action) {
    const int i = usLetterIndex(action.key);
    return i >= 0 ? keyboardOf(action.keyboard).onUsLetters[i] : static_cast<char32_t>(action.key);
}

// What the platform reports the key types: `typed`, else the first level (a letter's capital
// with Shift).
constexpr char32_t reported(const KeyAction &action) {
    if (action.typed)
        return action.typed;
    const char32_t c = firstLevel(action);
    return (action.held & kShift) && c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}

// What the game is to be told of a key action on the board `cells`.
inline std::vector<Middle::Played> expectedPlays(const KeyAction &action, const Cells &cells) {
    using What = Middle::Played::What;
    switch (action.effect) {
    case Effect::Press: {
        const auto at = std::find(cells.begin(), cells.end(), action.letter - 'A');
        return {{What::Press, static_cast<int>(at - cells.begin())}};
    }
    case Effect::Start:
        return {{What::Start, -1}};
    case Effect::Nothing:
        break;
    }
    return {};
}

inline std::vector<Middle::Played> expectedPlays(const PointerAction &action) {
    return std::vector<Middle::Played>(static_cast<std::size_t>(action.presses),
                                       {Middle::Played::What::Press, kPointerTile});
}

// A row's name with the moment it came, for a failure's message.
inline std::string nameOf(const char *what, When when) {
    return std::string(what) +
           (when == When::Opened ? ", on the window as it opens" : ", after a start");
}

} // namespace lemvaro::conformance
