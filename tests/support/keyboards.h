#pragma once

// The keyboard layouts the tests play on, once for every suite: the table of a player's
// actions (tests/conformance), what a key means on each layout (tests/core) and the Windows
// key descriptions (tests/win32) read what each layout types from here.

#include <cstddef>

namespace lemvaro::conformance {

enum class Keyboard { Us, De, Fr, Dvorak, Ru, Gr };

struct KeyboardTable {
    Keyboard keyboard;
    const char *name;    // as setxkbmap names it
    const char *variant; // xkb's variant, "" for none
    // What the 26 keys a US keyboard has A..Z on type at their first level, in that order.
    const char32_t *onUsLetters;
    // Windows gives a Latin layout's letter keys the virtual key of their letter, and any
    // other layout's the US letter of their place.
    bool latin;
};

inline constexpr KeyboardTable kKeyboards[] = {
    {Keyboard::Us, "us", "", U"abcdefghijklmnopqrstuvwxyz", true},
    {Keyboard::De, "de", "", U"abcdefghijklmnopqrstuvwxzy", true},
    {Keyboard::Fr, "fr", "", U"qbcdefghijkl,noparstuvzxyw", true},
    {Keyboard::Dvorak, "us", "dvorak", U"axje.uidchtnmbrl'poygk,qf;", true},
    {Keyboard::Ru, "ru", "", U"фисвуапршолдьтщзйкыегмцчня", false},
    {Keyboard::Gr, "gr", "", U"αβψδεφγηιξκλμνοπ;ρστθωςχυζ", false},
};

constexpr const KeyboardTable &keyboardOf(Keyboard keyboard) {
    return kKeyboards[static_cast<std::size_t>(keyboard)];
}

} // namespace lemvaro::conformance
