// The Windows window's look as High Contrast comes and goes while a game runs: the labels
// painted in the system's colours and back in the game's own, the game going on. The setting
// is given to the window (Wine cannot switch High Contrast on); the messages are the system's.
// Needs an X display under Wine.
#include "contrast.h"
#include "layout.h"
#include "scripted_random.h"
#include "window.h"

#include <gtest/gtest.h>

#include <utility>

namespace lemvaro {
namespace {

// The credit line: the label whose text starts with the copyright sign.
HWND creditOf(HWND form) {
    for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t text[64] = {};
        GetWindowTextW(c, text, 64);
        if (text[0] == 0xA9)
            return c;
    }
    return nullptr;
}

// The text and background colours the window gives a label as it paints.
std::pair<COLORREF, COLORREF> paintedColours(HWND form, HWND label) {
    HDC dc = CreateCompatibleDC(nullptr);
    SendMessageW(form, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(label));
    const std::pair<COLORREF, COLORREF> colours{GetTextColor(dc), GetBkColor(dc)};
    DeleteDC(dc);
    return colours;
}

TEST(LookWindow, HighContrastComesAndGoesWhileAGameRuns) {
    const SysColours black = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255),
                              RGB(26, 235, 255)};
    DWORD flags = 0;
    Window form(std::make_unique<test::ScriptedRandom>(
        std::deque<float>{test::drawFor(25), test::drawFor(24), test::drawFor(17)}));
    form.setContrastSource([&] { return contrastRequest(flags, black); });
    ASSERT_TRUE(form.create(GetModuleHandleW(nullptr)));
    HWND credit = creditOf(form.window());
    ASSERT_NE(credit, nullptr);
    const auto standard = std::make_pair(RGB(0xC0, 0, 0), RGB(0xFF, 0xC0, 0x80));
    EXPECT_EQ(paintedColours(form.window(), credit), standard);

    form.start();
    const Game before = form.game();
    const struct {
        DWORD flags;
        UINT message;
        WPARAM what;
        std::pair<COLORREF, COLORREF> painted;
    } steps[] = {
        {HCF_HIGHCONTRASTON,
         WM_SETTINGCHANGE,
         SPI_SETHIGHCONTRAST,
         {RGB(255, 255, 255), RGB(0, 0, 0)}},
        {0, WM_SETTINGCHANGE, SPI_SETWORKAREA, {RGB(255, 255, 255), RGB(0, 0, 0)}}, // another
        {0, WM_SYSCOLORCHANGE, 0, standard},
        {HCF_HIGHCONTRASTON, WM_SYSCOLORCHANGE, 0, {RGB(255, 255, 255), RGB(0, 0, 0)}},
        {0, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, standard},
    };
    for (const auto &step : steps) {
        flags = step.flags;
        SendMessageW(form.window(), step.message, step.what, 0);
        EXPECT_EQ(paintedColours(form.window(), credit), step.painted)
            << step.message << " " << step.what;
        EXPECT_EQ(form.game().cells, before.cells);
        EXPECT_TRUE(form.game().playing);
    }
    DestroyWindow(form.window());
}

} // namespace
} // namespace lemvaro
