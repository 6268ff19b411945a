#pragma once

// Where the window opens: on the monitor under the pointer, its outer frame centred on the
// whole monitor, moved inside the work area where it would cover a panel or a task bar or run
// off it, and, where it is larger than the work area, its top left corner kept inside, so that
// the title bar can always be grabbed. The same rule for the Qt window, the Windows window and
// the page's panel; each front end tells its monitors, the frame around its window and how its
// own coordinates count, and moves the window. Plain C++, no toolkit.

#include <cstddef>
#include <optional>
#include <span>

namespace lemvaro::place {

// A rectangle in device pixels (the screen's own), in the desktop's coordinates. The corner
// is a whole pixel; a size may not be where the toolkit tells it in its own units.
struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// A point in the front end's own coordinates (see Monitor::unit).
struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point &, const Point &) = default;
};

// What the window manager draws around the client area, in device pixels.
struct Margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const Margins &, const Margins &) = default;
};

struct Monitor {
    Box bounds;   // the whole monitor
    Box workArea; // the monitor less its panels and task bars
    // How the front end's own coordinates count on this monitor: from the monitor's top left
    // corner (in device pixels) in steps of `unit` device pixels, each step's place rounded to
    // a whole pixel. A toolkit that places windows in logical pixels steps by its pixel ratio
    // (at 1.5 not every device pixel can be reached); 1 where it places in device pixels.
    double unit = 1;
    bool primary = false;
};

// The monitor a new window opens on: the one under the pointer (in the front end's own
// coordinates, where it is known), else the primary one, else the first. `monitors` holds one
// at least.
std::size_t monitorUnder(std::span<const Monitor> monitors, std::optional<Point> pointer);

// A length of `length` layout pixels in device pixels at `scale` device pixels per layout
// pixel: the nearest whole pixel, a half rounded up, as the toolkits size a window.
int devicePixels(double length, double scale);

// Where the top left corner of a client area of `width` x `height` device pixels goes, in the
// front end's own coordinates, for its outer frame (the client area inside `frame`) to stand
// as the rule above says on `monitor`. The frame is centred on the place its front end can
// reach nearest to the exact centre; a half goes up and left, towards the title bar. (A
// window's size is whole device pixels; a page's panel may not be.)
Point clientCorner(const Monitor &monitor, double width, double height, Margins frame);

} // namespace lemvaro::place
