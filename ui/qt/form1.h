#pragma once

#include "game.h"
#include "keycodes.h"
#include "random.h"
#include "view.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;

namespace lemvaro {

class Placement;
class TileLabel;

// The game's window: the board, the start button, the clock and the completion message.
// It owns the game and hands every input to it; the game draws through the View calls.
class Form1 : public QWidget, private View {
    Q_OBJECT
  public:
    // `random` feeds the shuffles; without one the window seeds its own from the clock.
    explicit Form1(std::unique_ptr<RandomSource> random = nullptr, QWidget *parent = nullptr);
    ~Form1() override;

    const Game &game() const { return m_game; }
    // What a beep does; the platform's beep unless replaced (tests count beeps this way).
    void setBeeper(std::function<void()> beeper) { m_beeper = std::move(beeper); }

    // The event handlers, named after their control and event.
    void Form_Load();
    void tile_MouseDown(int Index, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                        int Y);
    void Command1_Click();
    void Command1_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift);
    void Timer1_Timer();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

  private:
    // View
    void setTilePicture(int cell, int picture) override;
    void setTileVisible(int cell, bool visible) override;
    void setClockText(const std::string &text) override;
    void setMessageVisible(bool visible) override;
    void setClockTimerEnabled(bool enabled) override;
    void beep() override;

    void createControls();
    bool renderPictures();      // false when abc is already drawn for this screen's pixel ratio
    void showPicture(int cell); // tile `cell` takes the picture it is to show
    void picturesForScreen();

    Game m_game;
    KeyCodes m_keyCodes;              // the key code of a key-down, on every keyboard layout
    Placement *m_placement = nullptr; // where the window goes and how it stays there
    std::unique_ptr<RandomSource> m_random;
    std::function<void()> m_beeper;

    QTimer *Timer1 = nullptr;                   // the clock's one-second tick
    QPushButton *Command1 = nullptr;            // "start"; the only control that takes the keyboard
    QLabel *jikan = nullptr;                    // the clock, "mm:ss"
    QLabel *Label2 = nullptr;                   // "Congratulations!"
    QLabel *Label1 = nullptr;                   // the credit line
    std::array<QPixmap, kCellCount> abc;        // picture v for cell value v, never shown itself
    std::array<TileLabel *, kCellCount> tile{}; // tile k shows cell k
    std::array<int, kCellCount> m_pictureOf{};  // the picture each tile is to show
    qreal m_picturesRatio = 0;                  // the device pixel ratio abc is drawn for
    bool m_watchingScreen = false;
};

} // namespace lemvaro
