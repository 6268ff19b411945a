#pragma once

// Which letter a key stands for, the way a desktop's virtual key codes for letters work: on a
// Latin layout the letter printed on the key, on any other layout the letter the same
// physical key bears on a US keyboard; modifiers never matter. Plain C++, no toolkit: the
// front end looks up the key's symbols, these rules pick the letter.
//
// Keys are X keycodes (the Linux evdev code + 8), as X11 and Wayland report them; symbols are
// X keysyms, as XKB gives them.

#include <array>
#include <cstdint>

namespace lemvaro::keys {

inline constexpr int kNoLetter = 0;

// 'A'..'Z' for the keysyms of the Latin letters a..z and A..Z, else kNoLetter.
constexpr int letterOfKeysym(std::uint32_t keysym) {
    if (keysym >= 0x61 && keysym <= 0x7a) // XK_a..XK_z
        return static_cast<int>(keysym - 0x61) + 'A';
    if (keysym >= 0x41 && keysym <= 0x5a) // XK_A..XK_Z
        return static_cast<int>(keysym);
    return kNoLetter;
}

// The X keycodes of the letter keys of a US keyboard, A to Z.
inline constexpr std::array<std::uint32_t, 26> kUsLetterKeycodes = {
    38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46, 58, // A B C D E F G H I J K L M
    57, 32, 33, 24, 27, 39, 28, 30, 55, 25, 53, 29, 52, // N O P Q R S T U V W X Y Z
};

// The letter a US keyboard prints on the key with this X keycode, or kNoLetter.
constexpr int usLetterOfKeycode(std::uint32_t keycode) {
    for (std::size_t i = 0; i < kUsLetterKeycodes.size(); ++i) {
        if (kUsLetterKeycodes[i] == keycode)
            return 'A' + static_cast<int>(i);
    }
    return kNoLetter;
}

// Whether a layout writes Latin letters: most of the keys that bear letters on a US keyboard
// bear Latin letters in it. `baseKeysymOf(keycode)` is the layout's unshifted symbol of a key.
// Dvorak and AZERTY move letters around but are Latin; Russian and Greek are not.
template <typename BaseKeysymOf> constexpr bool isLatinLayout(BaseKeysymOf baseKeysymOf) {
    int latin = 0;
    for (std::uint32_t keycode : kUsLetterKeycodes) {
        if (letterOfKeysym(baseKeysymOf(keycode)) != kNoLetter)
            ++latin;
    }
    return 2 * latin > static_cast<int>(kUsLetterKeycodes.size());
}

// The letter of a key: its unshifted symbol's when that is a Latin letter; on a non-Latin
// layout, the US letter of the same physical key; otherwise none (AZERTY's comma key stays a
// comma even though a US keyboard has M there).
constexpr int letterOfKey(std::uint32_t baseKeysym, std::uint32_t keycode, bool latinLayout) {
    if (const int letter = letterOfKeysym(baseKeysym); letter != kNoLetter)
        return letter;
    return latinLayout ? kNoLetter : usLetterOfKeycode(keycode);
}

} // namespace lemvaro::keys
