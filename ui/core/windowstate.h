#pragma once

// The window's state and size, decided once for every desktop front end. Plain C++, no
// toolkit.
//
// The window is never maximised or full screen, whoever asks (a shortcut set to "Run:
// Maximized", a window manager's or a compositor's rule, a title bar's button the toolkit
// draws): it opens normal, leaves such a state at once, and the board keeps its size. A
// window manager that forces another size is answered with the window's own. Minimised it may
// be.

namespace lemvaro::windowstate {

enum class State { Normal, Minimised, Maximised, FullScreen };

// The state the window takes when it is asked for `asked`.
constexpr State allowed(State asked) {
    return asked == State::Maximised || asked == State::FullScreen ? State::Normal : asked;
}

// What the window asks of the window system, having found itself in a state at a size.
struct Action {
    bool leaveState = false; // back to normal from maximised or full screen
    bool ownSize = false;    // back to its own size
    bool operator==(const Action &) const = default;
};

// Keeps the window normal at its size, told each state and size it finds itself in.
class Keeper {
  public:
    // `sizeFollowsState`: the window system gives the window its normal size back itself once
    // it has let go of the state (a Wayland compositor holds a maximised window to the size it
    // gave, and breaks with a client that sets another before it lets go): a size other than
    // the window's own is then waited out rather than answered.
    explicit Keeper(bool sizeFollowsState) : m_sizeFollowsState(sizeFollowsState) {}

    Action found(State state, bool ownSize);

  private:
    bool m_sizeFollowsState;
    bool m_leaving = false; // asked to leave a state, and the size not back yet
};

} // namespace lemvaro::windowstate
