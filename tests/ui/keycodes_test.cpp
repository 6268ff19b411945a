// The key codes of key-downs away from X11 (here Qt's offscreen platform, as on Wayland):
// the toolkit's letter when it has one, else for a letter of another script the US letter of
// the physical key; any other symbol is no letter, since the layout's map is out of sight.
#include "keycodes.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace lemvaro::test {
namespace {

TEST(KeyCodesTest, OffX11TheToolkitsLetterOrTheUsLetterOfANonLatinKey) {
    struct {
        int key;          // what the toolkit reports
        quint32 scanCode; // the X keycode of the physical key, 0 when unknown
        Qt::KeyboardModifiers modifiers;
        int expected;
        const char *what;
    } const cases[] = {
        {Qt::Key_Z, 52, Qt::NoModifier, 'Z', "Z"},
        {Qt::Key_A, 24, Qt::ShiftModifier, 'A', "AZERTY's A, where a US keyboard has Q"},
        {Qt::Key_T, 0, Qt::NoModifier, 'T', "a letter from no physical key"},
        {0x42f, 52, Qt::NoModifier, 'Z', "Russian Я"},
        {0x396, 52, Qt::ShiftModifier, 'Z', "Greek Ζ"},
        {0x3c9, 55, Qt::NoModifier, 'V', "Greek ω"},
        {Qt::Key_At, 24, Qt::GroupSwitchModifier, Qt::Key_At, "AltGr+Q on a German keyboard"},
        {Qt::Key_AE, 38, Qt::GroupSwitchModifier, Qt::Key_AE, "AltGr+A on AZERTY: æ, no Q"},
        {Qt::Key_Comma, 58, Qt::NoModifier, Qt::Key_Comma, "AZERTY's comma, where US has M"},
        {0x42f, 0, Qt::NoModifier, 0x42f, "Я from no physical key: no letter"},
        {Qt::Key_Space, 65, Qt::NoModifier, Qt::Key_Space, "Space"},
        {Qt::Key_Return, 36, Qt::NoModifier, Qt::Key_Return, "Return"},
        {Qt::Key_5, 14, Qt::NoModifier, Qt::Key_5, "a digit"},
        {Qt::Key_BracketLeft, 34, Qt::NoModifier, Qt::Key_BracketLeft, "["},
    };
    KeyCodes codes;
    for (const auto &c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0);
        EXPECT_EQ(codes.keyCode(event), c.expected) << c.what;
    }
}

} // namespace
} // namespace lemvaro::test
