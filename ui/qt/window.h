#pragma once

#include "keyevents.h"
#include "layout.h"
#include "middle.h"
#include "platform.h"
#include "random.h"
#include "screen.h"
#include "takenkeys.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>

class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;

namespace lemvaro {

class Bell;
class Placement;
class SizeKeeper;
class TileLabel;

// The game's window on Qt: the board, the start button, the clock and the completion message.
// It turns the toolkit's events into the middle's handlers and shows what the middle asks for.
class Window : public QWidget, private Screen {
    Q_OBJECT
  public:
    // Milliseconds of a monotonic clock, for the game's clock.
    using Clock = std::function<double()>;

    // `random` feeds the shuffles (without one the middle seeds its own from the clock);
    // `clock` is the steady clock unless given.
    explicit Window(std::unique_ptr<RandomSource> random = nullptr, Clock clock = {},
                    QWidget *parent = nullptr);
    ~Window() override;

    const Game &game() const { return m_middle.game(); }
    // Told of every press and start the game takes (Middle::setPlayedListener).
    void setPlayedListener(Middle::PlayedListener *listener) {
        m_middle.setPlayedListener(listener);
    }
    // How the window describes its keys (a named keyboard map instead of the display's).
    KeyEvents &keyEvents() { return m_keyEvents; }
    // What a beep does; the platform's beep unless replaced (tests count beeps this way).
    void setBeeper(std::function<void()> beeper) { m_beeper = std::move(beeper); }

    // The event handlers, named after their control and event: each hands its event on.
    void open();
    // A pointer's event on tile cell; true when the toolkit is to handle it no further.
    bool pointerDown(int cell, const pointer::PointerEvent &event);
    void start();
    // True when the button's own handling of the key is to be left out.
    bool keyDown(const QKeyEvent &event);
    void tick();

    // What the desktop says about contrast (PlatformContrast), as the window opens and
    // whenever it changes: the middle decides the look, and the window takes it.
    void setContrast(const look::Request &request);
    const look::Colours &colours() const { return m_middle.colours(); }

    // The first show waits for the window manager to tell its frame (Placement).
    void setVisible(bool visible) override;

    // The window's parts, as a screen reader finds them (windowaccessibility.h); each null
    // until it is made. The board's object stands for the table of the tiles.
    QObject *board() const { return m_board; }
    QWidget *control(std::size_t index) const { return m_controls[index]; } // layout::kControls
    TileLabel *tileAt(int cell) const { return tile[cell]; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

  private:
    // Screen
    void showTilePicture(int cell, int picture, const std::string &name) override;
    void setTileVisible(int cell, bool visible) override;
    void setClockText(const std::string &text) override;
    void setMessageVisible(bool visible) override;
    void scheduleTick(int milliseconds) override;
    void beep() override;
    void setLook(const look::Colours &colours) override;

    void createControls();
    void makeControl(std::size_t index); // the layout's control `index`, into m_controls
    void picturesForScreen(); // m_pictures drawn for the screen's pixel ratio, the tiles shown anew
    void drawPictures();      // m_pictures at m_picturesRatio in the look's colours

    Middle m_middle;
    Clock m_clock;
    WindowSystem m_system;              // found once, as the window is made
    KeyEvents m_keyEvents;              // what a key-down is, on every keyboard layout
    keys::TakenKeys m_taken;            // the keys the game took, until they are let go
    Placement *m_placement = nullptr;   // where the window goes
    SizeKeeper *m_sizeKeeper = nullptr; // normal, at its size, whatever the window manager does
    std::unique_ptr<Bell> m_bell;       // the platform's beep
    std::function<void()> m_beeper;

    // The layout's controls by their index in it: the start button, the clock and the message
    // are three of them.
    std::array<QWidget *, layout::kControlCount> m_controls{};
    QObject *m_board = nullptr;                 // the board's object, for a screen reader
    QTimer *m_tickTimer = nullptr;              // the clock's tick, when the middle asks for one
    QPushButton *m_startButton = nullptr;       // "start"; the only control that takes the keyboard
    QLabel *m_clockLabel = nullptr;             // the clock, "mm:ss"
    QLabel *m_messageLabel = nullptr;           // "Congratulations!"
    std::array<QPixmap, kCellCount> m_pictures; // picture v for cell value v, never shown itself
    std::array<TileLabel *, kCellCount> tile{}; // tile k shows cell k
    qreal m_picturesRatio = 0;                  // the device pixel ratio m_pictures is drawn for
    bool m_watchingScreen = false;
};

} // namespace lemvaro
