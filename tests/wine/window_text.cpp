// Prints the texts a window shows, for tests that read what Windows Installer told the user:
// the caption of the first top-level window with this caption, then each child window's
// text, one a line, in UTF-8.
//   window_text.exe CAPTION
// Exits with 1 when no window has that caption.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const std::wstring &text) {
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

// WM_GETTEXT, which another process's window answers as its own would.
std::wstring textOf(HWND window) {
    wchar_t buffer[1024] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer),
                        SMTO_ABORTIFHUNG, 5000, &copied);
    return std::wstring(buffer, copied);
}

BOOL CALLBACK printChild(HWND child, LPARAM) {
    std::printf("%s\n", utf8(textOf(child)).c_str());
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_text CAPTION\n");
        return 2;
    }
    HWND window = FindWindowW(nullptr, argv[1]);
    if (window == nullptr)
        return 1;
    std::printf("%s\n", utf8(textOf(window)).c_str());
    EnumChildWindows(window, printChild, 0);
    return 0;
}
