#pragma once

// What a key does in the game, decided once for every front end. A front end describes the key
// event as its platform reports it (KeyEvent); decide() says what happens. Plain C++, no toolkit.
//
// A letter key presses the tile of its letter, with any modifier held and on every auto-repeat:
// on a layout that writes Latin letters the letter the key types with no modifier (Dvorak's and
// AZERTY's own letters; a key that types no letter, such as AZERTY's comma, is no letter), on
// any other layout (Russian, Greek, ...) the letter a US keyboard has on the same key. What a
// modifier makes of the key (AltGr+T's "ŧ", Option+R's "®") makes no difference. Space and
// Return start a game once per press with no modifier but Shift, never on an auto-repeat; Alt+Space
// is the window menu's key and starts nothing. A key that an input method takes into a
// composition does nothing.

#include <array>
#include <cstdint>
#include <string_view>

namespace lemvaro::keys {

inline constexpr int kNoLetter = 0;

enum Modifier : unsigned {
    kShift = 1u << 0,
    kControl = 1u << 1,
    kAlt = 1u << 2,
    kMeta = 1u << 3,     // Command on a Mac, the Windows key elsewhere
    kAltGraph = 1u << 4, // AltGr, where the platform tells it from Alt (X11, Wayland, a browser)
};

// Whether the keyboard layout in use writes Latin letters; Unknown where the platform does not
// say (a browser without a layout map). Unknown treats a letter of another script as a key of a
// non-Latin layout, and any other symbol as no letter.
enum class Layout { Latin, Other, Unknown };

struct KeyEvent {
    // What the key types on the current layout with no modifier held (its first level); 0 for
    // none. Where the platform cannot tell, what it reports without the modifiers that choose
    // other characters, or the US character of the key's place.
    char32_t character = 0;
    int usLetter = kNoLetter; // 'A'..'Z': the letter at the key's place on a US keyboard
    Layout layout = Layout::Unknown;
    unsigned modifiers = 0; // Modifier bits
    bool repeat = false;    // an auto-repeat of a held key
    bool composing = false; // part of an input method's composition
};

struct Decision {
    enum class Action { None, PressLetter, Start };
    Action action = Action::None;
    char letter = kNoLetter; // 'A'..'Z' for PressLetter
    // The platform's own handling of the key is to be left out: a button's click on Space or
    // Return (the game decides when they start one), the focus moving on Tab, Alt's menu mode.
    // Letters with Ctrl or Meta keep the platform's shortcut (a browser's Ctrl+R, Cmd+W); Ctrl
    // with Alt is AltGr on Windows, no shortcut. A composition's keys are the input method's.
    bool consumed = false;
    // Alt+Space: the window's menu, where the system has one of its own (Windows), opens as
    // the system would open it; no control of the window acts on the key.
    bool windowMenu = false;
};

Decision decide(const KeyEvent &key);

// The letter of a key by the rule above, or kNoLetter.
int letterOf(const KeyEvent &key);

// 'A'..'Z' for the Latin letters a..z and A..Z, else kNoLetter.
constexpr int latinLetter(char32_t c) {
    if (c >= U'a' && c <= U'z')
        return static_cast<int>(c - U'a') + 'A';
    if (c >= U'A' && c <= U'Z')
        return static_cast<int>(c);
    return kNoLetter;
}

// A letter of a script other than Latin that keyboard layouts write: Greek, Cyrillic,
// Armenian, Hebrew, Arabic, Devanagari, Thai, Georgian, Hangul, kana.
bool isOtherScriptLetter(char32_t c);

// The layout from what it types on the 26 keys a US keyboard has A..Z on (in that order):
// Latin when most of them type Latin letters. Dvorak and AZERTY move letters around but are
// Latin; Russian and Greek are not.
Layout layoutOf(const std::array<char32_t, 26> &charactersOnUsLetterKeys);

// The PC keyboard's scan codes (set 1) of the US letter keys A..Z, as Windows reports them;
// Linux's evdev codes are the same numbers, and X11 and Wayland keycodes are those plus 8.
inline constexpr std::array<std::uint8_t, 26> kUsLetterScanCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, // A..M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, // N..Z
};
inline constexpr unsigned kX11KeycodeOffset = 8; // an X11 keycode is the evdev code + 8

// The US letter of a key by its scan code, or kNoLetter.
constexpr int usLetterOfScanCode(unsigned scanCode) {
    for (std::size_t i = 0; i < kUsLetterScanCodes.size(); ++i) {
        if (kUsLetterScanCodes[i] == scanCode)
            return 'A' + static_cast<int>(i);
    }
    return kNoLetter;
}
constexpr int usLetterOfX11Keycode(unsigned keycode) {
    return keycode < kX11KeycodeOffset ? kNoLetter
                                       : usLetterOfScanCode(keycode - kX11KeycodeOffset);
}
// A browser's KeyboardEvent.code: "KeyA".."KeyZ" name the US letter keys.
int usLetterOfCode(std::string_view code);
// A browser's KeyboardEvent.key: the character it names ("a", "я", " "), Return for "Enter",
// 0 for the other names ("Shift", "ArrowLeft", "Dead", ...). UTF-8.
char32_t characterOfKeyName(std::string_view key);

inline constexpr char32_t kReturn = U'\r';
inline constexpr char32_t kTab = U'\t';

} // namespace lemvaro::keys
