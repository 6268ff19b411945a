#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

namespace lemvaro {

inline constexpr int kPictureSize = 36; // every tile picture is 36 x 36 logical pixels

// The colours of a tile.
namespace colours {
inline const QColor surround{247, 225, 191};
inline const QColor outline{217, 192, 153};
inline const QColor bevel{228, 201, 160};      // just inside the outline, left and top
inline const QColor bevelFaint{234, 208, 168}; // along the bottom
inline const QColor face{240, 214, 174};
inline const QColor shadow{236, 214, 180}; // the line in the surround under a letter tile
inline const QColor letter{155, 29, 29};
} // namespace colours

// Picture v (0..25: the letters A..Z, 26 and 27: the slab's left and right halves), drawn for
// a screen of the given device pixel ratio: round(36 * dpr) device pixels square, with that
// ratio set, so that it shows 36 x 36 logical pixels sharp on any screen.
QImage tilePicture(int v, qreal dpr = 1.0);

// The program's icon (an island with a palm tree in a blue sea under a yellow sun and a cyan
// sky), drawn at `size` pixels. At 16 and 32 it uses the 16 colours of the classic palette
// and no smoothing, as the .ico does; larger sizes are smoothed.
QImage iconImage(int size);

// The 16 colours the small icons are drawn in.
const QList<QRgb> &iconPalette();

// The window icon: the .ico's two images.
QIcon appIcon();

} // namespace lemvaro
