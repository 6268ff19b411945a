// The table of a player's actions (tests/conformance) through the Windows window: each row as
// the messages Windows sends the window procedures of the start button and of a tile, with the
// modifiers in the thread's key state and the row's layout answering what its keys type.
#include "keyevents.h"
#include "player_actions.h"
#include "window.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>

namespace lemvaro {
namespace {

using namespace conformance;

constexpr unsigned kSpaceScanCode = 0x39, kReturnScanCode = 0x1C, kTabScanCode = 0x0F;

// A keyboard of the table as Windows maps it: each key's scan code, virtual key and what it
// types with no modifier.
class TableLayout final : public KeyboardLayout {
  public:
    explicit TableLayout(const KeyboardTable &keyboard) {
        for (std::size_t i = 0; i < 26; ++i) {
            const char32_t c = keyboard.onUsLetters[i];
            const int letter = keys::latinLetter(c);
            unsigned virtualKey = 'A' + static_cast<unsigned>(i);
            if (keyboard.latin)
                virtualKey = letter != keys::kNoLetter ? static_cast<unsigned>(letter) : VK_OEM_1;
            m_keys[keys::kUsLetterScanCodes[i]] = {virtualKey, c};
        }
        m_keys[kSpaceScanCode] = {VK_SPACE, U' '};
        m_keys[kReturnScanCode] = {VK_RETURN, U'\r'};
        m_keys[kTabScanCode] = {VK_TAB, U'\t'};
    }
    char32_t typed(unsigned virtualKey, unsigned scanCode) const override {
        const auto key = m_keys.find(scanCode);
        return key != m_keys.end() && key->second.first == virtualKey ? key->second.second : 0;
    }
    unsigned virtualKeyOf(unsigned scanCode) const override {
        const auto key = m_keys.find(scanCode);
        return key != m_keys.end() ? key->second.first : 0;
    }
    unsigned scanCodeOf(unsigned virtualKey) const override {
        for (const auto &[scanCode, key] : m_keys) {
            if (key.first == virtualKey)
                return scanCode;
        }
        return 0;
    }

  private:
    std::map<unsigned, std::pair<unsigned, char32_t>> m_keys;
};

// The thread's key state with `held` down: what GetKeyState reads while a message is handled.
// AltGr is the right Alt with a left Ctrl that Windows adds to it.
void holdModifiers(unsigned held) {
    BYTE state[256] = {};
    const auto down = [&](int key) { state[key] = 0x80; };
    if (held & kShift)
        down(VK_SHIFT), down(VK_LSHIFT);
    if (held & (kCtrl | kAltGr))
        down(VK_CONTROL), down(VK_LCONTROL);
    if (held & kAlt)
        down(VK_MENU), down(VK_LMENU);
    if (held & kAltGr)
        down(VK_MENU), down(VK_RMENU);
    if (held & kCmd)
        down(VK_LWIN);
    SetKeyboardState(state);
}

class Win32ConformanceTest : public testing::Test {
  protected:
    void open(When when, const KeyboardTable &keyboard) {
        recorder.plays.clear();
        layout = std::make_unique<TableLayout>(keyboard);
        form = std::make_unique<Window>(std::make_unique<Xoshiro128Plus>(7));
        ASSERT_TRUE(form->create(GetModuleHandleW(nullptr)));
        form->setKeyboardLayout(layout.get());
        form->setPlayedListener(&recorder);
        startButton = FindWindowExW(form->window(), nullptr, L"BUTTON", nullptr);
        ASSERT_TRUE(startButton);
        if (when == When::Started) {
            form->start();
            recorder.plays.clear();
        }
    }

    HWND tile(int k) const {
        for (HWND child = FindWindowExW(form->window(), nullptr, L"LemvaroTile", nullptr); child;
             child = FindWindowExW(form->window(), child, L"LemvaroTile", nullptr)) {
            if (GetWindowLongPtrW(child, GWLP_ID) == k)
                return child;
        }
        return nullptr;
    }

    std::unique_ptr<TableLayout> layout;
    std::unique_ptr<Window> form;
    HWND startButton = nullptr;
    Recorder recorder;
};

TEST_F(Win32ConformanceTest, KeyActions) {
    for (const KeyAction &action : kKeyActions) {
        for (When when : kWhens) {
            const std::string name = nameOf(action.what, when);
            open(when, keyboardOf(action.keyboard));
            const auto expected = expectedPlays(action, form->game().cells);
            const int i = usLetterIndex(action.key);
            const unsigned scanCode = i >= 0 ? keys::kUsLetterScanCodes[static_cast<std::size_t>(i)]
                                      : action.key == kSpace  ? kSpaceScanCode
                                      : action.key == kReturn ? kReturnScanCode
                                                              : kTabScanCode;
            // An input method hands on its keys as VK_PROCESSKEY.
            const unsigned virtualKey =
                action.composing ? VK_PROCESSKEY : layout->virtualKeyOf(scanCode);
            // Alt without Ctrl makes the system's key messages, with the context bit.
            const bool system = (action.held & kAlt) && !(action.held & (kCtrl | kAltGr));
            const LPARAM lParam = static_cast<LPARAM>(
                1u | (scanCode << 16) | (system ? 1u << 29 : 0u) | (action.repeat ? 1u << 30 : 0u));
            holdModifiers(action.held);
            SendMessageW(startButton, system ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, lParam);
            if (!action.repeat)
                SendMessageW(startButton, system ? WM_SYSKEYUP : WM_KEYUP, virtualKey,
                             lParam | (1 << 30) | static_cast<LPARAM>(1u << 31));
            holdModifiers(0);
            EXPECT_EQ(recorder.plays, expected) << name;
        }
    }
}

TEST_F(Win32ConformanceTest, PointerActions) {
    for (const PointerAction &action : kPointerActions) {
        for (When when : kWhens) {
            const std::string name = nameOf(action.what, when);
            open(when, keyboardOf(Keyboard::Us));
            const HWND target = tile(kPointerTile);
            ASSERT_TRUE(target);
            WPARAM held = 0;
            for (int i = 0; i < action.stepCount; ++i) {
                const PointerStep &step = action.steps[static_cast<std::size_t>(i)];
                // Windows hands on a finger's and a pen's presses as the left button's.
                UINT down = WM_LBUTTONDOWN, doubled = WM_LBUTTONDBLCLK, up = WM_LBUTTONUP;
                WPARAM flag = MK_LBUTTON, x = 0;
                switch (step.button) {
                case pointer::Button::Middle:
                    down = WM_MBUTTONDOWN, doubled = WM_MBUTTONDBLCLK, up = WM_MBUTTONUP;
                    flag = MK_MBUTTON;
                    break;
                case pointer::Button::Right:
                    down = WM_RBUTTONDOWN, doubled = WM_RBUTTONDBLCLK, up = WM_RBUTTONUP;
                    flag = MK_RBUTTON;
                    break;
                case pointer::Button::Back:
                case pointer::Button::Forward:
                    down = WM_XBUTTONDOWN, doubled = WM_XBUTTONDBLCLK, up = WM_XBUTTONUP;
                    flag = step.button == pointer::Button::Back ? MK_XBUTTON1 : MK_XBUTTON2;
                    x = step.button == pointer::Button::Back ? XBUTTON1 : XBUTTON2;
                    break;
                default:
                    break;
                }
                held = step.step == Step::Up ? held & ~flag : held | flag;
                const UINT message = step.step == Step::Up     ? up
                                     : step.step == Step::Down ? down
                                                               : doubled;
                const LRESULT result =
                    SendMessageW(target, message, MAKEWPARAM(held, x), MAKELPARAM(18, 18));
                // The side buttons' messages say they were handled, so that Windows makes no
                // "back" or "forward" command of them.
                if (x) {
                    EXPECT_EQ(result, TRUE) << name << ", step " << i;
                }
            }
            EXPECT_EQ(recorder.plays, expectedPlays(action)) << name;
        }
    }
}

} // namespace
} // namespace lemvaro
