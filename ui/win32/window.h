#pragma once

#include "keyevents.h"
#include "layout.h"
#include "middle.h"
#include "random.h"
#include "screen.h"
#include "takenkeys.h"

#include <windows.h>

#include <array>
#include <functional>
#include <memory>

namespace lemvaro {

// The game's window on the Windows API: the board, the start button, the clock and the
// completion message. It turns the window's messages into the middle's handlers and shows
// what the middle asks for. Sizes follow the window's DPI (per-monitor aware).
class Window final : private Screen {
  public:
    // `random` feeds the shuffles; without one the middle seeds its own from the clock.
    explicit Window(std::unique_ptr<RandomSource> random = nullptr);
    ~Window() override;
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    // Makes the window and its controls and runs open; false when Windows refused.
    bool create(HINSTANCE instance);
    // Shows the window as the program was asked to start (WinMain's nCmdShow), but never
    // maximised: the window keeps its size.
    void show(int command);
    HWND window() const { return m_hwnd; }

    const Game &game() const { return m_middle.game(); }
    // Told of every press and start the game takes (Middle::setPlayedListener).
    void setPlayedListener(Middle::PlayedListener *listener) {
        m_middle.setPlayedListener(listener);
    }
    // The keyboard layout keys are read in; the thread's own (Windows' layout of the moment)
    // unless one is given here.
    void setKeyboardLayout(const KeyboardLayout *layout) { m_layout = layout; }
    // Where the window reads the system's contrast setting (systemContrast unless replaced:
    // tests give the setting this way, as Wine cannot switch High Contrast on).
    using ContrastSource = std::function<look::Request()>;
    void setContrastSource(ContrastSource source) { m_contrast = std::move(source); }

    // The event handlers, named after their control and event: each hands its event on.
    void open();
    // A mouse message on tile cell; true when the system's own handling is to be left out.
    bool pointerDown(int cell, UINT message, WPARAM wParam);
    void start();
    // A WM_KEYDOWN or WM_SYSKEYDOWN on the start button: what the game makes of it.
    keys::Decision keyDown(WPARAM virtualKey, LPARAM lParam);
    void tick();

  private:
    // Screen
    void showTilePicture(int cell, int picture, const std::string &name) override;
    void setTileVisible(int cell, bool visible) override;
    void setClockText(const std::string &text) override;
    void setMessageVisible(bool visible) override;
    void scheduleTick(int milliseconds) override;
    void beep() override;
    void setLook(const look::Colours &colours) override;

    static LRESULT CALLBACK formProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK tileProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK startProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR data);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleKey(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void paintTile(HWND hwnd, int cell);

    void registerClasses();
    void createControls();
    void applyDpi(UINT dpi); // fonts, pictures and control places for this DPI
    void drawPictures();     // m_pictures for the current DPI, in the look's colours
    std::uint32_t textColourOf(const layout::Control &control) const; // a label's, in the look
    void centreOnScreen();
    int scaled(int pixels) const; // a length at 96 dpi, in this window's pixels

    Middle m_middle;
    const KeyboardLayout *m_layout = nullptr;
    HINSTANCE m_instance = nullptr;
    HWND m_hwnd = nullptr;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
    ContrastSource m_contrast;
    HBRUSH m_background = nullptr; // the look's window colour
    std::uint32_t m_windowColour = layout::kBackground;
    // The clock's, the message's and the credit's text colours in the look.
    std::array<std::uint32_t, 3> m_textColours = {layout::kClock.colour, layout::kMessage.colour,
                                                  layout::kCredit.colour};
    // The keys the game took: what follows them (their release, their characters, Alt's
    // release after a system key) is not passed on either (keys::TakenKeys).
    keys::TakenKeys m_taken;

    bool m_tickTimer = false; // the clock's tick is scheduled
    // The layout's controls in its order: m_startButton ("start", the only control that takes the
    // keyboard), m_clockLabel (the clock, "mm:ss"), m_messageLabel ("Congratulations!"),
    // m_creditLabel (the credit).
    std::array<HWND, layout::kControlCount> m_controls{};
    std::array<HFONT, layout::kControlCount> m_fonts{};
    HWND m_startButton = nullptr;
    HWND m_clockLabel = nullptr;
    HWND m_messageLabel = nullptr;
    std::array<HBITMAP, kCellCount> m_pictures{}; // picture v for cell value v, never shown itself
    std::array<HWND, kCellCount> tile{};          // tile k shows cell k
    std::array<int, kCellCount> m_picture{};      // the picture each tile shows
};

} // namespace lemvaro
