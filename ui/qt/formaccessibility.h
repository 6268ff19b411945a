#pragma once

namespace lemvaro {

// How the window looks to a screen reader, as the game's accessibility description has it
// (accessibility.h): a frame whose controls come in its reading order (the board cell by cell,
// row by row, then the message, the button, the clock and the credit), and the win as a
// notification, announced when it shows. Call once, before the window is made.
void installFormAccessibility();

} // namespace lemvaro
