/*
 * Maps a pointer event on a tile to a decision: presses, double presses and activations press, and
 * every event is consumed.
 */
#include "pointer.h"

namespace lemvaro::pointer {

Decision decide(const PointerEvent &event) {
    Decision d;
    // Release and Derived press nothing, so a click following its own press never presses twice.
    d.press = event.kind == Kind::Press || event.kind == Kind::DoublePress ||
              event.kind == Kind::Activate;
    d.consumed = true;
    return d;
}

} // namespace lemvaro::pointer
