#pragma once

#include "game.h"
#include "random.h"
#include "view.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>
#include <memory>

namespace lemvaro {

// The game's window on the Windows API: the board, the start button, the clock and the
// completion message. It owns the game and hands every input to it; the game draws through
// the View calls. Sizes follow the window's DPI (per-monitor aware).
class Form1 final : private View {
  public:
    // `random` feeds the shuffles; without one the window seeds its own from the clock.
    explicit Form1(std::unique_ptr<RandomSource> random = nullptr);
    ~Form1() override;
    Form1(const Form1 &) = delete;
    Form1 &operator=(const Form1 &) = delete;

    // Makes the window and its controls and runs Form_Load; false when Windows refused.
    bool create(HINSTANCE instance);
    HWND window() const { return m_hwnd; }

    const Game &game() const { return m_game; }

    // The event handlers, named after their control and event. Button is the MK_ flag of the
    // pressed button, Shift the MK_SHIFT / MK_CONTROL flags, X and Y the point in the tile.
    void Form_Load();
    void tile_MouseDown(int Index, int Button, int Shift, int X, int Y);
    void Command1_Click();
    void Command1_KeyDown(int KeyCode, int Shift);
    void Timer1_Timer();

  private:
    // View
    void setTilePicture(int cell, int picture) override;
    void setTileVisible(int cell, bool visible) override;
    void setClockText(const std::string &text) override;
    void setMessageVisible(bool visible) override;
    void setClockTimerEnabled(bool enabled) override;
    void beep() override;

    static LRESULT CALLBACK formProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK tileProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK command1Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paintTile(HWND hwnd, int cell);

    void registerClasses();
    void createControls();
    void applyDpi(UINT dpi); // fonts, pictures and control places for this DPI
    void drawPictures();     // abc for the current DPI
    void showPicture(int cell);
    void centreOnScreen();
    int scaled(int pixels) const; // a length at 96 dpi, in this window's pixels

    HINSTANCE m_instance = nullptr;
    HWND m_hwnd = nullptr;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
    Game m_game;
    std::unique_ptr<RandomSource> m_random;
    HBRUSH m_background = nullptr;

    UINT_PTR Timer1 = 0;                       // the clock's one-second tick; 0 while off
    HWND Command1 = nullptr;                   // "start"; the only control that takes the keyboard
    HWND jikan = nullptr;                      // the clock, "mm:ss"
    HWND Label2 = nullptr;                     // "Congratulations!"
    HWND Label1 = nullptr;                     // the credit line
    std::array<HBITMAP, kCellCount> abc{};     // picture v for cell value v, never shown itself
    std::array<HWND, kCellCount> tile{};       // tile k shows cell k
    std::array<int, kCellCount> m_pictureOf{}; // the picture each tile is to show
    HFONT m_startFont = nullptr;
    HFONT m_clockFont = nullptr;
    HFONT m_messageFont = nullptr;
    HFONT m_creditFont = nullptr;
};

} // namespace lemvaro
