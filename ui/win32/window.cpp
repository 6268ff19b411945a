#include "window.h"

#include "contrast.h"
#include "focus.h"

#include "keyevents.h"
#include "layout.h"
#include "mouseevents.h"
#include "pictures.h"
#include "text.h"
#include "windowaccessibility.h"
#include "windowplace.h"
#include "windowstate.h"

#include <commctrl.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

namespace lemvaro {

namespace {

constexpr wchar_t kFormClass[] = L"LemvaroWindow";
constexpr wchar_t kTileClass[] = L"LemvaroTile";
constexpr UINT_PTR kTickTimerId = 1;
constexpr int kStartId = 1;
constexpr UINT_PTR kStartSubclass = 1;
constexpr int kIconId = 1; // the island, in lemvaro.rc

COLORREF colourOf(std::uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The per-monitor DPI calls came with Windows 10 (1607); older systems and older Wine do
// without them, at the system DPI.
template <typename F> F systemCall(const wchar_t *dll, const char *name) {
    HMODULE module = GetModuleHandleW(dll);
    if (!module)
        module = LoadLibraryW(dll);
    if (!module)
        return nullptr;
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

using GetDpiForWindowFn = UINT(WINAPI *)(HWND);
using AdjustForDpiFn = BOOL(WINAPI *)(LPRECT, DWORD, BOOL, DWORD, UINT);
using GetDpiForMonitorFn = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);

UINT systemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

UINT dpiOfWindow(HWND hwnd) {
    static const auto get = systemCall<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
    if (get) {
        if (const UINT dpi = get(hwnd))
            return dpi;
    }
    return systemDpi();
}

UINT dpiOfMonitor(HMONITOR monitor) {
    static const auto get = systemCall<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    if (get && get(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y) == S_OK && x > 0)
        return x;
    return systemDpi();
}

constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kFormExStyle = 0;

// The client area's size in device pixels at `dpi`.
SIZE clientSize(UINT dpi) {
    const double scale = dpi / static_cast<double>(USER_DEFAULT_SCREEN_DPI);
    return {place::devicePixels(layout::kClientWidth, scale),
            place::devicePixels(layout::kClientHeight, scale)};
}

// The frame Windows draws around a client area of `client` device pixels at `dpi`.
place::Margins frameAt(UINT dpi, SIZE client) {
    RECT r{0, 0, client.cx, client.cy};
    static const auto adjust =
        systemCall<AdjustForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (!adjust || !adjust(&r, kFormStyle, FALSE, kFormExStyle, dpi))
        AdjustWindowRectEx(&r, kFormStyle, FALSE, kFormExStyle);
    return {-r.left, -r.top, r.right - client.cx, r.bottom - client.cy};
}

// A monitor for the rule of where the window opens, in device pixels, where a program aware
// of each monitor's DPI places its windows.
place::Monitor monitorOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    const auto box = [](const RECT &r) {
        return place::Box{static_cast<double>(r.left), static_cast<double>(r.top),
                          static_cast<double>(r.right - r.left),
                          static_cast<double>(r.bottom - r.top)};
    };
    return {box(info.rcMonitor), box(info.rcWork), 1, (info.dwFlags & MONITORINFOF_PRIMARY) != 0};
}

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    reinterpret_cast<std::vector<HMONITOR> *>(list)->push_back(monitor);
    return TRUE;
}

// The monitor a new window opens on (the one under the pointer, else the primary one).
HMONITOR monitorForNewWindow() {
    std::vector<HMONITOR> handles;
    EnumDisplayMonitors(nullptr, nullptr, &addMonitor, reinterpret_cast<LPARAM>(&handles));
    if (handles.empty())
        return MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    std::vector<place::Monitor> monitors;
    for (HMONITOR m : handles)
        monitors.push_back(monitorOf(m));
    POINT p{};
    std::optional<place::Point> pointer;
    if (GetCursorPos(&p))
        pointer = place::Point{p.x, p.y};
    return handles[place::monitorUnder(monitors, pointer)];
}

// A picture as a 32-bit top-down DIB section (its pixels are already in that memory order).
HBITMAP bitmapOf(const Image &image) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits)
        std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof image.pixels[0]);
    return bitmap;
}

// The state ShowWindow's `command` asks for.
windowstate::State stateOf(int command) {
    switch (command) {
    case SW_SHOWMAXIMIZED: // also SW_MAXIMIZE
        return windowstate::State::Maximised;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        return windowstate::State::Minimised;
    default:
        return windowstate::State::Normal;
    }
}

// The name a key goes by for keys::TakenKeys: its virtual key.
std::string keyName(WPARAM virtualKey) {
    return std::to_string(static_cast<unsigned>(virtualKey));
}

bool isAlt(WPARAM virtualKey) {
    return virtualKey == VK_MENU || virtualKey == VK_LMENU || virtualKey == VK_RMENU;
}

// Milliseconds of the performance counter, which never jumps with the wall clock.
double steadyMilliseconds() {
    static const double perMillisecond = [] {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / perMillisecond;
}

} // namespace

Window::Window(std::unique_ptr<RandomSource> random) : m_middle(*this, std::move(random)) {}

Window::~Window() {
    if (m_tickTimer)
        KillTimer(m_hwnd, kTickTimerId);
    if (m_hwnd && IsWindow(m_hwnd)) {
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
    }
    for (HBITMAP &picture : m_pictures)
        DeleteObject(picture);
    for (HFONT font : m_fonts)
        DeleteObject(font);
    DeleteObject(m_background);
}

void Window::registerClasses() {
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = &Window::formProc;
    form.hInstance = m_instance;
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.hbrBackground = m_background;
    form.lpszClassName = kFormClass;
    form.hIcon = static_cast<HICON>(LoadImageW(m_instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, 0,
                                               0, LR_DEFAULTSIZE | LR_SHARED));
    form.hIconSm = static_cast<HICON>(LoadImageW(m_instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    RegisterClassExW(&form);

    // A tile: Windows reports a quick second press as a double click, which the middle takes
    // as a press.
    WNDCLASSEXW tileClass{};
    tileClass.cbSize = sizeof tileClass;
    tileClass.style = CS_DBLCLKS;
    tileClass.lpfnWndProc = &Window::tileProc;
    tileClass.hInstance = m_instance;
    tileClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    tileClass.lpszClassName = kTileClass;
    RegisterClassExW(&tileClass);
}

bool Window::create(HINSTANCE instance) {
    m_instance = instance;
    m_background = CreateSolidBrush(colourOf(layout::kBackground));
    registerClasses();

    // Made where it will stand, so that it takes that monitor's DPI from the start: the one
    // place the window is given.
    const HMONITOR monitor = monitorForNewWindow();
    m_dpi = dpiOfMonitor(monitor);
    const SIZE client = clientSize(m_dpi);
    const place::Margins frame = frameAt(m_dpi, client);
    const place::Point at = place::clientCorner(monitorOf(monitor), client.cx, client.cy, frame);
    const std::wstring caption = widen(layout::kCaption);
    // formProc keeps `this` and the window's handle from WM_NCCREATE on.
    if (!CreateWindowExW(kFormExStyle, kFormClass, caption.c_str(), kFormStyle, at.x - frame.left,
                         at.y - frame.top, client.cx + frame.left + frame.right,
                         client.cy + frame.top + frame.bottom, nullptr, nullptr, instance, this))
        return false;
    // A system that gave the window another DPI than its monitor's (one without per-monitor
    // DPI) gave it another frame too: there it is centred by the frame it has.
    const UINT dpi = dpiOfWindow(m_hwnd);
    if (dpi != m_dpi)
        centreOnScreen();
    m_dpi = dpi;
    createControls();
    open();
    return true;
}

void Window::show(int command) {
    // A shortcut set to "Run: Maximized" asks for a maximised window: it opens normal.
    if (windowstate::allowed(stateOf(command)) != stateOf(command))
        command = SW_SHOWNORMAL;
    ShowWindow(m_hwnd, command);
    // The first ShowWindow of a program may take the show state its starter gave instead.
    const windowstate::State shown =
        IsZoomed(m_hwnd) ? windowstate::State::Maximised : windowstate::State::Normal;
    if (windowstate::allowed(shown) != shown)
        ShowWindow(m_hwnd, SW_RESTORE);
    UpdateWindow(m_hwnd);
}

void Window::createControls() {
    // In the order of the window's definition: m_tickTimer (a timer of the window, set when the
    // middle asks for a tick), the layout's controls, the tiles.
    for (std::size_t i = 0; i < layout::kControlCount; ++i) {
        const layout::Control &c = layout::kControls[i];
        const std::wstring text = widen(c.text);
        const DWORD visible = c.visible ? WS_VISIBLE : 0;
        if (c.kind == layout::Control::Kind::Button) {
            m_controls[i] = CreateWindowExW(
                0, L"BUTTON", text.c_str(), WS_CHILD | visible | WS_TABSTOP | BS_DEFPUSHBUTTON, 0,
                0, 0, 0, m_hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStartId)),
                m_instance, nullptr);
        } else {
            m_controls[i] = CreateWindowExW(0, L"STATIC", text.c_str(),
                                            WS_CHILD | visible | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0,
                                            0, 0, 0, m_hwnd, nullptr, m_instance, nullptr);
        }
    }
    m_startButton = m_controls[layout::kStartIndex];
    m_clockLabel = m_controls[layout::kClockIndex];
    m_messageLabel = m_controls[layout::kMessageIndex];
    SetWindowSubclass(m_startButton, &Window::startProc, kStartSubclass,
                      reinterpret_cast<DWORD_PTR>(this));

    // Tile 27 down to tile 0, so that tile 0 is the last child made.
    for (int k = kCellCount - 1; k >= 0; --k) {
        // The tile's number is its child id; tileProc keeps `this` from WM_NCCREATE on. Its
        // window text, what a screen reader calls it, comes with its first picture.
        tile[k] =
            CreateWindowExW(0, kTileClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_hwnd,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(k)), m_instance, this);
    }
    applyDpi(m_dpi);
    msaa::describe([this](std::size_t index) { return m_controls[index]; },
                   [this](int k) { return tile[k]; });
    if (focus::giveToStart(focus::Holder::None))
        SetFocus(m_startButton);
}

int Window::scaled(int pixels) const {
    return MulDiv(pixels, static_cast<int>(m_dpi), USER_DEFAULT_SCREEN_DPI);
}

void Window::applyDpi(UINT dpi) {
    m_dpi = dpi;
    const Face &face = gothicFace();
    for (std::size_t i = 0; i < layout::kControlCount; ++i) {
        const layout::Control &c = layout::kControls[i];
        SetWindowPos(m_controls[i], nullptr, scaled(c.place.left), scaled(c.place.top),
                     scaled(c.place.width), scaled(c.place.height), SWP_NOZORDER | SWP_NOACTIVATE);
        const HFONT old = m_fonts[i];
        m_fonts[i] = makeFont(face, fittedPixels(c, dpi, face), c.bold);
        SendMessageW(m_controls[i], WM_SETFONT, reinterpret_cast<WPARAM>(m_fonts[i]), TRUE);
        DeleteObject(old);
    }

    drawPictures();
    for (int k = 0; k < kCellCount; ++k) {
        const layout::Rect r = layout::tileRect(k);
        // A tile is its picture's size.
        const int side = static_cast<int>(std::lround(kPictureSize * dpi / 96.0));
        SetWindowPos(tile[k], nullptr, scaled(r.left), scaled(r.top), side, side,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(tile[k], nullptr, FALSE); // each draws its picture anew from m_pictures
    }
}

void Window::drawPictures() {
    const double ratio = m_dpi / 96.0;
    for (int v = 0; v < kCellCount; ++v) {
        DeleteObject(m_pictures[v]);
        m_pictures[v] = bitmapOf(tilePicture(v, ratio, m_middle.colours().tiles));
    }
}

std::uint32_t Window::textColourOf(const layout::Control &control) const {
    if (&control == &layout::kClock)
        return m_textColours[0];
    if (&control == &layout::kMessage)
        return m_textColours[1];
    if (&control == &layout::kCredit)
        return m_textColours[2];
    return control.colour;
}

void Window::open() {
    m_middle.open();
    // High Contrast as the window opens; followed on WM_SETTINGCHANGE and WM_SYSCOLORCHANGE.
    m_middle.setContrast(m_contrast ? m_contrast() : systemContrast());
}

void Window::setLook(const look::Colours &colours) {
    DeleteObject(m_background);
    m_background = CreateSolidBrush(colourOf(colours.window));
    m_textColours = {colours.clock, colours.message, colours.credit};
    m_windowColour = colours.window;
    drawPictures(); // the middle shows every tile again with them
    InvalidateRect(m_hwnd, nullptr, TRUE);
    for (HWND control : m_controls)
        InvalidateRect(control, nullptr, TRUE);
}

void Window::centreOnScreen() {
    // By the window's own frame and client area, as they came out at its DPI.
    RECT outer{}, client{};
    POINT corner{0, 0};
    GetWindowRect(m_hwnd, &outer);
    GetClientRect(m_hwnd, &client);
    ClientToScreen(m_hwnd, &corner);
    const place::Margins frame{corner.x - outer.left, corner.y - outer.top,
                               outer.right - corner.x - client.right,
                               outer.bottom - corner.y - client.bottom};
    const place::Point at =
        place::clientCorner(monitorOf(monitorForNewWindow()), client.right, client.bottom, frame);
    SetWindowPos(m_hwnd, nullptr, at.x - frame.left, at.y - frame.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// The Window a window was made for, kept in its user data from WM_NCCREATE on.
Window *formOf(HWND hwnd, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<Window *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

} // namespace

LRESULT CALLBACK Window::formProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window *form = formOf(hwnd, message, lParam);
    if (form && !form->m_hwnd)
        form->m_hwnd = hwnd;
    if (!form)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return form->handle(message, wParam, lParam);
}

LRESULT Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kStartId && HIWORD(wParam) == BN_CLICKED) {
            start();
            return 0;
        }
        break;
    case WM_TIMER:
        if (wParam == kTickTimerId) {
            // One tick per request: the middle asks for the next.
            KillTimer(m_hwnd, kTickTimerId);
            m_tickTimer = false;
            tick();
            return 0;
        }
        break;
    case WM_ACTIVATE:
        // Activated, the window would take the focus itself (focus::giveToStart).
        if (LOWORD(wParam) != WA_INACTIVE && focus::giveToStart(focus::Holder::Window)) {
            SetFocus(m_startButton);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        if (focus::giveToStart(focus::Holder::Window)) {
            SetFocus(m_startButton);
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC: {
        const auto label = reinterpret_cast<HWND>(lParam);
        HDC dc = reinterpret_cast<HDC>(wParam);
        for (std::size_t i = 0; i < layout::kControlCount; ++i) {
            if (m_controls[i] == label)
                SetTextColor(dc, colourOf(textColourOf(layout::kControls[i])));
        }
        SetBkColor(dc, colourOf(m_windowColour));
        SetBkMode(dc, OPAQUE);
        return reinterpret_cast<LRESULT>(m_background);
    }
    case WM_CTLCOLORBTN:
        // The corners around the button's face.
        return reinterpret_cast<LRESULT>(m_background);
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETHIGHCONTRAST)
            m_middle.setContrast(m_contrast ? m_contrast() : systemContrast());
        break;
    case WM_SYSCOLORCHANGE:
        m_middle.setContrast(m_contrast ? m_contrast() : systemContrast());
        break;
    case WM_DPICHANGED: {
        const auto *suggested = reinterpret_cast<const RECT *>(lParam);
        applyDpi(HIWORD(wParam));
        SetWindowPos(m_hwnd, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Window::tileProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window *form = formOf(hwnd, message, lParam);
    const int k = static_cast<int>(GetWindowLongPtrW(hwnd, GWLP_ID));
    if (form) {
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            if (form->pointerDown(k, message, wParam))
                return 0;
            break;
        case WM_XBUTTONDOWN:
        case WM_XBUTTONDBLCLK:
        case WM_XBUTTONUP:
            if (form->pointerDown(k, message, wParam))
                return TRUE;
            break;
        case WM_ERASEBKGND:
            return 1; // the picture covers the whole tile
        case WM_PAINT:
            form->paintTile(hwnd, k);
            return 0;
        default:
            break;
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Window::paintTile(HWND hwnd, int cell) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(source, m_pictures[m_picture[cell]]);
    RECT r;
    GetClientRect(hwnd, &r);
    BitBlt(dc, 0, 0, r.right, r.bottom, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    EndPaint(hwnd, &paint);
}

LRESULT CALLBACK Window::startProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR data) {
    auto *form = reinterpret_cast<Window *>(data);
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(hwnd, &Window::startProc, kStartSubclass);
    return form->handleKey(hwnd, message, wParam, lParam);
}

LRESULT Window::handleKey(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Held keys repeat their key-downs; the middle decides what each one does. A key it
        // took is not passed on: the button would click on Space, the system would count a
        // key taken with Alt as a menu's. The window's menu opens as the system opens it, from
        // the system key passed on.
        if (m_taken.keyDown(keyName(wParam), keyDown(wParam, lParam), message == WM_SYSKEYDOWN))
            return 0;
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
        // What TranslateMessage made of a taken key: no menu shortcut, no beep.
        if (m_taken.characterSwallowed())
            return 0;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // A taken key's release; Alt's after a taken system key, which would enter the
        // system's menu mode, as for Alt alone.
        if (m_taken.keyUp(keyName(wParam), isAlt(wParam)))
            return 0;
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

bool Window::pointerDown(int cell, UINT message, WPARAM wParam) {
    return m_middle.pointerDown(cell, describePointer(message, wParam, GetMessageExtraInfo()));
}

void Window::start() {
    m_middle.start(steadyMilliseconds());
}

keys::Decision Window::keyDown(WPARAM virtualKey, LPARAM lParam) {
    const ThreadKeyboardLayout threadLayout;
    const KeyboardLayout &layout = m_layout ? *m_layout : threadLayout;
    return m_middle.keyDown(
        describeKey(static_cast<unsigned>(virtualKey), lParam, modifiersHeld(), layout),
        steadyMilliseconds());
}

void Window::tick() {
    m_middle.tick(steadyMilliseconds());
}

void Window::showTilePicture(int cell, int picture, const std::string &name) {
    m_picture[cell] = picture;
    SetWindowTextW(tile[cell], widen(name.c_str()).c_str());
    InvalidateRect(tile[cell], nullptr, FALSE);
}

void Window::setTileVisible(int cell, bool visible) {
    ShowWindow(tile[cell], visible ? SW_SHOWNA : SW_HIDE);
}

void Window::setClockText(const std::string &text) {
    SetWindowTextW(m_clockLabel, widen(text.c_str()).c_str());
}

void Window::setMessageVisible(bool visible) {
    ShowWindow(m_messageLabel, visible ? SW_SHOWNA : SW_HIDE);
    if (visible)
        msaa::announce(m_messageLabel);
}

void Window::scheduleTick(int milliseconds) {
    if (milliseconds == kNoTick) {
        KillTimer(m_hwnd, kTickTimerId);
        m_tickTimer = false;
    } else {
        // Replaces a tick asked for before.
        m_tickTimer = SetTimer(m_hwnd, kTickTimerId, static_cast<UINT>(milliseconds), nullptr) != 0;
    }
}

void Window::beep() {
    MessageBeep(MB_OK);
}

} // namespace lemvaro
