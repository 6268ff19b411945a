/*
 * Shows one board tile and passes each mouse press, double press and release on it to the handler
 * set with setHandler. describe turns the Qt event into a pointer::PointerEvent, and the handler's
 * answer decides whether the event is accepted or ignored. press() is the path for assistive
 * technology: it sends pointer::kAssistivePress to the handler, then emits pressed().
 */
#include "tilelabel.h"

#include <QMouseEvent>
#include <QPointingDevice>

#include <utility>

namespace lemvaro {

TileLabel::TileLabel(QWidget *parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
    // Every picture covers the whole tile, so a new one never needs the window beneath redrawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TileLabel::press() {
    // With no handler set, the press is dropped, but pressed() is still emitted.
    if (m_handler)
        m_handler(pointer::kAssistivePress);
    emit pressed();
}

pointer::PointerEvent TileLabel::describe(const QMouseEvent &event, pointer::Kind kind) {
    pointer::PointerEvent described;
    described.kind = kind;
    // An event without a pointing device counts as a mouse. Touch and pen events return before the
    // button is read, so the actual button is never recorded for them.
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
    static constexpr std::pair<Qt::MouseButton, pointer::Button> kButtons[] = {
        {Qt::LeftButton, pointer::Button::Left},       {Qt::MiddleButton, pointer::Button::Middle},
        {Qt::RightButton, pointer::Button::Right},     {Qt::BackButton, pointer::Button::Back},
        {Qt::ForwardButton, pointer::Button::Forward},
    };
    // A button not in kButtons, such as NoButton or an extra button, ends as Other.
    described.button = pointer::Button::Other;
    for (const auto &[qt, button] : kButtons)
        if (event.button() == qt)
            described.button = button;
    return described;
}

void TileLabel::handle(QMouseEvent *event, pointer::Kind kind) {
    // With no handler, or a false answer, the event is ignored, so Qt passes it on to the parent
    // widget.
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
