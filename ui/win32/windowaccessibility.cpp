#include "windowaccessibility.h"

#include "accessibility.h"
#include "board.h"

#include <objbase.h>

#include <initguid.h> // oleacc.h's GUIDs defined here, not taken from a library
#include <oleacc.h>

namespace lemvaro::msaa {

namespace {

// MSAA's role for a role of the description; 0 where the system's proxy has it right already
// (a button's, a static text's).
long msaaRole(access::Role role) {
    switch (role) {
    case access::Role::Tile:
        return ROLE_SYSTEM_PUSHBUTTON; // a window of the game's own class: "client" unannotated
    case access::Role::Clock:
        return ROLE_SYSTEM_CLOCK;
    case access::Role::Announcement:
        return ROLE_SYSTEM_ALERT;
    default:
        return 0;
    }
}

// Annotates the role of `window`'s client object, through the system's annotation service
// (COM, started on this thread if it is not yet). Without it the window keeps its proxy's.
void annotateRole(HWND window, long role) {
    if (!role)
        return;
    static IAccPropServices *services = [] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        IAccPropServices *s = nullptr;
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IAccPropServices, reinterpret_cast<void **>(&s))))
            s = nullptr;
        return s;
    }();
    if (!services)
        return;
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = role;
    services->SetHwndProp(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_ROLE,
                          value);
}

// Puts `window` last among its siblings: called in reading order, it leaves them in that order.
void readNext(HWND window) {
    SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

} // namespace

void describe(const std::function<HWND(std::size_t)> &controlOf,
              const std::function<HWND(int)> &tileOf) {
    for (const access::Part &part : access::kReadingOrder) {
        if (part.role == access::Role::Board) {
            // No table of windows: the tiles, row by row.
            for (int k = 0; k < kCellCount; ++k) {
                readNext(tileOf(k));
                annotateRole(tileOf(k), msaaRole(access::Role::Tile));
            }
            continue;
        }
        const HWND window = controlOf(static_cast<std::size_t>(part.control));
        readNext(window);
        annotateRole(window, msaaRole(part.role));
    }
}

void announce(HWND message) {
    NotifyWinEvent(EVENT_SYSTEM_ALERT, message, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace lemvaro::msaa
