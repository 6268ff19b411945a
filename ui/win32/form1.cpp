#include "form1.h"

#include "layout.h"
#include "pictures.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

namespace lemvaro {

namespace {

constexpr wchar_t kFormClass[] = L"LemvaroForm1";
constexpr wchar_t kTileClass[] = L"LemvaroTile";
constexpr UINT_PTR kTimer1Id = 1;
constexpr int kCommand1Id = 1;
constexpr UINT_PTR kCommand1Subclass = 1;
constexpr int kIconId = 1; // the island, in lemvaro.rc

COLORREF colourOf(std::uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

std::wstring widen(const char *utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring text(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1)
        MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), n);
    return text;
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

// The outer size of a window whose client area is the layout's, at `dpi`.
SIZE outerSize(UINT dpi) {
    RECT r{0, 0, MulDiv(layout::kClientWidth, dpi, 96), MulDiv(layout::kClientHeight, dpi, 96)};
    static const auto adjust =
        systemCall<AdjustForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (!adjust || !adjust(&r, kFormStyle, FALSE, kFormExStyle, dpi))
        AdjustWindowRectEx(&r, kFormStyle, FALSE, kFormExStyle);
    return {r.right - r.left, r.bottom - r.top};
}

// Where a window of outer size `size` stands on `monitor`: centred on the whole monitor, the
// halves divided exactly and rounded to the nearest pixel, then moved inside the work area
// where it would cover the taskbar or run off it (its top left kept in view when it is
// larger than the work area).
POINT centredOn(HMONITOR monitor, SIZE size) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    const RECT &m = info.rcMonitor;
    const RECT &work = info.rcWork;
    LONG left = m.left + std::lround((m.right - m.left - size.cx) / 2.0);
    LONG top = m.top + std::lround((m.bottom - m.top - size.cy) / 2.0);
    left = std::max(std::min(left, work.right - size.cx), work.left);
    top = std::max(std::min(top, work.bottom - size.cy), work.top);
    return {left, top};
}

HMONITOR monitorUnderPointer() {
    POINT pointer{0, 0};
    GetCursorPos(&pointer);
    return MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST);
}

// The first of these faces that is installed, and whether it has Shift-JIS glyphs.
struct Face {
    std::wstring name;
    bool shiftJis = false;
};

int CALLBACK noteFace(const LOGFONTW *font, const TEXTMETRICW *, DWORD, LPARAM found) {
    auto *face = reinterpret_cast<Face *>(found);
    face->name = font->lfFaceName;
    if (font->lfCharSet == SHIFTJIS_CHARSET)
        face->shiftJis = true;
    return 1;
}

// The layout's first installed face, else the face Windows itself uses for messages.
Face gothicFace() {
    HDC screen = GetDC(nullptr);
    Face found;
    for (const char *face : layout::kGothicFaces) {
        const std::wstring name = widen(face);
        LOGFONTW want{};
        want.lfCharSet = DEFAULT_CHARSET;
        std::char_traits<wchar_t>::copy(want.lfFaceName, name.c_str(),
                                        std::min<std::size_t>(name.size(), LF_FACESIZE - 1));
        EnumFontFamiliesExW(screen, &want, noteFace, reinterpret_cast<LPARAM>(&found), 0);
        if (!found.name.empty())
            break;
    }
    ReleaseDC(nullptr, screen);
    if (found.name.empty()) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            found.name = metrics.lfMessageFont.lfFaceName;
    }
    return found;
}

HFONT makeFont(int pixels, bool bold) {
    static const Face face = gothicFace();
    // Shift-JIS as the window's definition asks, where the face has it; asking a face for a
    // character set it lacks would make Windows pick another face.
    return CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       face.shiftJis ? SHIFTJIS_CHARSET : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       face.name.c_str());
}

// The face at `points` for `dpi`, a pixel smaller at a time while `text` would not fit in
// `width` pixels: a stand-in face, or a bold the system thickens itself, may run wider than
// the Japanese Gothic the labels are sized for, and a label keeps its size.
HFONT makeFont(double points, bool bold, UINT dpi, const char *text, int width) {
    const std::wstring wide = widen(text);
    int pixels = static_cast<int>(std::lround(points * dpi / 72.0));
    HFONT font = makeFont(pixels, bold);
    HDC screen = GetDC(nullptr);
    for (; pixels > 1; --pixels) {
        const HGDIOBJ before = SelectObject(screen, font);
        SIZE extent{};
        const bool measured =
            GetTextExtentPoint32W(screen, wide.c_str(), static_cast<int>(wide.size()), &extent);
        SelectObject(screen, before);
        if (!measured || extent.cx <= width)
            break;
        DeleteObject(font);
        font = makeFont(pixels - 1, bold);
    }
    ReleaseDC(nullptr, screen);
    return font;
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

// What a tile is called to a screen reader: its letter, or the half of the slab it shows.
const wchar_t *tileName(int v) {
    static const wchar_t letters[] = L"A\0B\0C\0D\0E\0F\0G\0H\0I\0J\0K\0L\0M\0"
                                     L"N\0O\0P\0Q\0R\0S\0T\0U\0V\0W\0X\0Y\0Z";
    if (v < kLetterCount)
        return letters + 2 * v;
    return v == kSlabLeft ? L"slab, left half" : L"slab, right half";
}

} // namespace

Form1::Form1(std::unique_ptr<RandomSource> random) : m_random(std::move(random)) {}

Form1::~Form1() {
    if (Timer1)
        KillTimer(m_hwnd, kTimer1Id);
    if (m_hwnd && IsWindow(m_hwnd)) {
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
    }
    for (HBITMAP &picture : abc)
        DeleteObject(picture);
    for (HFONT font : {m_startFont, m_clockFont, m_messageFont, m_creditFont})
        DeleteObject(font);
    DeleteObject(m_background);
}

void Form1::registerClasses() {
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = &Form1::formProc;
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

    // A tile: no CS_DBLCLKS, so a quick second press is another press, not a double-click.
    WNDCLASSEXW tileClass{};
    tileClass.cbSize = sizeof tileClass;
    tileClass.lpfnWndProc = &Form1::tileProc;
    tileClass.hInstance = m_instance;
    tileClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    tileClass.lpszClassName = kTileClass;
    RegisterClassExW(&tileClass);
}

bool Form1::create(HINSTANCE instance) {
    m_instance = instance;
    m_background = CreateSolidBrush(colourOf(layout::kBackground));
    registerClasses();

    // Made where it will stand, so that it takes that monitor's DPI from the start.
    const HMONITOR monitor = monitorUnderPointer();
    m_dpi = dpiOfMonitor(monitor);
    const SIZE size = outerSize(m_dpi);
    const POINT at = centredOn(monitor, size);
    const std::wstring caption = widen(layout::kCaption);
    // formProc keeps `this` and the window's handle from WM_NCCREATE on.
    if (!CreateWindowExW(kFormExStyle, kFormClass, caption.c_str(), kFormStyle, at.x, at.y, size.cx,
                         size.cy, nullptr, nullptr, instance, this))
        return false;
    m_dpi = dpiOfWindow(m_hwnd);
    createControls();
    Form_Load();
    return true;
}

void Form1::createControls() {
    // In the order of the window's definition: Timer1 (made when the clock starts), Command1,
    // jikan, Label2, the pictures, Label1, the tiles.
    const std::wstring start = widen(layout::kStartText);
    Command1 = CreateWindowExW(
        0, L"BUTTON", start.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0,
        0, m_hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCommand1Id)), m_instance, nullptr);
    SetWindowSubclass(Command1, &Form1::command1Proc, kCommand1Subclass,
                      reinterpret_cast<DWORD_PTR>(this));

    const auto label = [this](const char *text, DWORD visible) {
        const std::wstring wide = widen(text);
        return CreateWindowExW(0, L"STATIC", wide.c_str(),
                               WS_CHILD | visible | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, 0, 0, 0,
                               m_hwnd, nullptr, m_instance, nullptr);
    };
    jikan = label(layout::kClockZero, WS_VISIBLE);
    Label2 = label(layout::kMessageText, 0); // hidden until a game is won
    Label1 = label(layout::kCreditText, WS_VISIBLE);

    // Tile 27 down to tile 0, so that tile 0 is the last child made.
    for (int k = kCellCount - 1; k >= 0; --k) {
        // The tile's number is its child id; tileProc keeps `this` from WM_NCCREATE on.
        tile[k] =
            CreateWindowExW(0, kTileClass, tileName(k), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_hwnd,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(k)), m_instance, this);
    }
    applyDpi(m_dpi);
    SetFocus(Command1);
}

int Form1::scaled(int pixels) const {
    return MulDiv(pixels, static_cast<int>(m_dpi), USER_DEFAULT_SCREEN_DPI);
}

void Form1::applyDpi(UINT dpi) {
    m_dpi = dpi;
    const auto place = [this](HWND control, const layout::Rect &r) {
        SetWindowPos(control, nullptr, scaled(r.left), scaled(r.top), scaled(r.width),
                     scaled(r.height), SWP_NOZORDER | SWP_NOACTIVATE);
    };
    place(Command1, layout::kCommand1);
    place(jikan, layout::kJikan);
    place(Label2, layout::kLabel2);
    place(Label1, layout::kLabel1);

    const HFONT old[] = {m_startFont, m_clockFont, m_messageFont, m_creditFont};
    m_startFont = makeFont(layout::kStartButton.points, false, dpi, layout::kStartText,
                           scaled(layout::kCommand1.width));
    // The clock's digits in the upright face: GDI's vertical-writing "@" face would lay them
    // on their side. Fitted to "59:59": 5 and 9 are among the widest figures of a face whose
    // figures differ in width.
    m_clockFont = makeFont(layout::kClock.points, true, dpi, "59:59", scaled(layout::kJikan.width));
    m_messageFont = makeFont(layout::kMessage.points, true, dpi, layout::kMessageText,
                             scaled(layout::kLabel2.width));
    m_creditFont = makeFont(layout::kCredit.points, true, dpi, layout::kCreditText,
                            scaled(layout::kLabel1.width));
    SendMessageW(Command1, WM_SETFONT, reinterpret_cast<WPARAM>(m_startFont), TRUE);
    SendMessageW(jikan, WM_SETFONT, reinterpret_cast<WPARAM>(m_clockFont), TRUE);
    SendMessageW(Label2, WM_SETFONT, reinterpret_cast<WPARAM>(m_messageFont), TRUE);
    SendMessageW(Label1, WM_SETFONT, reinterpret_cast<WPARAM>(m_creditFont), TRUE);
    for (HFONT font : old)
        DeleteObject(font);

    drawPictures();
    for (int k = 0; k < kCellCount; ++k) {
        const layout::Rect r = layout::tileRect(k);
        // A tile is its picture's size.
        const int side = static_cast<int>(std::lround(kPictureSize * dpi / 96.0));
        SetWindowPos(tile[k], nullptr, scaled(r.left), scaled(r.top), side, side,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(tile[k], nullptr, FALSE);
    }
}

void Form1::drawPictures() {
    const double ratio = m_dpi / 96.0;
    for (int v = 0; v < kCellCount; ++v) {
        DeleteObject(abc[v]);
        abc[v] = bitmapOf(tilePicture(v, ratio));
    }
}

void Form1::Form_Load() {
    if (!m_random)
        m_random = std::make_unique<Xoshiro128Plus>(clockSeed());
    centreOnScreen();
    reset(m_game);
    // The tiles stand in their places since createControls; each takes its cell's picture.
    for (int i = 0; i < kCellCount; ++i) {
        m_pictureOf[i] = m_game.cells[i];
        showPicture(i);
    }
}

void Form1::centreOnScreen() {
    const HMONITOR monitor = monitorUnderPointer();
    RECT now{};
    GetWindowRect(m_hwnd, &now);
    const SIZE size{now.right - now.left, now.bottom - now.top};
    const POINT at = centredOn(monitor, size);
    SetWindowPos(m_hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// The Form1 a window was made for, kept in its user data from WM_NCCREATE on.
Form1 *formOf(HWND hwnd, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<Form1 *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

} // namespace

LRESULT CALLBACK Form1::formProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Form1 *form = formOf(hwnd, message, lParam);
    if (form && !form->m_hwnd)
        form->m_hwnd = hwnd;
    if (!form)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return form->handle(message, wParam, lParam);
}

LRESULT Form1::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kCommand1Id && HIWORD(wParam) == BN_CLICKED) {
            Command1_Click();
            return 0;
        }
        break;
    case WM_TIMER:
        if (wParam == kTimer1Id) {
            Timer1_Timer();
            return 0;
        }
        break;
    case WM_ACTIVATE:
        // The start button keeps the keyboard: it is the only control that takes it.
        if (LOWORD(wParam) != WA_INACTIVE) {
            SetFocus(Command1);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        SetFocus(Command1);
        return 0;
    case WM_CTLCOLORSTATIC: {
        const auto control = reinterpret_cast<HWND>(lParam);
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, colourOf(control == Label1 ? layout::kCreditRed : layout::kMessageRed));
        SetBkColor(dc, colourOf(layout::kBackground));
        SetBkMode(dc, OPAQUE);
        return reinterpret_cast<LRESULT>(m_background);
    }
    case WM_CTLCOLORBTN:
        // The corners around the button's face.
        return reinterpret_cast<LRESULT>(m_background);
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

LRESULT CALLBACK Form1::tileProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Form1 *form = formOf(hwnd, message, lParam);
    const int k = static_cast<int>(GetWindowLongPtrW(hwnd, GWLP_ID));
    if (form) {
        const int x = static_cast<short>(LOWORD(lParam));
        const int y = static_cast<short>(HIWORD(lParam));
        const int shift = GET_KEYSTATE_WPARAM(wParam) & (MK_SHIFT | MK_CONTROL);
        switch (message) {
        case WM_LBUTTONDOWN:
            form->tile_MouseDown(k, MK_LBUTTON, shift, x, y);
            return 0;
        case WM_RBUTTONDOWN:
            form->tile_MouseDown(k, MK_RBUTTON, shift, x, y);
            return 0;
        case WM_MBUTTONDOWN:
            form->tile_MouseDown(k, MK_MBUTTON, shift, x, y);
            return 0;
        case WM_XBUTTONDOWN:
            form->tile_MouseDown(
                k, GET_XBUTTON_WPARAM(wParam) == XBUTTON1 ? MK_XBUTTON1 : MK_XBUTTON2, shift, x, y);
            return TRUE;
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

void Form1::paintTile(HWND hwnd, int cell) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(source, abc[m_pictureOf[cell]]);
    RECT r;
    GetClientRect(hwnd, &r);
    BitBlt(dc, 0, 0, r.right, r.bottom, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    EndPaint(hwnd, &paint);
}

LRESULT CALLBACK Form1::command1Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR data) {
    auto *form = reinterpret_cast<Form1 *>(data);
    const bool letter = wParam >= 'A' && wParam <= 'Z';
    switch (message) {
    case WM_KEYDOWN:
        form->Command1_KeyDown(static_cast<int>(wParam),
                               (GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0) |
                                   (GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0));
        // Return clicks the button, as Space does (the button class itself clicks on Space).
        if (wParam == VK_RETURN && !(lParam & (1 << 30))) {
            form->Command1_Click();
            return 0;
        }
        break;
    case WM_SYSKEYDOWN:
        // Alt with a letter is a letter key too.
        if (letter) {
            form->Command1_KeyDown(static_cast<int>(wParam), 0);
            return 0;
        }
        break;
    case WM_SYSCHAR:
        // ... and not a menu shortcut: the window has no menu, and Windows would beep.
        if ((wParam >= 'A' && wParam <= 'Z') || (wParam >= 'a' && wParam <= 'z'))
            return 0;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, &Form1::command1Proc, kCommand1Subclass);
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

void Form1::tile_MouseDown(int Index, int, int, int, int) {
    // Any button, any modifier, any point of the tile.
    idou(m_game, Index, *this);
}

void Form1::Command1_Click() {
    start(m_game, *m_random, *this);
}

void Form1::Command1_KeyDown(int KeyCode, int) {
    // Windows reports the letter keys as the virtual keys 'A'..'Z' (65..90) on every layout
    // and with every modifier.
    Kb(m_game, KeyCode, *this);
}

void Form1::Timer1_Timer() {
    tick(m_game, *this);
}

void Form1::setTilePicture(int cell, int picture) {
    m_pictureOf[cell] = picture;
    // A hidden tile (during a shuffle) takes its picture when it is shown again.
    if (GetWindowLongPtrW(tile[cell], GWL_STYLE) & WS_VISIBLE)
        showPicture(cell);
}

void Form1::showPicture(int cell) {
    SetWindowTextW(tile[cell], tileName(m_pictureOf[cell]));
    InvalidateRect(tile[cell], nullptr, FALSE);
}

void Form1::setTileVisible(int cell, bool visible) {
    if (visible)
        showPicture(cell);
    ShowWindow(tile[cell], visible ? SW_SHOWNA : SW_HIDE);
}

void Form1::setClockText(const std::string &text) {
    SetWindowTextW(jikan, widen(text.c_str()).c_str());
}

void Form1::setMessageVisible(bool visible) {
    ShowWindow(Label2, visible ? SW_SHOWNA : SW_HIDE);
}

void Form1::setClockTimerEnabled(bool enabled) {
    if (Timer1)
        KillTimer(m_hwnd, kTimer1Id);
    Timer1 = 0;
    if (enabled)
        Timer1 = SetTimer(m_hwnd, kTimer1Id, layout::kTickMilliseconds, nullptr); // fresh period
}

void Form1::beep() {
    MessageBeep(MB_OK);
}

} // namespace lemvaro
