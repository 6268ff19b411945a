// Which letter a key stands for, from its keycode and its layout's symbols (no toolkit).
#include "letterkeys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace lemvaro::keys {
namespace {

// The US letters by physical key, as the evdev keycodes of a PC keyboard place them.
TEST(LetterKeysTest, UsKeycodesGiveTheirLetters) {
    const std::map<char, std::uint32_t> us = {
        {'Q', 24}, {'W', 25}, {'E', 26}, {'R', 27}, {'T', 28}, {'Y', 29}, {'U', 30},
        {'I', 31}, {'O', 32}, {'P', 33}, {'A', 38}, {'S', 39}, {'D', 40}, {'F', 41},
        {'G', 42}, {'H', 43}, {'J', 44}, {'K', 45}, {'L', 46}, {'Z', 52}, {'X', 53},
        {'C', 54}, {'V', 55}, {'B', 56}, {'N', 57}, {'M', 58}};
    ASSERT_EQ(us.size(), 26u);
    for (const auto &[letter, keycode] : us)
        EXPECT_EQ(usLetterOfKeycode(keycode), letter) << keycode;
    // Digits, punctuation, Space, Return, the modifiers and keycodes no key has.
    for (std::uint32_t keycode : {0u,  9u,  10u, 19u, 23u, 34u, 36u,  37u,  47u,  50u,
                                  51u, 59u, 61u, 64u, 65u, 66u, 108u, 255u, 256u, 0xFFFFFFFFu})
        EXPECT_EQ(usLetterOfKeycode(keycode), kNoLetter) << keycode;
    static_assert(usLetterOfKeycode(38) == 'A' && usLetterOfKeycode(52) == 'Z');
}

TEST(LetterKeysTest, OnlyLatinLetterKeysymsAreLetters) {
    struct Case {
        std::uint32_t keysym;
        int letter;
    } cases[] = {
        {0x61, 'A'}, {0x7a, 'Z'}, {0x41, 'A'}, {0x5a, 'Z'},    {0x6d, 'M'},
        {0x40, 0},   {0x5b, 0},   {0x60, 0},   {0x7b, 0},      {0x30, 0}, // @ [ ` { 0
        {0xe9, 0},                                                        // eacute
        {0x6c6, 0},  {0x6e6, 0},                                          // Cyrillic
        {0x7f1, 0},  {0x7d1, 0},                                          // Greek
        {0xfe03, 0}, {0xffe5, 0}, {0xff0d, 0}, {0x1000061, 0}, {0, 0},    // AltGr, Caps
    };
    for (const Case &c : cases)
        EXPECT_EQ(letterOfKeysym(c.keysym), c.letter) << std::hex << c.keysym;
}

// A layout as the unshifted symbols of the 26 US letter keys, in the order of
// kUsLetterKeycodes (A B C ... Z), for the keys' layout test.
struct Layout {
    const char *name;
    std::array<std::uint32_t, 26> base;
};

constexpr std::uint32_t sym(char c) {
    return static_cast<unsigned char>(c);
}

// us, fr, de, us(dvorak), ru, gr: what sits on the keys a US keyboard has A..Z on.
const Layout kLayouts[] = {
    {"us",
     {sym('a'), sym('b'), sym('c'), sym('d'), sym('e'), sym('f'), sym('g'), sym('h'), sym('i'),
      sym('j'), sym('k'), sym('l'), sym('m'), sym('n'), sym('o'), sym('p'), sym('q'), sym('r'),
      sym('s'), sym('t'), sym('u'), sym('v'), sym('w'), sym('x'), sym('y'), sym('z')}},
    {"fr",
     {sym('q'), sym('b'), sym('c'), sym('d'), sym('e'), sym('f'), sym('g'), sym('h'), sym('i'),
      sym('j'), sym('k'), sym('l'), sym(','), sym('n'), sym('o'), sym('p'), sym('a'), sym('r'),
      sym('s'), sym('t'), sym('u'), sym('v'), sym('z'), sym('x'), sym('y'), sym('w')}},
    {"de",
     {sym('a'), sym('b'), sym('c'), sym('d'), sym('e'), sym('f'), sym('g'), sym('h'), sym('i'),
      sym('j'), sym('k'), sym('l'), sym('m'), sym('n'), sym('o'), sym('p'), sym('q'), sym('r'),
      sym('s'), sym('t'), sym('u'), sym('v'), sym('w'), sym('x'), sym('z'), sym('y')}},
    {"dvorak",
     {sym('a'), sym('x'), sym('j'), sym('e'), sym('.'), sym('u'), sym('i'), sym('d'),  sym('c'),
      sym('h'), sym('t'), sym('n'), sym('m'), sym('b'), sym('r'), sym('l'), sym('\''), sym('p'),
      sym('o'), sym('y'), sym('g'), sym('k'), sym(','), sym('q'), sym('f'), sym(';')}},
    {"ru",
     {0x6c6, 0x6c9, 0x6d3, 0x6d7, 0x6d5, 0x6c1, 0x6d0, 0x6d2, 0x6db, 0x6cf, 0x6cc, 0x6c4, 0x6d8,
      0x6d4, 0x6dd, 0x6da, 0x6ca, 0x6cb, 0x6d9, 0x6c5, 0x6c7, 0x6cd, 0x6c3, 0x6de, 0x6ce, 0x6d1}},
    {"gr", {0x7e1, 0x7e2, 0x7f8, 0x7e4, 0x7e5, 0x7f6, 0x7e3, 0x7e7,    0x7e9,
            0x7ee, 0x7ea, 0x7eb, 0x7ec, 0x7ed, 0x7ef, 0x7f0, sym(';'), 0x7f1,
            0x7f2, 0x7f4, 0x7e8, 0x7f9, 0x7f3, 0x7f7, 0x7f5, 0x7e6}},
};

// The letter each layout gives on the US letter keys, A..Z order of kUsLetterKeycodes;
// '.' where the key gives no letter.
const std::map<std::string, std::string> kExpected = {
    {"us", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, {"fr", "QBCDEFGHIJKL.NOPARSTUVZXYW"},
    {"de", "ABCDEFGHIJKLMNOPQRSTUVWXZY"}, {"dvorak", "AXJE.UIDCHTNMBRL.POYGK.QF."},
    {"ru", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, {"gr", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
};

TEST(LetterKeysTest, EachLayoutGivesItsLettersOrTheUsOnes) {
    for (const Layout &layout : kLayouts) {
        const auto baseOf = [&layout](std::uint32_t keycode) -> std::uint32_t {
            for (std::size_t i = 0; i < kUsLetterKeycodes.size(); ++i) {
                if (kUsLetterKeycodes[i] == keycode)
                    return layout.base[i];
            }
            return 0;
        };
        const bool latin = isLatinLayout(baseOf);
        std::string got;
        for (std::size_t i = 0; i < kUsLetterKeycodes.size(); ++i) {
            const int letter = letterOfKey(layout.base[i], kUsLetterKeycodes[i], latin);
            got += letter == kNoLetter ? '.' : static_cast<char>(letter);
        }
        EXPECT_EQ(got, kExpected.at(layout.name)) << layout.name;
    }
}

TEST(LetterKeysTest, KeysOffTheLetterRowsGiveLettersOnlyByTheirSymbol) {
    // Dvorak's S sits where a US keyboard has ';'.
    EXPECT_EQ(letterOfKey(sym('s'), 47, true), 'S');
    // AZERTY's M too; a non-Latin layout's key there is no letter.
    EXPECT_EQ(letterOfKey(sym('m'), 47, true), 'M');
    EXPECT_EQ(letterOfKey(0x6c6 + 0x10, 47, false), kNoLetter);
    // Digits, Space and AltGr are no letters on any layout.
    for (bool latin : {true, false}) {
        EXPECT_EQ(letterOfKey(sym('2'), 11, latin), kNoLetter);
        EXPECT_EQ(letterOfKey(sym(' '), 65, latin), kNoLetter);
        EXPECT_EQ(letterOfKey(0xfe03, 108, latin), kNoLetter);
    }
}

} // namespace
} // namespace lemvaro::keys
