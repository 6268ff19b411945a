#include "layout.h"
#include "pictures.h"
#include "qtimage.h"
#include "scripted_random.h"
#include "window.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lemvaro::test {
namespace {

QColor colour(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

QRect toQRect(const layout::Rect &r) {
    return QRect(r.left, r.top, r.width, r.height);
}

class WindowTest : public testing::Test {
  protected:
    void open(std::unique_ptr<RandomSource> random = std::make_unique<Xoshiro128Plus>(5)) {
        now = 0;
        form = std::make_unique<Window>(std::move(random), [this] { return now; });
        form->setBeeper([this] { ++beeps; });
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        startButton = form->findChild<QPushButton *>(QStringLiteral("start"));
        clockLabel = form->findChild<QLabel *>(QStringLiteral("clock"));
        message = form->findChild<QLabel *>(QStringLiteral("message"));
        timer = form->findChild<QTimer *>(QStringLiteral("tickTimer"));
        ASSERT_TRUE(startButton && clockLabel && message && timer);
    }

    QLabel *tile(int k) const { return form->findChild<QLabel *>(QStringLiteral("tile%1").arg(k)); }

    std::string board() const { return toString(form->game().cells); }

    // Every tile shows the picture of its cell's value.
    void expectScreenMatchesBoard() const {
        for (int k = 0; k < kCellCount; ++k) {
            const QImage shown = tile(k)->pixmap().toImage();
            EXPECT_EQ(shown, toQImage(tilePicture(form->game().cells[k], shown.devicePixelRatio()))
                                 .convertToFormat(shown.format()))
                << "tile " << k;
        }
    }

    std::unique_ptr<Window> form;
    QPushButton *startButton = nullptr;
    QLabel *clockLabel = nullptr;
    QLabel *message = nullptr;
    QTimer *timer = nullptr;
    int beeps = 0;
    double now = 0; // the window's monotonic clock, in milliseconds

    // The timer's tick, a second after the last one.
    void tickASecond() {
        now += layout::kTickMilliseconds;
        form->tick();
    }
};

TEST_F(WindowTest, WindowIsFixedWithTitleColourAndNoMaximise) {
    open();
    const QSize client(layout::kClientWidth, layout::kClientHeight);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(layout::kCaption));
    EXPECT_EQ(form->size(), client);
    EXPECT_EQ(form->minimumSize(), client);
    EXPECT_EQ(form->maximumSize(), client);
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(form->windowIcon().isNull());
    // The window paints its own colour where there is no control.
    const QImage shot = form->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), colour(layout::kBackground));
    EXPECT_EQ(shot.pixelColor(300, 100), colour(layout::kBackground));
}

TEST_F(WindowTest, OpensCentredOnTheScreen) {
    open();
    const QRect screen = form->screen()->geometry();
    const QRect frame = form->frameGeometry();
    EXPECT_NEAR(frame.center().x(), screen.center().x(), 1);
    EXPECT_NEAR(frame.center().y(), screen.center().y(), 1);
}

TEST_F(WindowTest, ControlsStandWhereTheyBelongAfterLoad) {
    open();
    for (const layout::Control &c : layout::kControls) {
        SCOPED_TRACE(c.name);
        auto *control = form->findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), toQRect(c.place));
        EXPECT_EQ(control->isVisible(), c.visible);
        EXPECT_EQ(control->font().bold(), c.bold);
        if (auto *label = qobject_cast<QLabel *>(control)) {
            EXPECT_EQ(label->text(), QString::fromUtf8(c.text));
            EXPECT_EQ(label->palette().color(QPalette::WindowText), colour(c.colour));
            EXPECT_EQ(label->palette().color(QPalette::Window), colour(layout::kBackground));
        } else {
            EXPECT_EQ(qobject_cast<QPushButton *>(control)->text(), QString::fromUtf8(c.text));
        }
    }
    EXPECT_FALSE(timer->isActive());
}

// Run twice: with this machine's faces, and with a wide stand-in for every face
// (WideFace.*, with a font configuration that knows DejaVu Sans alone).
TEST_F(WindowTest, EachControlsTextFitsAtTheLayoutsSizeOrAsFewPixelsLessAsNeeded) {
    open();
    int steppedDown = 0;
    for (const layout::Control &c : layout::kControls) {
        SCOPED_TRACE(c.name);
        const QFont font = form->findChild<QWidget *>(QString::fromLatin1(c.name))->font();
        const QString widest = QString::fromUtf8(c.fitText);
        QFont full = font;
        full.setPixelSize(layout::pixelsOf(c.points));
        const qreal fullWidth = QFontMetricsF(full).horizontalAdvance(widest);
        const QFontMetricsF metrics(font);
        EXPECT_LE(metrics.horizontalAdvance(widest), c.place.width);
        EXPECT_LE(metrics.height(), c.place.height + 1);
        if (fullWidth <= c.place.width) {
            EXPECT_EQ(font.pixelSize(), layout::pixelsOf(c.points));
        } else {
            ++steppedDown;
            // One pixel more and it would not fit.
            QFont larger = font;
            larger.setPixelSize(font.pixelSize() + 1);
            EXPECT_GT(QFontMetricsF(larger).horizontalAdvance(widest), c.place.width);
        }
    }
    // The wide face really is too wide at the layout's sizes: "Congratulations!" at least.
    if (qEnvironmentVariableIsSet("LEMVARO_WIDE_FACE")) {
        EXPECT_GE(steppedDown, 1);
    }
}

TEST_F(WindowTest, TextUsesAJapaneseGothicFaceWhereOneIsInstalled) {
    const QStringList gothics = {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                                 QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};
    QStringList installed;
    for (const QString &family : gothics) {
        if (QFontDatabase::hasFamily(family))
            installed << family;
    }
    if (installed.isEmpty())
        GTEST_SKIP() << "no Japanese Gothic face on this machine";
    open();
    for (QWidget *w : std::initializer_list<QWidget *>{startButton, clockLabel, message})
        EXPECT_TRUE(installed.contains(QFontInfo(w->font()).family()))
            << qPrintable(w->objectName()) << ": " << qPrintable(QFontInfo(w->font()).family());
}

TEST_F(WindowTest, TilesFormTheSolvedBoard) {
    open();
    for (int k = 0; k < kCellCount; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(tile(k), nullptr);
        EXPECT_EQ(tile(k)->geometry(), toQRect(layout::tileRect(k)));
        EXPECT_TRUE(tile(k)->isVisible());
        EXPECT_EQ(tile(k)->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(board(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ[]");
    expectScreenMatchesBoard();
}

TEST_F(WindowTest, OnlyTheStartButtonTakesFocus) {
    open();
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w != startButton) {
            EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << qPrintable(w->objectName());
        }
    }
    EXPECT_EQ(form->focusWidget(), startButton);
    // Only widgets: no hidden picture holder can ever be shown.
    EXPECT_EQ(form->findChildren<QLabel *>().size(), 3 + kCellCount);
}

TEST_F(WindowTest, AnyButtonAnywhereOnATilePresses) {
    struct {
        Qt::MouseButton button;
        QPoint at;
        Qt::KeyboardModifiers modifiers;
    } const cases[] = {
        {Qt::LeftButton, {18, 18}, Qt::NoModifier},
        {Qt::RightButton, {0, 0}, Qt::NoModifier},
        {Qt::MiddleButton, {35, 35}, Qt::NoModifier},
        {Qt::LeftButton, {35, 0}, Qt::ShiftModifier},
        {Qt::LeftButton, {0, 35}, Qt::ControlModifier},
    };
    for (const auto &c : cases) {
        open();
        QTest::mousePress(tile(25), c.button, c.modifiers, c.at);
        EXPECT_EQ(board(), "ABCDEFGHIJKLMNOPQRSTUVWXY[]Z")
            << c.button << " at " << c.at.x() << "," << c.at.y();
        expectScreenMatchesBoard();
        QTest::mouseRelease(tile(25), c.button, c.modifiers, c.at);
    }
}

TEST_F(WindowTest, PressesOutsideTheTilesDoNothing) {
    open();
    // Just outside the board beside the three tiles that can move (Z, T and U), and away from
    // it. Each press goes to the widget really under the point, so a tile that stood too far
    // out would take it and move.
    const layout::Rect z = layout::tileRect(25), u = layout::tileRect(20),
                       corner = layout::tileRect(27);
    for (QPoint at : {QPoint(z.left + z.width / 2, z.top + z.height),
                      QPoint(u.left + u.width, u.top + u.height / 2),
                      QPoint(corner.left + corner.width, corner.top + corner.height),
                      QPoint(layout::kBoardLeft - 1, layout::kBoardTop - 1), QPoint(5, 5)}) {
        QWidget *target = form->childAt(at);
        if (!target)
            target = form.get();
        const QPoint local = target->mapFrom(form.get(), at);
        QTest::mousePress(target, Qt::LeftButton, {}, local);
        QTest::mouseRelease(target, Qt::LeftButton, {}, local);
        EXPECT_EQ(board(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ[]") << at.x() << "," << at.y();
    }
}

TEST_F(WindowTest, TheSecondPressOfADoubleClickCounts) {
    open();
    // The toolkit reports a quick second press as a double-click event instead.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(10, 10),
                    tile(25)->mapToGlobal(QPointF(10, 10)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(tile(25), &dbl);
    EXPECT_EQ(board(), "ABCDEFGHIJKLMNOPQRSTUVWXY[]Z");
}

TEST_F(WindowTest, LetterKeysMoveTheirTileWithOrWithoutShift) {
    struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *after;
    } const cases[] = {
        {Qt::Key_Z, Qt::NoModifier, "ABCDEFGHIJKLMNOPQRSTUVWXY[]Z"},
        {Qt::Key_Z, Qt::ShiftModifier, "ABCDEFGHIJKLMNOPQRSTUVWXY[]Z"},
        {Qt::Key_T, Qt::NoModifier, "ABCDEFGHIJKLMNOPQRS[]VWXYZTU"},
        {Qt::Key_U, Qt::ShiftModifier, "ABCDEFGHIJKLMNOPQRS[]VWXYZTU"},
        {Qt::Key_A, Qt::NoModifier, "ABCDEFGHIJKLMNOPQRSTUVWXYZ[]"},
        {Qt::Key_BracketLeft, Qt::NoModifier, "ABCDEFGHIJKLMNOPQRSTUVWXYZ[]"},
        {Qt::Key_At, Qt::NoModifier, "ABCDEFGHIJKLMNOPQRSTUVWXYZ[]"},
        {Qt::Key_5, Qt::NoModifier, "ABCDEFGHIJKLMNOPQRSTUVWXYZ[]"},
    };
    for (const auto &c : cases) {
        open();
        QTest::keyClick(startButton, c.key, c.modifiers);
        EXPECT_EQ(board(), c.after) << "key " << c.key;
        expectScreenMatchesBoard();
    }
    // Typed characters, lower case included, arrive as the letter's key.
    open();
    QTest::keyClick(startButton, 'z');
    EXPECT_EQ(board(), "ABCDEFGHIJKLMNOPQRSTUVWXY[]Z");
}

TEST_F(WindowTest, StartShufflesAndRunsTheClock) {
    open();
    QTest::mouseClick(startButton, Qt::LeftButton);
    EXPECT_NE(board(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ[]");
    EXPECT_TRUE(isWellFormed(form->game().cells));
    EXPECT_TRUE(form->game().playing);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(clockLabel->text(), QStringLiteral("00:00"));
    EXPECT_FALSE(message->isVisible());
    for (int k = 0; k < kCellCount; ++k)
        EXPECT_TRUE(tile(k)->isVisible()) << k;
    expectScreenMatchesBoard();

    for (int n = 0; n < 61; ++n)
        tickASecond();
    EXPECT_EQ(clockLabel->text(), QStringLiteral("01:01"));
}

// Names the widgets that paint, the window included.
class PaintLog : public QObject {
  public:
    explicit PaintLog(QWidget *window) {
        window->installEventFilter(this);
        for (QWidget *w : window->findChildren<QWidget *>())
            w->installEventFilter(this);
    }
    std::set<std::string> painted;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            painted.insert(watched->objectName().toStdString());
        return false;
    }
};

TEST_F(WindowTest, ATickOrAMoveRepaintsOnlyWhatChanged) {
    open();
    QTest::mouseClick(startButton, Qt::LeftButton);
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };
    settle();
    PaintLog log(form.get());
    tickASecond();
    settle();
    EXPECT_EQ(log.painted, std::set<std::string>{"clock"});

    // Z's key: whichever way the shuffled board lets Z move, only the cells it changed repaint.
    const std::string before = board();
    log.painted.clear();
    for (int key = 'A'; key <= 'Z' && board() == before; ++key) {
        QTest::keyClick(startButton, static_cast<Qt::Key>(key));
        settle();
    }
    ASSERT_NE(board(), before);
    std::set<std::string> changed;
    for (int k = 0; k < kCellCount; ++k) {
        if (board()[static_cast<std::size_t>(k)] != before[static_cast<std::size_t>(k)])
            changed.insert("tile" + std::to_string(k));
    }
    EXPECT_EQ(log.painted, changed);
}

TEST_F(WindowTest, SpaceAndReturnStartOneGameAPressHeldOrNot) {
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        open(std::make_unique<ScriptedRandom>(std::deque<float>{drawFor(25)}));
        QSignalSpy clicks(startButton, &QPushButton::clicked);
        QTest::keyPress(startButton, key);
        EXPECT_EQ(board(), "ABCDEFGHIJKLMNOPQRSTUVWXY[]Z") << key;
        EXPECT_TRUE(form->game().playing) << key;
        EXPECT_TRUE(timer->isActive()) << key;
        // The auto-repeats of the held key: had they started games, Z would be back in place
        // after the second, since the scripted shuffle presses only A after its first draw.
        QTest::mousePress(tile(27), Qt::LeftButton); // Z back: a win
        ASSERT_FALSE(form->game().playing) << key;
        for (int n = 0; n < 3; ++n) {
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(startButton, &repeat);
        }
        QTest::keyRelease(startButton, key);
        EXPECT_FALSE(form->game().playing) << key;
        EXPECT_TRUE(message->isVisible()) << key;
        // The button never clicked on its own: the press started the one game.
        EXPECT_EQ(clicks.count(), 0) << key;
    }
}

TEST_F(WindowTest, TheTimerTicksTheClock) {
    open();
    QTest::mouseClick(startButton, Qt::LeftButton);
    EXPECT_EQ(timer->interval(), layout::kTickMilliseconds);
    // A real tick from the event loop, not a direct call; by the window's clock a second has
    // passed when it comes.
    now += layout::kTickMilliseconds;
    QSignalSpy ticks(timer, &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(3 * layout::kTickMilliseconds));
    EXPECT_EQ(clockLabel->text(), QStringLiteral("00:01"));
    EXPECT_TRUE(timer->isActive()); // the next second asked for
}

TEST_F(WindowTest, AWholeGameEndsOnceWithMessageBeepAndStoppedClock) {
    // The shuffle: Z jumps right, every other press is on A (which never moves).
    open(std::make_unique<ScriptedRandom>(std::deque<float>{drawFor(25)}));
    QTest::mouseClick(startButton, Qt::LeftButton);
    ASSERT_EQ(board(), "ABCDEFGHIJKLMNOPQRSTUVWXY[]Z");
    for (int n = 0; n < 7; ++n)
        tickASecond();

    QTest::mousePress(tile(27), Qt::LeftButton); // Z jumps back: solved
    EXPECT_EQ(board(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ[]");
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(clockLabel->text(), QStringLiteral("00:07"));
    EXPECT_FALSE(form->game().playing);
    expectScreenMatchesBoard();

    // Moving away and back again completes nothing more; the message stays up.
    QTest::mousePress(tile(25), Qt::LeftButton);
    QTest::mousePress(tile(27), Qt::LeftButton);
    QTest::keyClick(startButton, Qt::Key_A);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(clockLabel->text(), QStringLiteral("00:07"));

    // A new start hides the message and resets the clock.
    QTest::mouseClick(startButton, Qt::LeftButton);
    EXPECT_FALSE(message->isVisible());
    EXPECT_EQ(clockLabel->text(), QStringLiteral("00:00"));
    EXPECT_TRUE(timer->isActive());
}

} // namespace
} // namespace lemvaro::test

namespace lemvaro::test {
namespace {

QString accessibleName(QObject *object) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

TEST_F(WindowTest, AScreenReaderCanReadAndPlayTheBoard) {
    open(std::make_unique<ScriptedRandom>(std::deque<float>{drawFor(25)}));
    // The window is a frame; its parts come in reading order, the board first.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    ASSERT_EQ(window->childCount(), 5);
    QStringList names;
    for (int i = 0; i < window->childCount(); ++i) {
        EXPECT_EQ(window->indexOfChild(window->child(i)), i);
        EXPECT_EQ(window->child(i)->parent(), window);
        names << window->child(i)->text(QAccessible::Name);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("board"), QStringLiteral("Congratulations!"),
                                  QStringLiteral("start"), QStringLiteral("00:00"),
                                  form->findChild<QLabel *>(QStringLiteral("credit"))->text()}));

    // The board is a table of 4 rows of 7 cells, each cell the tile of its place, named by
    // what it shows, and the tiles are the board's children cell by cell.
    QAccessibleInterface *grid = window->child(0);
    EXPECT_EQ(grid->role(), QAccessible::Table);
    QAccessibleTableInterface *table = grid->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->columnCount(), 7);
    ASSERT_EQ(grid->childCount(), kCellCount);
    EXPECT_EQ(table->cellAt(4, 0), nullptr);
    EXPECT_EQ(table->cellAt(0, 7), nullptr);
    QString shown;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 7; ++column) {
            const int k = 7 * row + column;
            QAccessibleInterface *cell = table->cellAt(row, column);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->object(), tile(k));
            EXPECT_EQ(grid->child(k), cell);
            EXPECT_EQ(grid->indexOfChild(cell), k);
            EXPECT_EQ(cell->parent(), grid);
            EXPECT_EQ(cell->role(), QAccessible::Button);
            ASSERT_NE(cell->tableCellInterface(), nullptr);
            EXPECT_EQ(cell->tableCellInterface()->rowIndex(), row);
            EXPECT_EQ(cell->tableCellInterface()->columnIndex(), column);
            EXPECT_EQ(cell->tableCellInterface()->table(), grid);
            shown += cell->text(QAccessible::Name).left(1);
        }
    }
    EXPECT_EQ(shown, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZss"));
    EXPECT_EQ(accessibleName(startButton), QStringLiteral("start"));
    EXPECT_EQ(accessibleName(clockLabel), QStringLiteral("00:00"));

    // The tile is a button with a press action, and its name follows the move.
    QAccessibleInterface *z = QAccessible::queryAccessibleInterface(tile(25));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->role(), QAccessible::Button);
    ASSERT_NE(z->actionInterface(), nullptr);
    z->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(board(), "ABCDEFGHIJKLMNOPQRSTUVWXY[]Z");
    EXPECT_EQ(accessibleName(tile(25)), QStringLiteral("slab, left half"));
    EXPECT_EQ(accessibleName(tile(26)), QStringLiteral("slab, right half"));
    EXPECT_EQ(accessibleName(tile(27)), QStringLiteral("Z"));
}

TEST_F(WindowTest, TheClockAndTheCompletionMessageAreReadable) {
    open(std::make_unique<ScriptedRandom>(std::deque<float>{drawFor(25)}));
    QTest::mouseClick(startButton, Qt::LeftButton);
    tickASecond();
    EXPECT_EQ(accessibleName(clockLabel), QStringLiteral("00:01"));

    QAccessibleInterface *messageAccessible = QAccessible::queryAccessibleInterface(message);
    ASSERT_NE(messageAccessible, nullptr);
    EXPECT_EQ(messageAccessible->role(), QAccessible::Notification);
    EXPECT_TRUE(messageAccessible->state().invisible);
    QTest::mousePress(tile(27), Qt::LeftButton); // solves the board
    EXPECT_FALSE(messageAccessible->state().invisible);
    EXPECT_EQ(messageAccessible->text(QAccessible::Name), QStringLiteral("Congratulations!"));
}

TEST_F(WindowTest, TheMessageIsANotificationToAReaderListeningAsTheWindowOpens) {
    // A screen reader already running asks for each label as it gets its text, and the toolkit
    // keeps the first answer: the window knows its message by then.
    struct Listening {
        Listening() { QAccessible::setActive(true); }
        ~Listening() { QAccessible::setActive(false); }
    } listening;
    open();
    QAccessibleInterface *messageAccessible = QAccessible::queryAccessibleInterface(message);
    ASSERT_NE(messageAccessible, nullptr);
    EXPECT_EQ(messageAccessible->role(), QAccessible::Notification);
}

} // namespace
} // namespace lemvaro::test
