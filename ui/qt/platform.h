#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

namespace lemvaro {

// What the session offers the program's window.
struct Session {
    bool platformNamed = false; // QT_QPA_PLATFORM says which platform to use
    bool wayland = false;       // a Wayland session (WAYLAND_DISPLAY, or XDG_SESSION_TYPE)
    bool xDisplay = false;      // an X display (XWayland in a Wayland session)
};

// The toolkit platform to ask for, empty to leave the toolkit's own choice. A Wayland
// compositor that draws title bars itself (it offers xdg-decoration) also centres a new
// window and offers no maximise on a fixed-size one: there the window is a native Wayland
// one, drawn sharp at every scale. Where the compositor leaves the title bar to the program
// (or cannot be asked) and an X display is at hand, the window goes to X11, where the window
// manager draws the frame and the window can be centred. Without an X display the window is
// a Wayland one. `drawsTitleBars` is unknown when the compositor did not answer.
QByteArray platformFor(const Session &session, std::optional<bool> drawsTitleBars);

// Asks the Wayland compositor of the session's display (WAYLAND_DISPLAY, as the toolkit
// would) whether it offers xdg-decoration. Unknown when there is no compositor there, the
// socket is stale, or no answer comes within `wait`: it never blocks longer.
std::optional<bool> compositorDrawsTitleBars(std::chrono::milliseconds wait);

// Whether the toolkit would find and load its platform plugin named `key` ("wayland"):
// looked for where the toolkit looks, and loaded.
bool platformPluginLoads(const QString &key);

// Chooses the toolkit's window-system backend from the environment and, in a Wayland
// session, from the compositor's answer, before the application object picks one. Where
// Wayland is chosen and the toolkit's Wayland plugin does not load, X11 is taken if there is
// an X display; else the one line that says what to install is returned (empty otherwise).
QString choosePlatform();

// The window system the toolkit runs on, once it has chosen. Found once, as the window is made,
// and handed to the parts that work differently on each: the keys (the X server's keyboard
// map), the bell (none in the toolkit's Wayland platform), the placement and the size (the X11
// frame protocol; a Wayland compositor's rules).
enum class WindowSystem {
    X11,
    Wayland,
    Other, // Qt's offscreen platform (the tests), or any other
};
WindowSystem windowSystem();

} // namespace lemvaro
