#include "tilelabel.h"

#include <QMouseEvent>

namespace lemvaro {

TileLabel::TileLabel(QWidget *parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
}

void TileLabel::mousePressEvent(QMouseEvent *event) {
    event->accept();
    emit pressed(event->button(), event->modifiers(), event->position().toPoint());
}

void TileLabel::mouseDoubleClickEvent(QMouseEvent *event) {
    // The toolkit turns a quick second press into a double-click; it is a press all the same.
    mousePressEvent(event);
}

} // namespace lemvaro
