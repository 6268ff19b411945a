// What a key-down on Windows means to the game: virtual key, scan code, extended and repeat
// bits and the layout, read as Windows reports them, then decided by the middle.
#include "keyboards.h"
#include "keyevents.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace lemvaro {
namespace {

// A keyboard layout as a table of its keys: scan code -> (virtual key, what it types).
class TableLayout final : public KeyboardLayout {
  public:
    struct Key {
        unsigned virtualKey;
        char32_t typed;
    };

    // `onUsLetters`: what the keys a US keyboard has A..Z on type; `latin`: their virtual
    // keys follow what they type (Windows' Latin layouts), else they are the US letters.
    // `others`: keys off the US letters, by scan code.
    TableLayout(std::u32string onUsLetters, bool latin,
                std::initializer_list<std::pair<const unsigned, Key>> others = {})
        : m_keys(others) {
        for (int i = 0; i < 26; ++i) {
            const char32_t c = onUsLetters[static_cast<std::size_t>(i)];
            const int letter = keys::latinLetter(c);
            unsigned virtualKey = 'A' + static_cast<unsigned>(i);
            if (latin)
                virtualKey =
                    letter != keys::kNoLetter ? static_cast<unsigned>(letter) : punctuationKey(c);
            m_keys[keys::kUsLetterScanCodes[static_cast<std::size_t>(i)]] = {virtualKey, c};
        }
        m_keys[0x1C] = {VK_RETURN, U'\r'};
        m_keys[0x39] = {VK_SPACE, U' '};
        m_keys[0x0F] = {VK_TAB, U'\t'};
        m_keys[0x3F] = {VK_F5, 0};
    }

    char32_t typed(unsigned virtualKey, unsigned scanCode) const override {
        const auto key = m_keys.find(scanCode); // an extended key (0xE0xx) types nothing here
        return key != m_keys.end() && key->second.virtualKey == virtualKey ? key->second.typed : 0;
    }
    unsigned virtualKeyOf(unsigned scanCode) const override {
        const auto key = m_keys.find(scanCode);
        return key != m_keys.end() ? key->second.virtualKey : 0;
    }
    unsigned scanCodeOf(unsigned virtualKey) const override {
        for (const auto &[scanCode, key] : m_keys) {
            if (key.virtualKey == virtualKey)
                return scanCode;
        }
        return 0;
    }

  private:
    static unsigned punctuationKey(char32_t c) {
        switch (c) {
        case U',':
            return VK_OEM_COMMA;
        case U'.':
            return VK_OEM_PERIOD;
        case U';':
            return VK_OEM_1;
        default:
            return VK_OEM_7; // the quote
        }
    }

    std::map<unsigned, Key> m_keys;
};

// A layout of the tests' keyboards (tests/support/keyboards.h), with keys off the US letters.
TableLayout
tableLayoutOf(conformance::Keyboard keyboard,
              std::initializer_list<std::pair<const unsigned, TableLayout::Key>> others = {}) {
    const conformance::KeyboardTable &table = conformance::keyboardOf(keyboard);
    return TableLayout(table.onUsLetters, table.latin, others);
}

const TableLayout kUs = tableLayoutOf(conformance::Keyboard::Us);
const TableLayout kFrench = tableLayoutOf(conformance::Keyboard::Fr);
const TableLayout kDvorak = tableLayoutOf(
    conformance::Keyboard::Dvorak, {{0x35, {'Z', U'z'}}}); // Z where a US keyboard has the slash
const TableLayout kRussian = tableLayoutOf(conformance::Keyboard::Ru);

// The lParam of a key-down: scan code in bits 16..23, the extended bit 24, bit 29 for Alt
// (WM_SYSKEYDOWN), bit 30 when the key was already down.
LPARAM lParamOf(unsigned scanCode, bool extended, bool repeat, bool alt) {
    return static_cast<LPARAM>(1u | (scanCode << 16) | (extended ? 1u << 24 : 0u) |
                               (alt ? 1u << 29 : 0u) | (repeat ? 1u << 30 : 0u));
}

TEST(Win32KeysTest, KeyDownsOnEveryLayout) {
    constexpr bool kRepeat = true, kExtended = true;
    using A = keys::Decision::Action;
    struct Case {
        const char *what;
        const TableLayout &layout;
        unsigned virtualKey;
        unsigned scanCode;
        bool extended;
        unsigned modifiers;
        bool repeat;
        A action;
        char letter; // for PressLetter
        bool consumed;
    } cases[] = {
        {"US Z", kUs, 'Z', 0x2C, false, 0, false, A::PressLetter, 'Z', true},
        {"held Z", kUs, 'Z', 0x2C, false, 0, kRepeat, A::PressLetter, 'Z', true},
        {"Alt+Z: no menu", kUs, 'Z', 0x2C, false, keys::kAlt, false, A::PressLetter, 'Z', true},
        {"Ctrl+Z keeps its shortcut", kUs, 'Z', 0x2C, false, keys::kControl, false, A::PressLetter,
         'Z', false},
        {"Dvorak ';' on the US Z key", kDvorak, VK_OEM_1, 0x2C, false, 0, false, A::None, 0, false},
        {"Dvorak Z on the US slash key", kDvorak, 'Z', 0x35, false, 0, false, A::PressLetter, 'Z',
         true},
        {"Dvorak T on the US K key", kDvorak, 'T', 0x25, false, keys::kShift, false, A::PressLetter,
         'T', true},
        {"AZERTY Z on the US W key", kFrench, 'Z', 0x11, false, 0, false, A::PressLetter, 'Z',
         true},
        {"AZERTY ',' on the US M key", kFrench, VK_OEM_COMMA, 0x32, false, 0, false, A::None, 0,
         false},
        {"Russian Я: the US Z", kRussian, 'Z', 0x2C, false, 0, false, A::PressLetter, 'Z', true},
        {"Russian Alt+Я", kRussian, 'Z', 0x2C, false, keys::kAlt, false, A::PressLetter, 'Z', true},
        {"Russian Я sent by its virtual key alone", kRussian, 'Z', 0, false, 0, false,
         A::PressLetter, 'Z', true},
        {"volume down shares C's scan code", kRussian, VK_VOLUME_DOWN, 0x2E, kExtended, 0, false,
         A::None, 0, false},
        {"Return", kRussian, VK_RETURN, 0x1C, false, 0, false, A::Start, 0, true},
        {"held Return", kUs, VK_RETURN, 0x1C, false, 0, kRepeat, A::None, 0, true},
        {"keypad Enter", kUs, VK_RETURN, 0x1C, kExtended, 0, false, A::Start, 0, true},
        {"Space", kDvorak, VK_SPACE, 0x39, false, 0, false, A::Start, 0, true},
        {"Alt+Space: the window menu, never the button", kUs, VK_SPACE, 0x39, false, keys::kAlt,
         false, A::None, 0, true},
        {"a key in an input method's composition", kUs, VK_PROCESSKEY, 0x1E, false, 0, false,
         A::None, 0, false},
        {"Tab", kUs, VK_TAB, 0x0F, false, 0, false, A::None, 0, true},
        {"F5", kUs, VK_F5, 0x3F, false, 0, false, A::None, 0, false},
    };
    for (const Case &c : cases) {
        const bool alt = (c.modifiers & keys::kAlt) != 0;
        const keys::KeyEvent key = describeKey(
            c.virtualKey, lParamOf(c.scanCode, c.extended, c.repeat, alt), c.modifiers, c.layout);
        EXPECT_EQ(key.repeat, c.repeat) << c.what;
        EXPECT_EQ(key.modifiers, c.modifiers) << c.what;
        const keys::Decision d = keys::decide(key);
        EXPECT_EQ(d.action, c.action) << c.what;
        EXPECT_EQ(d.consumed, c.consumed) << c.what;
        if (c.action == A::PressLetter) {
            EXPECT_EQ(d.letter, c.letter) << c.what;
        }
    }
}

TEST(Win32KeysTest, LayoutsAreTakenFromWhatTheLetterKeysType) {
    for (const auto &[layout, kind] :
         {std::pair<const TableLayout &, keys::Layout>{kUs, keys::Layout::Latin},
          {kFrench, keys::Layout::Latin},
          {kDvorak, keys::Layout::Latin},
          {kRussian, keys::Layout::Other}}) {
        EXPECT_EQ(describeKey('A', lParamOf(0x1E, false, false, false), 0, layout).layout, kind);
    }
}

} // namespace
} // namespace lemvaro
