// A storm of random input on a real window: presses anywhere with any button, double-clicks,
// any key, starts and clock ticks. Nothing may crash, and the board on screen must always be
// the board in the game.
#include "invariants.h"
#include "layout.h"
#include "pictures.h"
#include "qtimage.h"
#include "window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

namespace lemvaro::test {
namespace {

TEST(RandomPlay, AHundredThousandEventsLeaveTheScreenTrue) {
    Window form(std::make_unique<Xoshiro128Plus>(11));
    int beeps = 0;
    form.setBeeper([&] { ++beeps; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *startButton = form.findChild<QPushButton *>(QStringLiteral("start"));
    ASSERT_NE(startButton, nullptr);
    std::array<QLabel *, kCellCount> tiles{};
    std::array<QImage, kCellCount> pictures;
    for (int k = 0; k < kCellCount; ++k) {
        tiles[k] = form.findChild<QLabel *>(QStringLiteral("tile%1").arg(k));
        ASSERT_NE(tiles[k], nullptr);
        pictures[k] = toQImage(tilePicture(k, form.devicePixelRatioF()));
    }
    auto screenIsTrue = [&] {
        for (int k = 0; k < kCellCount; ++k) {
            const QImage shown = tiles[k]->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
            if (shown != pictures[form.game().cells[k]])
                return false;
        }
        return true;
    };

    std::mt19937 rng(2026);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton,
                                       Qt::BackButton};
    constexpr int kEvents = 100000;
    QElapsedTimer clock;
    clock.start();
    int moves = 0, keyMoves = 0; // presses and keys that moved a tile
    for (int n = 0; n < kEvents; ++n) {
        const int kind = pick(1000);
        const Cells before = form.game().cells;
        if (kind < 600) {
            // A press or a double-click at any point of the window, tiles or not.
            const QPoint at(pick(layout::kClientWidth), pick(layout::kClientHeight));
            QWidget *target = form.childAt(at);
            if (!target)
                target = &form;
            const QPointF local = target->mapFrom(&form, QPointF(at));
            const Qt::MouseButton button = buttons[pick(4)];
            const QEvent::Type type =
                pick(4) == 0 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
            QMouseEvent press(type, local, target->mapToGlobal(local), button, button,
                              Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, local, target->mapToGlobal(local),
                                button, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(target, &release);
            moves += form.game().cells != before;
        } else if (kind < 950) {
            // Any key code at all, letters half of the time; Space and Return not here, as
            // they would start a game on every other key.
            int key = pick(2) ? Qt::Key_A + pick(26) : static_cast<int>(rng());
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
                key == Qt::Key_Select)
                key = Qt::Key_Q;
            QKeyEvent down(QEvent::KeyPress, key, pick(2) ? Qt::ShiftModifier : Qt::NoModifier);
            QApplication::sendEvent(startButton, &down);
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
            QApplication::sendEvent(startButton, &up);
            keyMoves += form.game().cells != before;
        } else if (kind < 952) {
            startButton->click();
        } else {
            form.tick();
        }
        if (n % 5000 == 0) {
            ASSERT_TRUE(screenIsTrue()) << "after " << n << " events";
        }
        ASSERT_EQ(brokenPromise(form.game()), "") << "after " << n << " events";
    }
    EXPECT_TRUE(screenIsTrue());
    // The storm really played: mouse presses and letter keys moved tiles thousands of times.
    EXPECT_GT(moves, 2000);
    EXPECT_GT(keyMoves, 1000);
    std::printf("%d random events in %.1f s\n", kEvents, clock.elapsed() / 1000.0);
}

} // namespace
} // namespace lemvaro::test
