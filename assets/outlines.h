#pragma once

#include <QByteArray>
#include <QPainterPath>

namespace lemvaro {

// The outline of capital 'A' + v (0..25) in font units (2048 to the em), baseline at y = 0,
// y growing downwards. Kept with the program as plain numbers cut from the tile font, so
// drawing a tile needs no font machinery (which would cost the window its quick start).
QPainterPath capitalOutline(int v);

// The same outline read from the font file itself (LemvaroCapitals-Regular.ttf); the tool
// that writes the numbers uses it, and the tests check the numbers against it.
QPainterPath capitalOutlineFromFont(const QByteArray &fontData, int v);

// The numbers, as C++ source for capitals_outlines.inc.
QByteArray outlinesSource(const QByteArray &fontData);

} // namespace lemvaro
