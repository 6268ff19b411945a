#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>

// The window for a screen reader through MSAA, as the game's accessibility description has it
// (ui/core/accessibility.h): Windows' own proxies give each control its name (its window text)
// and read the controls in the order of the window's children, which describe() puts in the
// reading order; each role the proxies would get wrong is annotated. The win is an alert,
// raised when it shows.
namespace lemvaro::msaa {

// `controlOf` gives the window of a part other than the board, by its index in the layout's
// controls; `tileOf` the window of tile k.
void describe(const std::function<HWND(std::size_t)> &controlOf,
              const std::function<HWND(int)> &tileOf);
// The announcement has just been shown: a screen reader says it.
void announce(HWND message);

} // namespace lemvaro::msaa
