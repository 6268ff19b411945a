#include "windowplace.h"

#include <algorithm>
#include <cmath>

namespace lemvaro::place {

namespace {

// Device pixels between a monitor's edge and step `k` of the front end's coordinates.
double at(int k, double unit) {
    return std::floor(k * unit + 0.5);
}

// The last step that is not past `x`, and the first that is not short of it.
int lastAtMost(double x, double unit) {
    int k = static_cast<int>(std::floor(x / unit));
    while (at(k + 1, unit) <= x)
        ++k;
    while (at(k, unit) > x)
        --k;
    return k;
}

int firstAtLeast(double x, double unit) {
    const int k = lastAtMost(x, unit);
    return at(k, unit) >= x ? k : k + 1;
}

// One axis, from the monitor's edge: the step for the client's edge, with `before` and
// `after` pixels of frame around `client` pixels, on a monitor `length` long whose work area
// runs from `areaStart` to `areaEnd`.
int axis(double length, double areaStart, double areaEnd, double client, int before, int after,
         double unit) {
    const double outer = before + client + after;
    const double centre = (length - outer) / 2 + before;
    const double lowest = areaStart + before;        // the frame at the work area's start
    const double highest = areaEnd - outer + before; // and at its end
    if (highest < lowest)
        return firstAtLeast(lowest, unit); // larger than the work area: its start in view
    const int below = lastAtMost(centre, unit);
    int k = at(below + 1, unit) - centre < centre - at(below, unit) ? below + 1 : below;
    if (at(k, unit) > highest)
        k = lastAtMost(highest, unit);
    if (at(k, unit) < lowest)
        k = firstAtLeast(lowest, unit);
    return k;
}

bool contains(const Monitor &m, Point p) {
    // The monitor's extent in the front end's own coordinates.
    const double right = m.bounds.left + m.bounds.width / m.unit;
    const double bottom = m.bounds.top + m.bounds.height / m.unit;
    return p.x >= m.bounds.left && p.x < right && p.y >= m.bounds.top && p.y < bottom;
}

} // namespace

std::size_t monitorUnder(std::span<const Monitor> monitors, std::optional<Point> pointer) {
    const auto under = [&](const Monitor &m) { return pointer && contains(m, *pointer); };
    auto found = std::find_if(monitors.begin(), monitors.end(), under);
    if (found == monitors.end())
        found = std::find_if(monitors.begin(), monitors.end(),
                             [](const Monitor &m) { return m.primary; });
    return found == monitors.end() ? 0 : static_cast<std::size_t>(found - monitors.begin());
}

int devicePixels(double length, double scale) {
    return static_cast<int>(std::floor(length * scale + 0.5));
}

Point clientCorner(const Monitor &monitor, double width, double height, Margins frame) {
    const double unit = monitor.unit > 0 ? monitor.unit : 1;
    const Box &m = monitor.bounds;
    const Box &work = monitor.workArea;
    const double areaLeft = work.left - m.left, areaTop = work.top - m.top;
    const int x =
        axis(m.width, areaLeft, areaLeft + work.width, width, frame.left, frame.right, unit);
    const int y =
        axis(m.height, areaTop, areaTop + work.height, height, frame.top, frame.bottom, unit);
    return {static_cast<int>(std::lround(m.left)) + x, static_cast<int>(std::lround(m.top)) + y};
}

} // namespace lemvaro::place
