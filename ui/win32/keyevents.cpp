#include "keyevents.h"

#include <windows.h>

#include <array>

namespace lemvaro {

namespace {

// ToUnicodeEx leaves the keyboard's dead-key state alone with this flag (Windows 10 1607 and
// later), so looking at a layout never changes what the player types next.
constexpr UINT kKeepKeyboardState = 1u << 2;

} // namespace

ThreadKeyboardLayout::ThreadKeyboardLayout() : m_layout(GetKeyboardLayout(0)) {}

char32_t ThreadKeyboardLayout::typed(unsigned virtualKey, unsigned scanCode) const {
    const BYTE noModifier[256] = {};
    wchar_t text[4] = {};
    const int n = ToUnicodeEx(virtualKey, scanCode, noModifier, text, 4, kKeepKeyboardState,
                              static_cast<HKL>(m_layout));
    if (n == 1)
        return text[0];
    if (n == 2 && IS_HIGH_SURROGATE(text[0]) && IS_LOW_SURROGATE(text[1]))
        return 0x10000 + ((static_cast<char32_t>(text[0]) - 0xD800) << 10) +
               (static_cast<char32_t>(text[1]) - 0xDC00);
    return 0; // nothing, a dead key, or a ligature of several characters
}

unsigned ThreadKeyboardLayout::virtualKeyOf(unsigned scanCode) const {
    return MapVirtualKeyExW(scanCode, MAPVK_VSC_TO_VK, static_cast<HKL>(m_layout));
}

unsigned ThreadKeyboardLayout::scanCodeOf(unsigned virtualKey) const {
    return MapVirtualKeyExW(virtualKey, MAPVK_VK_TO_VSC, static_cast<HKL>(m_layout));
}

unsigned modifiersHeld() {
    const auto held = [](int virtualKey) { return GetKeyState(virtualKey) < 0; };
    return (held(VK_SHIFT) ? keys::kShift : 0u) | (held(VK_CONTROL) ? keys::kControl : 0u) |
           (held(VK_MENU) ? keys::kAlt : 0u) | (held(VK_LWIN) || held(VK_RWIN) ? keys::kMeta : 0u);
}

keys::KeyEvent describeKey(unsigned virtualKey, std::intptr_t lParam, unsigned modifiers,
                           const KeyboardLayout &layout) {
    keys::KeyEvent key;
    key.modifiers = modifiers;
    key.repeat = (lParam >> 30) & 1; // the key was already down
    // An input method's composition takes the key; Windows hands on its own key code instead.
    key.composing = virtualKey == VK_PROCESSKEY;
    const bool extended = (lParam >> 24) & 1;
    unsigned scanCode = (lParam >> 16) & 0xFF;
    // A key sent by its virtual key alone (an on-screen keyboard, a remote session) has none.
    if (scanCode == 0 && !extended)
        scanCode = layout.scanCodeOf(virtualKey) & 0xFF;
    // An extended key shares its scan code with a letter key (the volume and media keys with
    // C, B, D, G, J, P and Q) but is none of them.
    key.usLetter = extended ? keys::kNoLetter : keys::usLetterOfScanCode(scanCode);
    switch (virtualKey) {
    case VK_RETURN: // the main and the keypad's
        key.character = keys::kReturn;
        break;
    case VK_TAB:
        key.character = keys::kTab;
        break;
    case VK_SPACE:
        key.character = U' ';
        break;
    default:
        key.character = layout.typed(virtualKey, extended ? 0xE000 | scanCode : scanCode);
        break;
    }
    // Read with every key: Windows switches layouts per thread (Alt+Shift, Win+Space) and a
    // layout read once would go stale.
    std::array<char32_t, 26> onUsLetters{};
    for (std::size_t i = 0; i < onUsLetters.size(); ++i) {
        const unsigned code = keys::kUsLetterScanCodes[i];
        onUsLetters[i] = layout.typed(layout.virtualKeyOf(code), code);
    }
    key.layout = keys::layoutOf(onUsLetters);
    return key;
}

} // namespace lemvaro
