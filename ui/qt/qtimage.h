#pragma once

#include "pictures.h"

#include <QIcon>
#include <QImage>

namespace lemvaro {

// The pixel buffer as a QImage (Format_RGB32, its device pixel ratio set), sharing the
// buffer's memory rather than copying it.
QImage toQImage(Image image);

// The window icon: the .ico's two images, 16 and 32 pixels.
QIcon appIcon();

} // namespace lemvaro
