#pragma once

namespace lemvaro {

// How the window looks to a screen reader, as the game's accessibility description has it
// (accessibility.h): a frame whose parts come in its reading order (the board, a table of rows
// whose cells are the tiles, each a button that can be pressed; then the message, the button,
// the clock and the credit), and the win as a notification, announced when it shows. Call
// once, before the window is made.
void installWindowAccessibility();

} // namespace lemvaro
