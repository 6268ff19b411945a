// The Windows window as a screen reader finds it through MSAA: its controls in the game's
// reading order, named by their window texts, and the win raised as an alert when it shows,
// not before. (The roles annotated for the tiles, the clock and the message are not read back:
// Wine's accessibility proxy calls every window a client and keeps no annotation.) Needs an X
// display under Wine, which has no windows without one.
#include "accessibility.h"
#include "layout.h"
#include "middle.h"
#include "scripted_random.h"
#include "window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lemvaro {
namespace {

std::vector<HWND> alerts; // the windows an alert was raised for, in order

void CALLBACK onAlert(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                      DWORD) {
    if (event == EVENT_SYSTEM_ALERT && object == OBJID_CLIENT && child == CHILDID_SELF)
        alerts.push_back(window);
}

// Hands every waiting message on: an out-of-context event hook is called from the queue.
void pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

std::string textOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    char utf8[512] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

TEST(Accessibility, ControlsInReadingOrderAndTheWinAnAlert) {
    // Every press of the shuffle on cell 0, which moves nothing: a game starts on the solved
    // board, and its first press wins it.
    Window form(std::make_unique<test::ScriptedRandom>(std::deque<float>{}));
    ASSERT_TRUE(form.create(GetModuleHandleW(nullptr)));

    // The children in the order the system's proxy reads them: the board row by row, then the
    // controls as the description orders them.
    std::vector<std::string> read;
    std::vector<HWND> windows;
    for (HWND c = GetWindow(form.window(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        read.push_back(textOf(c));
        windows.push_back(c);
    }
    std::vector<std::string> expected;
    for (int v = 0; v < kCellCount; ++v)
        expected.push_back(Middle::tileName(v));
    for (const access::Part &part : access::kReadingOrder) {
        if (part.role != access::Role::Board)
            expected.push_back(layout::kControls[part.control].text);
    }
    ASSERT_EQ(read, expected);
    const HWND message = windows[kCellCount];

    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, onAlert,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    alerts.clear();
    form.start();
    pump();
    EXPECT_TRUE(alerts.empty()) << "an alert before the win";
    form.pointerDown(0, WM_LBUTTONDOWN, MK_LBUTTON);
    pump();
    EXPECT_TRUE(GetWindowLongW(message, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(alerts, std::vector<HWND>{message});
    UnhookWinEvent(hook);
}

} // namespace
} // namespace lemvaro
