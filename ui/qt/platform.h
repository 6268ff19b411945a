#pragma once

namespace lemvaro {

// Chooses the toolkit's window-system backend before the application object is made: X11
// (through XWayland in a Wayland session) wherever an X display is at hand and the user has
// not named a platform in QT_QPA_PLATFORM. There the window manager draws a frame without a
// maximise button and the window can be centred; a native Wayland client can do neither.
void choosePlatform();

} // namespace lemvaro
