// What the page's events mean to the game: the browser's keydowns as the middle takes them
// (and what the middle then does with them), and the layout map.
#include "pageevents.h"

#include "layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace lemvaro::web {
namespace {

using keys::Decision;
using keys::Layout;

// A Greek keyboard's layout map, which types ';' at Q's place, and a Dvorak one.
const char *const kGreekMap = "KeyQ\t;\nKeyW\t\xCF\x82\nKeyE\t\xCE\xB5\nKeyR\t\xCF\x81\n"
                              "KeyT\t\xCF\x84\nKeyY\t\xCF\x85\nKeyU\t\xCE\xB8\nKeyI\t\xCE\xB9\n"
                              "KeyO\t\xCE\xBF\nKeyP\t\xCF\x80\nKeyA\t\xCE\xB1\nKeyS\t\xCF\x83\n"
                              "KeyD\t\xCE\xB4\nKeyF\t\xCF\x86\nKeyG\t\xCE\xB3\nKeyH\t\xCE\xB7\n"
                              "KeyJ\t\xCE\xBE\nKeyK\t\xCE\xBA\nKeyL\t\xCE\xBB\nKeyZ\t\xCE\xB6\n"
                              "KeyX\t\xCF\x87\nKeyC\t\xCF\x88\nKeyV\t\xCF\x89\nKeyB\t\xCE\xB2\n"
                              "KeyN\t\xCE\xBD\nKeyM\t\xCE\xBC\nSemicolon\t\xCE\x84\nDigit1\t1";
// Its letter keys type only Latin letters and ASCII punctuation (KeyQ an apostrophe, KeyZ ';'),
// which the test below expects to read as Unknown rather than Other.
const char *const kDvorakMap = "KeyA\ta\nKeyB\tx\nKeyC\tj\nKeyD\te\nKeyE\t.\nKeyF\tu\nKeyG\ti\n"
                               "KeyH\td\nKeyI\tc\nKeyJ\th\nKeyK\tt\nKeyL\tn\nKeyM\tm\nKeyN\tb\n"
                               "KeyO\tr\nKeyP\tl\nKeyQ\t'\nKeyR\tp\nKeyS\to\nKeyT\ty\nKeyU\tg\n"
                               "KeyV\tk\nKeyW\t,\nKeyX\tq\nKeyY\tf\nKeyZ\t;";

// Other comes only from a full map of non-Latin letters; a Latin rearrangement, an empty map, a
// map cut short or malformed lines all give Unknown.
TEST(PageEventsTest, TheLayoutMapTellsOnlyANonLatinLayout) {
    EXPECT_EQ(layoutOfMap(kGreekMap), Layout::Other);
    EXPECT_EQ(layoutOfMap(kDvorakMap), Layout::Unknown);
    EXPECT_EQ(layoutOfMap(""), Layout::Unknown);
    // A map without every letter key tells nothing.
    const std::string partial(kGreekMap, std::string(kGreekMap).find("KeyM"));
    EXPECT_EQ(layoutOfMap(partial), Layout::Unknown);
    // None of these lines is a code, a tab and a value: the first has no tab, the second no tab,
    // the third an empty code and value.
    EXPECT_EQ(layoutOfMap("KeyQ;\nnonsense\n\t\n"), Layout::Unknown);
}

// Each case builds an event as the page would, checks that it carries the modifiers, repeat flag
// and layout it was given, then runs it through keys::decide and checks the action, the letter and
// whether it was consumed.
TEST(PageEventsTest, KeydownsAsTheBrowserReportsThemPressWhatTheyMean) {
    struct {
        const char *key, *code;
        unsigned modifiers;
        bool repeat;
        // Other selects the Greek map below and Unknown the empty one, so the expected layout also
        // names the map given.
        Layout layout; // what the layout map told
        Decision::Action action;
        // Checked only when the action is PressLetter; the other cases give 0.
        int letter;
        // False leaves the key's default action to the browser: Ctrl+Z and Cmd+T are still decided
        // as letters, yet not consumed.
        bool consumed;
        const char *what;
    } const cases[] = {
        {"t", "KeyT", 0, false, Layout::Unknown, Decision::Action::PressLetter, 'T', true, "t"},
        {"T", "KeyT", keys::kShift, false, Layout::Unknown, Decision::Action::PressLetter, 'T',
         true, "Shift+T"},
        {"t", "KeyT", 0, true, Layout::Unknown, Decision::Action::PressLetter, 'T', true,
         "a held letter presses on every repeat"},
        {"z", "KeyZ", keys::kControl, false, Layout::Unknown, Decision::Action::PressLetter, 'Z',
         false, "Ctrl+Z keeps the browser's shortcut"},
        {"t", "KeyT", keys::kMeta, false, Layout::Unknown, Decision::Action::PressLetter, 'T',
         false, "Cmd+T keeps the browser's shortcut"},
        {";", "KeyZ", 0, false, Layout::Unknown, Decision::Action::None, 0, false,
         "Dvorak's ; at Z's place"},
        {",", "KeyM", 0, false, Layout::Unknown, Decision::Action::None, 0, false,
         "AZERTY's comma at M's place"},
        {"z", "KeyW", 0, false, Layout::Unknown, Decision::Action::PressLetter, 'Z', true,
         "AZERTY's z at W's place"},
        {"\xD1\x8F", "KeyZ", 0, false, Layout::Unknown, Decision::Action::PressLetter, 'Z', true,
         "Russian \xD1\x8F at Z's place"},
        {";", "KeyQ", 0, false, Layout::Other, Decision::Action::PressLetter, 'Q', true,
         "Greek ; at Q's place, the layout map read"},
        {";", "KeyQ", 0, false, Layout::Unknown, Decision::Action::None, 0, false,
         "Greek ; at Q's place, no layout map"},
        {"Enter", "Enter", 0, false, Layout::Unknown, Decision::Action::Start, 0, true, "Return"},
        {"Enter", "NumpadEnter", 0, false, Layout::Unknown, Decision::Action::Start, 0, true,
         "the keypad's Enter"},
        {"Enter", "Enter", 0, true, Layout::Unknown, Decision::Action::None, 0, true,
         "a held Return's repeats start nothing"},
        {" ", "Space", 0, false, Layout::Unknown, Decision::Action::Start, 0, true, "Space"},
        {" ", "Space", 0, true, Layout::Unknown, Decision::Action::None, 0, true,
         "a held Space's repeats"},
        {"Tab", "Tab", 0, false, Layout::Unknown, Decision::Action::None, 0, true,
         "Tab moves the focus nowhere"},
        {"1", "Digit1", 0, false, Layout::Unknown, Decision::Action::None, 0, false, "1"},
        {"Escape", "Escape", 0, false, Layout::Unknown, Decision::Action::None, 0, false, "Esc"},
        {"Dead", "BracketLeft", 0, false, Layout::Unknown, Decision::Action::None, 0, false,
         "a dead key"},
        // With Alt or AltGr and no layout map: `key` where it is a letter, else the US letter
        // of the key's place (which on QWERTZ's Y key is Y, where the map would say Z).
        {"\xC2\xAE", "KeyR", keys::kAlt, false, Layout::Unknown, Decision::Action::PressLetter, 'R',
         true, "Option+R: \xC2\xAE"},
        {"\xC5\xA7", "KeyT", keys::kControl | keys::kAlt, false, Layout::Unknown,
         Decision::Action::PressLetter, 'T', true, "AltGr+T as Ctrl+Alt: \xC5\xA7"},
        {"z", "KeyW", keys::kAlt, false, Layout::Unknown, Decision::Action::PressLetter, 'Z', true,
         "Alt on AZERTY's Z"},
        {"\xE2\x86\x90", "KeyY", keys::kAltGraph, false, Layout::Unknown,
         Decision::Action::PressLetter, 'Y', true, "AltGr on QWERTZ's Z, no map: the US Y"},
        {" ", "Space", keys::kAlt, false, Layout::Unknown, Decision::Action::None, 0, true,
         "Alt+Space"},
    };
    // none is a default-constructed map, which the cases expect to give Layout::Unknown.
    const KeyboardMap greek(kGreekMap), none;
    for (const auto &c : cases) {
        // keyCode is 0 and isComposing false, so these cases depend on key, code, modifiers,
        // repeat and the map alone.
        const keys::KeyEvent event = keyEventOf(c.key, c.code, 0, c.modifiers, c.repeat, false,
                                                c.layout == Layout::Other ? greek : none);
        EXPECT_EQ(event.modifiers, c.modifiers) << c.what;
        EXPECT_EQ(event.repeat, c.repeat) << c.what;
        EXPECT_EQ(event.layout, c.layout) << c.what;
        const Decision d = keys::decide(event);
        EXPECT_EQ(d.action, c.action) << c.what;
        if (c.action == Decision::Action::PressLetter)
            EXPECT_EQ(d.letter, c.letter) << c.what;
        EXPECT_EQ(d.consumed, c.consumed) << c.what;
    }
    // An input method's key: Chromium's keyCode 229, with or without isComposing.
    for (const bool composing : {true, false}) {
        EXPECT_TRUE(keyEventOf("Process", "KeyA", 229, 0, false, composing, none).composing);
        EXPECT_EQ(keyEventOf("a", "KeyA", 65, 0, false, composing, none).composing, composing);
    }
}

// Each case gives the event's type, MouseEvent.button, MouseEvent.buttons, detail and pointerType,
// then the kind and button expected.
TEST(PageEventsTest, PointerEventsByTypeButtonAndPointer) {
    using pointer::Button;
    using pointer::Kind;
    struct {
        const char *type;
        // buttons is a bit mask (left 1, right 2, middle 4, back 8, forward 16); pointermove with
        // button 2 and buttons 3 has right's bit set, so it is right's press joining a held left,
        // while button 1 with buttons 1 lacks middle's bit 4 and is middle's release.
        int button, buttons, detail;
        // Touch and pen override the button number: a touch or pen press with button 0 becomes
        // Button::Touch or Button::Pen, not Left.
        const char *pointerType;
        Kind kind;
        // A click with detail 1 is Derived from a press already seen, while the same click with
        // detail 0 is Activate; button 5 with bit 32 on a pen is still Pen, and button 7 is Other.
        Button as;
    } const cases[] = {
        {"pointerdown", 0, 1, 0, "mouse", Kind::Press, Button::Left},
        {"pointerdown", 3, 8, 0, "mouse", Kind::Press, Button::Back},
        {"pointerdown", 0, 1, 0, "touch", Kind::Press, Button::Touch},
        {"pointerdown", 0, 1, 0, "pen", Kind::Press, Button::Pen},
        {"pointermove", 2, 3, 0, "mouse", Kind::Press, Button::Right},    // a chord's press
        {"pointermove", 1, 1, 0, "mouse", Kind::Release, Button::Middle}, // and its release
        {"pointerup", 4, 0, 0, "mouse", Kind::Release, Button::Forward},
        {"mousedown", 0, 1, 1, "mouse", Kind::Derived, Button::Left},
        {"click", 0, 0, 1, "mouse", Kind::Derived, Button::Left},
        {"click", 0, 0, 1, "touch", Kind::Derived, Button::Touch}, // a tap's click
        {"click", 0, 0, 0, "mouse", Kind::Activate, Button::Left}, // a screen reader's press
        {"auxclick", 3, 0, 1, "mouse", Kind::Derived, Button::Back},
        {"dblclick", 0, 0, 2, "mouse", Kind::Derived, Button::Left},
        {"pointerdown", 5, 32, 0, "pen", Kind::Press, Button::Pen}, // the eraser
        {"pointerdown", 7, 0, 0, "mouse", Kind::Press, Button::Other},
    };
    for (const auto &c : cases) {
        const pointer::PointerEvent event =
            pointerEventOf(c.type, c.button, c.buttons, c.detail, c.pointerType);
        EXPECT_EQ(event.kind, c.kind) << c.type << " " << c.button;
        EXPECT_EQ(event.button, c.as) << c.type << " " << c.button;
    }
}

// Both pointermove and pointerup, and contextmenu too, map to the one PointerOther input, while
// pointerdown and click each have their own.
TEST(PageEventsTest, ThePagesEventsAsInputsForItsSound) {
    using sound::Input;
    // Besides the browser's event types, "start" and "kept-start" are type strings here too, each
    // with an input of its own.
    const std::pair<const char *, Input> cases[] = {
        {"keydown", Input::Key},
        {"pointerdown", Input::PointerDown},
        {"click", Input::Click},
        {"start", Input::Start},
        {"kept-start", Input::StartKept},
        {"pointermove", Input::PointerOther},
        {"pointerup", Input::PointerOther},
        {"contextmenu", Input::PointerOther},
    };
    for (const auto &[type, input] : cases)
        EXPECT_EQ(soundInputOf(type), input) << type;
}

} // namespace
} // namespace lemvaro::web
