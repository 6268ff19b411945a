// Key-downs away from X11 (here Qt's offscreen platform, as on Wayland), described for the
// middle: the toolkit's character, the US letter of the physical key, the layout unknown; and
// by a named xkb keyboard map, as on X11.
#include "keyevents.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace lemvaro::test {
namespace {

TEST(KeyEventsTest, OffX11TheToolkitsKeyDecidesWithTheUsLetterOfANonLatinKey) {
    struct {
        int key;          // what the toolkit reports
        quint32 scanCode; // the X keycode of the physical key, 0 when unknown
        Qt::KeyboardModifiers modifiers;
        int letter; // what the key presses, 0 for no tile
        const char *what;
    } const cases[] = {
        {Qt::Key_Z, 52, Qt::NoModifier, 'Z', "Z"},
        {Qt::Key_A, 24, Qt::ShiftModifier, 'A', "AZERTY's A, where a US keyboard has Q"},
        {Qt::Key_T, 0, Qt::NoModifier, 'T', "a letter from no physical key"},
        {0x42f, 52, Qt::NoModifier, 'Z', "Russian Я"},
        {0x396, 52, Qt::ShiftModifier, 'Z', "Greek Ζ"},
        {0x3c9, 55, Qt::NoModifier, 'V', "Greek ω"},
        // With AltGr or Alt the toolkit's key is another level's: where it is no letter, the
        // key's place says which letter (without the layout's map, the US letter there).
        {Qt::Key_At, 24, Qt::GroupSwitchModifier, 'Q', "AltGr+Q on a German keyboard: @"},
        {0x167, 28, Qt::GroupSwitchModifier, 'T', "AltGr+T on a German keyboard: ŧ"},
        {Qt::Key_registered, 27, Qt::AltModifier, 'R', "Option+R: ®"},
        {Qt::Key_AE, 38, Qt::GroupSwitchModifier, 'A', "AltGr on AZERTY's Q key: æ, its US A"},
        {0x42f, 52, Qt::AltModifier, 'Z', "Alt+Я"},
        {Qt::Key_At, 0, Qt::GroupSwitchModifier, 0, "AltGr with no physical key: @"},
        {Qt::Key_Comma, 58, Qt::NoModifier, 0, "AZERTY's comma, where US has M"},
        {Qt::Key_Semicolon, 52, Qt::NoModifier, 0, "Dvorak's ;, where US has Z"},
        {0x42f, 0, Qt::NoModifier, 0, "Я from no physical key: no letter"},
        {Qt::Key_5, 14, Qt::NoModifier, 0, "a digit"},
    };
    KeyEvents events(WindowSystem::Other);
    for (const auto &c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0);
        EXPECT_EQ(keys::letterOf(events.describe(event)), c.letter) << c.what;
    }
}

TEST(KeyEventsTest, ANamedKeymapGivesTheKeysFirstLevelInEveryState) {
    KeyEvents events(WindowSystem::Other);
    ASSERT_TRUE(events.useKeymap("de", ""));
    // AltGr+T on QWERTZ: the toolkit says ŧ, the map's first level t.
    const QKeyEvent altGrT(QEvent::KeyPress, 0x167, Qt::GroupSwitchModifier, 28, 0, 0x80);
    const keys::KeyEvent key = events.describe(altGrT);
    EXPECT_EQ(key.character, U't');
    EXPECT_EQ(key.layout, keys::Layout::Latin);
    EXPECT_EQ(key.modifiers, keys::kAltGraph);
    ASSERT_TRUE(events.useKeymap("ru", ""));
    const QKeyEvent ya(QEvent::KeyPress, 0x42f, Qt::ShiftModifier, 52, 0, 0x01);
    EXPECT_EQ(events.describe(ya).character, U'я');
    EXPECT_EQ(events.describe(ya).layout, keys::Layout::Other);
    EXPECT_FALSE(events.useKeymap("no-such-layout", ""));
}

TEST(KeyEventsTest, ReturnSpaceTabModifiersAndRepeats) {
    KeyEvents events(WindowSystem::Other);
    const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, 104, 0, 0);
    EXPECT_EQ(events.describe(enter).character, keys::kReturn);
    const QKeyEvent heldSpace(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 65, 0, 0, QString(),
                              true);
    const keys::KeyEvent space = events.describe(heldSpace);
    EXPECT_EQ(space.character, U' ');
    EXPECT_TRUE(space.repeat);
    // X11's repeats: a key-up and a key-down of the same key at the same moment.
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, 36, 0, 0);
    up.setTimestamp(5000);
    events.released(up);
    for (const auto &[at, repeat] : {std::pair{5000ul, true}, std::pair{5001ul, false}}) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 36, 0, 0);
        down.setTimestamp(at);
        EXPECT_EQ(events.describe(down).repeat, repeat) << at;
    }
    const QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier, 23, 0, 0);
    EXPECT_EQ(events.describe(backtab).character, keys::kTab);
    const QKeyEvent all(
        QEvent::KeyPress, Qt::Key_Q,
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, 24, 0, 0);
    EXPECT_EQ(events.describe(all).modifiers,
              keys::kShift | keys::kControl | keys::kAlt | keys::kMeta);
}

} // namespace
} // namespace lemvaro::test
