#include "tilelabel.h"

#include <QMouseEvent>
#include <QPointingDevice>

namespace lemvaro {

TileLabel::TileLabel(QWidget *parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
    // Every picture covers the whole tile, so a new one never needs the window beneath redrawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TileLabel::press() {
    if (m_handler)
        m_handler({pointer::Kind::Press, pointer::Button::Left});
    emit pressed();
}

pointer::PointerEvent TileLabel::describe(const QMouseEvent &event, pointer::Kind kind) {
    pointer::PointerEvent described;
    described.kind = kind;
    switch (event.pointingDevice() ? event.pointingDevice()->type()
                                   : QInputDevice::DeviceType::Mouse) {
    case QInputDevice::DeviceType::TouchScreen:
        described.button = pointer::Button::Touch;
        return described;
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
        described.button = pointer::Button::Pen;
        return described;
    default:
        break;
    }
    switch (event.button()) {
    case Qt::LeftButton:
        described.button = pointer::Button::Left;
        break;
    case Qt::MiddleButton:
        described.button = pointer::Button::Middle;
        break;
    case Qt::RightButton:
        described.button = pointer::Button::Right;
        break;
    case Qt::BackButton:
        described.button = pointer::Button::Back;
        break;
    case Qt::ForwardButton:
        described.button = pointer::Button::Forward;
        break;
    default:
        described.button = pointer::Button::Other;
        break;
    }
    return described;
}

void TileLabel::handle(QMouseEvent *event, pointer::Kind kind) {
    if (m_handler && m_handler(describe(*event, kind)))
        event->accept();
    else
        event->ignore();
}

void TileLabel::mousePressEvent(QMouseEvent *event) {
    handle(event, pointer::Kind::Press);
}

void TileLabel::mouseDoubleClickEvent(QMouseEvent *event) {
    handle(event, pointer::Kind::DoublePress);
}

void TileLabel::mouseReleaseEvent(QMouseEvent *event) {
    handle(event, pointer::Kind::Release);
}

} // namespace lemvaro
