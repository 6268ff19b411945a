// The table of a player's actions (tests/conformance) through the Qt window: each row as the
// key, input-method and mouse events the toolkit delivers on X11, sent to the start button and
// to a tile, the keys read by the xkb keyboard map of the row's layout.
#include "keys.h"
#include "player_actions.h"
#include "window.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace lemvaro::test {
namespace {

using namespace conformance;

// Notes whether a key-down got past the window's own filter to the button.
class Reached : public QObject {
  public:
    // Cleared before each action. It stays false when the window's filter takes the key-down,
    // because Qt then stops calling the filters after it.
    bool reached = false;

  protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)
            reached = true;
        // Returning false lets the event go on to the next filter and to the button, so the probe
        // only watches.
        return false;
    }
};

class ConformanceTest : public testing::Test {
  protected:
    // Each action and timing gets a new window, so no board, key state or plays carry over from
    // the row before; the generator's fixed seed, 7, makes the start's shuffle repeatable.
    void open(When when) {
        recorder.plays.clear();
        form = std::make_unique<Window>(std::make_unique<Xoshiro128Plus>(7));
        form->setBeeper([] {});
        // The recorder becomes the played listener, so recorder.plays collects everything the
        // window plays from here on.
        form->setPlayedListener(&recorder);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        startButton = form->findChild<QPushButton *>(QStringLiteral("start"));
        // The window's filter runs first (filters run last installed first); the probe after.
        startButton->removeEventFilter(form.get());
        startButton->installEventFilter(&reached);
        startButton->installEventFilter(form.get());
        // Plays caused by start itself are cleared, so the comparison covers only the action under
        // test.
        if (when == When::Started) {
            form->start();
            recorder.plays.clear();
        }
    }

    std::unique_ptr<Window> form;
    QPushButton *startButton = nullptr;
    Reached reached;
    Recorder recorder;
};

// The X keycode of a physical key.
quint32 keycodeOf(char key) {
    // A US letter's scan code plus the X11 keycode offset gives its X keycode; Space is 65, Return
    // 36, and every other key gets 23, the keycode Tab has in the key-events tests.
    const int i = usLetterIndex(key);
    if (i >= 0)
        return keys::kUsLetterScanCodes[static_cast<std::size_t>(i)] + keys::kX11KeycodeOffset;
    return key == kSpace ? 65 : key == kReturn ? 36 : 23;
}

// Every key action runs once for each timing in kWhens, with the row's keyboard map loaded so the
// window reads keycodes through that layout, and the events go straight to the start button.
TEST_F(ConformanceTest, KeyActions) {
    for (const KeyAction &action : kKeyActions) {
        for (When when : kWhens) {
            const std::string name = nameOf(action.what, when);
            open(when);
            const KeyboardTable &keyboard = keyboardOf(action.keyboard);
            ASSERT_TRUE(form->keyEvents().useKeymap(keyboard.name, keyboard.variant)) << name;
            // Taken from the board before the action, which after a start is the shuffled one.
            const auto expected = expectedPlays(action, form->game().cells);
            reached.reached = false;
            // A composed character arrives only as an input-method commit of the key's first-level
            // character, with no key-down or key-up.
            if (action.composing) {
                QInputMethodEvent compose(QString(QChar(char16_t(firstLevel(action)))), {});
                QApplication::sendEvent(startButton, &compose);
            } else {
                // AltGr maps to Qt's group switch modifier and Cmd to Meta, matching the X11 state
                // bits below.
                const Qt::KeyboardModifiers modifiers =
                    (action.held & kShift ? Qt::ShiftModifier : Qt::NoModifier) |
                    (action.held & kCtrl ? Qt::ControlModifier : Qt::NoModifier) |
                    (action.held & kAlt ? Qt::AltModifier : Qt::NoModifier) |
                    (action.held & kAltGr ? Qt::GroupSwitchModifier : Qt::NoModifier) |
                    (action.held & kCmd ? Qt::MetaModifier : Qt::NoModifier);
                // X11's state bits: Shift, Control, Mod1 (Alt), Mod4 (Super), Mod5 (AltGr).
                const quint32 state =
                    (action.held & kShift ? 0x01 : 0) | (action.held & kCtrl ? 0x04 : 0) |
                    (action.held & kAlt ? 0x08 : 0) | (action.held & kCmd ? 0x40 : 0) |
                    (action.held & kAltGr ? 0x80 : 0);
                const char32_t c = reported(action);
                // The key code is the reported character upper-cased; a reported 'q' becomes 'Q',
                // which equals Qt::Key_Q. Return and Tab use their named codes instead, and
                // Shift+Tab becomes Backtab.
                int key = static_cast<int>(QChar::toUpper(c));
                if (action.key == kReturn)
                    key = Qt::Key_Return;
                else if (action.key == kTab)
                    key = action.held & kShift ? Qt::Key_Backtab : Qt::Key_Tab;
                // Tab carries no text, as the toolkit sends it.
                const QString text = action.key == kTab ? QString() : QString::fromUcs4(&c, 1);
                QKeyEvent down(QEvent::KeyPress, key, modifiers, keycodeOf(action.key), 0, state,
                               text, action.repeat);
                QApplication::sendEvent(startButton, &down);
                // A repeat row stands for a key still held in auto-repeat, so it gets no key-up.
                if (!action.repeat) {
                    QKeyEvent up(QEvent::KeyRelease, key, modifiers, keycodeOf(action.key), 0,
                                 state, text);
                    QApplication::sendEvent(startButton, &up);
                }
            }
            EXPECT_EQ(recorder.plays, expected) << name;
            // Rows marked leftOut must be stopped by the window's filter before the probe sees
            // them; every other row must reach the button.
            EXPECT_EQ(!reached.reached, action.leftOut) << name;
        }
    }
}

// Touch and Pen fall to the default and press as the left button; the device passed with the event
// tells them apart.
Qt::MouseButton qtButton(pointer::Button button) {
    switch (button) {
    case pointer::Button::Middle:
        return Qt::MiddleButton;
    case pointer::Button::Right:
        return Qt::RightButton;
    case pointer::Button::Back:
        return Qt::BackButton;
    case pointer::Button::Forward:
        return Qt::ForwardButton;
    default:
        return Qt::LeftButton;
    }
}

TEST_F(ConformanceTest, PointerActions) {
    // The toolkit's mouse events for a finger and a pen come from devices of those kinds.
    const QPointingDevice touchScreen(
        QStringLiteral("touch screen"), 1001, QInputDevice::DeviceType::TouchScreen,
        QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 10, 0);
    const QPointingDevice stylus(QStringLiteral("stylus"), 1002, QInputDevice::DeviceType::Stylus,
                                 QPointingDevice::PointerType::Pen,
                                 QInputDevice::Capability::Position, 1, 3);
    for (const PointerAction &action : kPointerActions) {
        for (When when : kWhens) {
            const std::string name = nameOf(action.what, when);
            open(when);
            QWidget *tile = form->findChild<QWidget *>(QStringLiteral("tile%1").arg(kPointerTile));
            ASSERT_TRUE(tile);
            // Every step lands 18 pixels in from the tile's top-left corner.
            const QPointF at(18, 18);
            // Carries the buttons down across steps, so each event reports what is held after it:
            // a release clears its button and a press or double click adds it.
            Qt::MouseButtons held;
            for (int i = 0; i < action.stepCount; ++i) {
                const PointerStep &step = action.steps[static_cast<std::size_t>(i)];
                const Qt::MouseButton button = qtButton(step.button);
                const QPointingDevice *device = step.button == pointer::Button::Touch ? &touchScreen
                                                : step.button == pointer::Button::Pen
                                                    ? &stylus
                                                    : QPointingDevice::primaryPointingDevice();
                // Up steps release, Down steps press, and any other step is sent as a double
                // click.
                QEvent::Type type = QEvent::MouseButtonRelease;
                if (step.step == Step::Up) {
                    held &= ~button;
                } else {
                    held |= button;
                    type = step.step == Step::Down ? QEvent::MouseButtonPress
                                                   : QEvent::MouseButtonDblClick;
                }
                QMouseEvent event(type, at, tile->mapToGlobal(at), button, held, Qt::NoModifier,
                                  device);
                QApplication::sendEvent(tile, &event);
                // Taken by the tile, not passed on to the window.
                EXPECT_TRUE(event.isAccepted()) << name << ", step " << i;
            }
            // Compared once all steps are sent, since one play may need several steps.
            EXPECT_EQ(recorder.plays, expectedPlays(action)) << name;
        }
    }
}

} // namespace
} // namespace lemvaro::test
