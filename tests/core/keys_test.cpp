// What a key does, for every layout the game is played on.
#include "keyboards.h"
#include "keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace lemvaro::keys {
namespace {

using conformance::Keyboard;
using conformance::keyboardOf;

// The letter each of the 26 keys a US keyboard has A..Z on presses on a layout ('.' for none);
// once with the layout known and once without (a browser without a layout map).
struct LayoutCase {
    Keyboard keyboard;
    const char *known;
    const char *unknown;
};

const LayoutCase kLayouts[] = {
    {Keyboard::Us, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {Keyboard::Fr, "QBCDEFGHIJKL.NOPARSTUVZXYW", "QBCDEFGHIJKL.NOPARSTUVZXYW"},
    {Keyboard::De, "ABCDEFGHIJKLMNOPQRSTUVWXZY", "ABCDEFGHIJKLMNOPQRSTUVWXZY"},
    {Keyboard::Dvorak, "AXJE.UIDCHTNMBRL.POYGK.QF.", "AXJE.UIDCHTNMBRL.POYGK.QF."},
    {Keyboard::Ru, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    // Greek types ';' on the US Q key: only a known layout makes it Q.
    {Keyboard::Gr, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP.RSTUVWXYZ"},
};

// Each layout's 26 characters go through decide twice, first with the layout it is classified as,
// then as Layout::Unknown, and each pass is spelled out as one letter or '.' per US key.
TEST(KeysTest, EachLayoutPressesItsOwnLettersOrTheUsOnes) {
    for (const LayoutCase &c : kLayouts) {
        const auto &keyboard = keyboardOf(c.keyboard);
        const std::u32string onUsLetters = keyboard.onUsLetters;
        const std::string name = std::string(keyboard.name) + keyboard.variant;
        // The check must come before the copy, since a longer string would overrun the 26-element
        // array.
        ASSERT_EQ(onUsLetters.size(), 26u) << name;
        std::array<char32_t, 26> chars{};
        std::copy(onUsLetters.begin(), onUsLetters.end(), chars.begin());
        // layoutOf must classify the characters the same way the keyboard's own latin flag does.
        const Layout expected = keyboard.latin ? Layout::Latin : Layout::Other;
        EXPECT_EQ(layoutOf(chars), expected) << name;
        for (const Layout layout : {expected, Layout::Unknown}) {
            std::string got;
            for (int i = 0; i < 26; ++i) {
                KeyEvent key;
                key.character = chars[i];
                // The key's place comes from the scan code of the i-th US letter key, so each
                // event carries both what the key types and where it sits.
                key.usLetter = usLetterOfScanCode(kUsLetterScanCodes[i]);
                key.layout = layout;
                const Decision d = decide(key);
                // Any other action, such as Start or None, shows as '.', the same as no letter.
                got += d.action == Decision::Action::PressLetter ? d.letter : '.';
            }
            // For example, Greek's Q key types ';': with the layout known it presses Q by place,
            // but unknown it presses nothing.
            EXPECT_EQ(got, layout == Layout::Unknown ? c.unknown : c.known) << name;
        }
    }
}

// The key at US ';' has no US letter, so only its character decides: a Latin letter presses its
// capital, while Cyrillic, a digit or an accented letter presses nothing.
TEST(KeysTest, KeysOffTheUsLetterRowsPressOnlyByWhatTheyType) {
    constexpr unsigned kSemicolonKey = 0x27; // US ';', Dvorak's S, AZERTY's M, Russian ж
    struct Case {
        char32_t character;
        Layout layout;
        int letter;
    } cases[] = {
        {U's', Layout::Latin, 'S'},       {U'm', Layout::Latin, 'M'},
        {U'ж', Layout::Other, kNoLetter}, {U'ж', Layout::Unknown, kNoLetter},
        {U'2', Layout::Latin, kNoLetter}, {U'é', Layout::Latin, kNoLetter},
    };
    for (const Case &c : cases) {
        // The fields fill in order: character, US letter, layout, modifiers, repeat.
        KeyEvent key{c.character, usLetterOfScanCode(kSemicolonKey), c.layout, 0, false};
        EXPECT_EQ(letterOf(key), c.letter) << static_cast<unsigned>(c.character);
    }
}

// consumed is false where the platform keeps the key, as for Ctrl or Cmd with a letter, Ctrl+Tab,
// digits and function keys.
TEST(KeysTest, ModifiersAndRepeats) {
    using A = Decision::Action;
    const KeyEvent q{U'q', 'Q', Layout::Latin, 0, false};
    const KeyEvent space{U' ', kNoLetter, Layout::Latin, 0, false};
    const KeyEvent enter{kReturn, kNoLetter, Layout::Latin, 0, false};
    const KeyEvent tab{kTab, kNoLetter, Layout::Latin, 0, false};
    const KeyEvent digit{U'1', kNoLetter, Layout::Latin, 0, false};
    const KeyEvent function{0, kNoLetter, Layout::Latin, 0, false}; // F5, an arrow, Shift alone
    struct Case {
        const char *what;
        KeyEvent key;
        unsigned modifiers;
        bool repeat;
        A action;
        bool consumed;
    } cases[] = {
        {"letter", q, 0, false, A::PressLetter, true},
        {"held letter", q, 0, true, A::PressLetter, true},
        {"Shift+letter", q, kShift, false, A::PressLetter, true},
        {"Alt+letter: no menu", q, kAlt, false, A::PressLetter, true},
        {"Ctrl+letter keeps its shortcut", q, kControl, false, A::PressLetter, false},
        {"Cmd+letter keeps its shortcut", q, kMeta, true, A::PressLetter, false},
        {"Space", space, 0, false, A::Start, true},
        {"held Space", space, 0, true, A::None, true},
        {"Return", enter, 0, false, A::Start, true},
        {"Shift+Return", enter, kShift, false, A::Start, true},
        {"held Return", enter, 0, true, A::None, true},
        {"Ctrl+Return", enter, kControl, false, A::None, true},
        {"Alt+Space: the window menu, never the button", space, kAlt, false, A::None, true},
        {"AltGr+Space", space, kAltGraph, false, A::None, true},
        {"Ctrl+Alt (AltGr on Windows)+letter: no shortcut", q, kControl | kAlt, false,
         A::PressLetter, true},
        {"Tab", tab, 0, false, A::None, true},
        {"Ctrl+Tab", tab, kControl, false, A::None, false},
        {"digit", digit, 0, false, A::None, false},
        {"function key", function, 0, false, A::None, false},
    };
    for (const Case &c : cases) {
        KeyEvent key = c.key;
        // The case's modifiers and repeat overwrite the base event's, so one event such as q
        // serves every combination.
        key.modifiers = c.modifiers;
        key.repeat = c.repeat;
        const Decision d = decide(key);
        EXPECT_EQ(d.action, c.action) << c.what;
        EXPECT_EQ(d.consumed, c.consumed) << c.what;
        // Only a letter press carries a letter, and q gives 'Q' both by its character and by its
        // place.
        if (c.action == A::PressLetter) {
            EXPECT_EQ(d.letter, 'Q') << c.what;
        }
    }
}

// A key name counts only if it is a single character, decoded from UTF-8, or Enter or Tab. Two
// characters, a cut-short sequence or an invalid byte give 0, while a complete four-byte sequence
// decodes.
TEST(KeysTest, BrowserKeyNamesAndCodes) {
    struct Case {
        const char *key;
        char32_t character;
    } names[] = {
        {"a", U'a'},     {"Q", U'Q'},      {"я", U'я'},        {"ζ", U'ζ'},
        {" ", U' '},     {";", U';'},      {"Enter", kReturn}, {"Tab", kTab},
        {"Shift", 0},    {"ArrowLeft", 0}, {"Dead", 0},        {"", 0},
        {"ab", 0},       {"\xC3", 0},      {"\xFF", 0},        {"\xF0\x9F\x98\x80", U'\U0001F600'},
        {"\xE2\x82", 0},
    };
    for (const Case &c : names)
        EXPECT_EQ(characterOfKeyName(c.key), c.character) << c.key;
    // Only "Key" followed by exactly one capital letter names a US letter; "Keya", "Key" and
    // "KeyAB" give none.
    struct Code {
        const char *code;
        int letter;
    } codes[] = {{"KeyA", 'A'},         {"KeyZ", 'Z'},      {"Semicolon", kNoLetter},
                 {"Keya", kNoLetter},   {"Key", kNoLetter}, {"KeyAB", kNoLetter},
                 {"Digit1", kNoLetter}, {"", kNoLetter}};
    for (const Code &c : codes)
        EXPECT_EQ(usLetterOfCode(c.code), c.letter) << c.code;
}

// A keycode less 8 is the scan code: for example, 24 becomes 0x10, the Q key, and 38 becomes 0x1E,
// the A key.
TEST(KeysTest, X11KeycodesAreScanCodesPlusEight) {
    // The X11 keycodes of a PC keyboard's letter keys.
    const std::pair<char, unsigned> keycodes[] = {{'Q', 24}, {'A', 38}, {'Z', 52}, {'M', 58}};
    for (const auto &[letter, keycode] : keycodes)
        EXPECT_EQ(usLetterOfX11Keycode(keycode), letter);
    // 0 and 7 fall below the offset of 8, and 47 is scan code 0x27, the ';' key tested above. The
    // others are keys off the letter rows, and the largest unsigned value must give no letter
    // either.
    for (unsigned keycode : {0u, 7u, 9u, 36u, 47u, 65u, 108u, 0xFFFFFFFFu})
        EXPECT_EQ(usLetterOfX11Keycode(keycode), kNoLetter) << keycode;
}

} // namespace
} // namespace lemvaro::keys
