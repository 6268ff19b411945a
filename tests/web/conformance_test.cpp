// The table of a player's actions (tests/conformance) through the page's translation: each
// row as the keyboard and pointer events a browser fires (Chromium's, with the layout map of
// the row's keyboard), described by pageevents as the page's script hands them on, and given
// to the middle. Where the page does not prevent a key's default action, the browser's own
// follows: its focused "start" clicks on Space and Return.
#include "middle.h"
#include "pageevents.h"
#include "player_actions.h"
#include "recording_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace lemvaro::web {
namespace {

using namespace conformance;

class PageConformanceTest : public testing::Test {
  protected:
    void open(When when) {
        middle = std::make_unique<Middle>(screen, std::make_unique<Xoshiro128Plus>(7));
        middle->open();
        if (when == When::Started)
            middle->start(0);
        recorder.plays.clear();
        middle->setPlayedListener(&recorder);
    }

    test::RecordingScreen screen;
    std::unique_ptr<Middle> middle;
    Recorder recorder;
};

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// The browser's layout map of a keyboard: its letter keys' first level by code.
std::string layoutMapOf(const conformance::KeyboardTable &keyboard) {
    std::string entries;
    for (int i = 0; i < 26; ++i)
        entries += std::string("Key") + static_cast<char>('A' + i) + '\t' +
                   utf8(keyboard.onUsLetters[i]) + '\n';
    return entries;
}

TEST_F(PageConformanceTest, KeyActions) {
    for (const KeyAction &action : kKeyActions) {
        for (When when : kWhens) {
            const std::string name = nameOf(action.what, when);
            open(when);
            const KeyboardMap map(layoutMapOf(keyboardOf(action.keyboard)));
            const auto expected = expectedPlays(action, middle->game().cells);
            const int i = usLetterIndex(action.key);
            std::string code = i >= 0                  ? std::string("Key") + action.key
                               : action.key == kSpace  ? "Space"
                               : action.key == kReturn ? "Enter"
                                                       : "Tab";
            std::string key = action.key == kReturn ? "Enter"
                              : action.key == kTab  ? "Tab"
                                                    : utf8(reported(action));
            int keyCode = i >= 0 ? 'A' + i : action.key;
            if (action.composing) // the key code browsers give an input method's keys
                keyCode = 229;
            // AltGr as a browser on Windows reports it: Ctrl and Alt, and the AltGraph state.
            const unsigned held = action.held;
            const unsigned modifiers = (held & kShift ? keys::kShift : 0u) |
                                       (held & (kCtrl | kAltGr) ? keys::kControl : 0u) |
                                       (held & (kAlt | kAltGr) ? keys::kAlt : 0u) |
                                       (held & kAltGr ? keys::kAltGraph : 0u) |
                                       (held & kCmd ? keys::kMeta : 0u);
            const bool prevented = middle
                                       ->keyDown(keyEventOf(key, code, keyCode, modifiers,
                                                            action.repeat, action.composing, map),
                                                 0)
                                       .consumed;
            if (!prevented && !action.composing && (action.key == kSpace || action.key == kReturn))
                middle->start(0);
            EXPECT_EQ(recorder.plays, expected) << name;
            EXPECT_EQ(prevented, action.leftOut) << name;
        }
    }
}

// A button's number in MouseEvent.button and its bit in MouseEvent.buttons.
int numberOf(pointer::Button button) {
    switch (button) {
    case pointer::Button::Middle:
        return 1;
    case pointer::Button::Right:
        return 2;
    case pointer::Button::Back:
        return 3;
    case pointer::Button::Forward:
        return 4;
    default:
        return 0;
    }
}
int bitOf(pointer::Button button) {
    constexpr int kBits[] = {1, 4, 2, 8, 16};
    return kBits[numberOf(button)];
}

TEST_F(PageConformanceTest, PointerActions) {
    for (const PointerAction &action : kPointerActions) {
        for (When when : kWhens) {
            const std::string name = nameOf(action.what, when);
            open(when);
            int buttons = 0;
            const auto fire = [&](const char *type, pointer::Button button) {
                const char *pointerType = button == pointer::Button::Touch ? "touch"
                                          : button == pointer::Button::Pen ? "pen"
                                                                           : "mouse";
                // The page prevents the default action of every event on a tile: no focus
                // leaves "start", no menu opens, no side button moves through the history.
                // A pointer's own events carry no count; the mouse and click events it makes
                // count its presses, at least 1.
                const int detail = std::string_view(type).starts_with("pointer") ? 0 : 1;
                EXPECT_TRUE(
                    middle->pointerDown(kPointerTile, pointerEventOf(type, numberOf(button),
                                                                     buttons, detail, pointerType)))
                    << name << ", " << type;
            };
            for (int i = 0; i < action.stepCount; ++i) {
                const PointerStep &step = action.steps[static_cast<std::size_t>(i)];
                const bool others = (buttons & ~bitOf(step.button)) != 0;
                if (step.step == Step::Up) {
                    buttons &= ~bitOf(step.button);
                    // A button let go while another is held is a pointer's move.
                    fire(others ? "pointermove" : "pointerup", step.button);
                    fire("mouseup", step.button);
                    const int number = numberOf(step.button);
                    fire(number == 0 ? "click" : "auxclick", step.button);
                    if (number == 2)
                        fire("contextmenu", step.button);
                    if (i > 0 &&
                        action.steps[static_cast<std::size_t>(i - 1)].step == Step::DoubleDown)
                        fire("dblclick", step.button);
                } else {
                    // A browser reports the second press of a double click as any other.
                    buttons |= bitOf(step.button);
                    fire(others ? "pointermove" : "pointerdown", step.button);
                    fire("mousedown", step.button);
                }
            }
            EXPECT_EQ(recorder.plays, expectedPlays(action)) << name;
        }
    }
}

} // namespace
} // namespace lemvaro::web
