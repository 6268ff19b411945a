#pragma once

#include "pointer.h"

#include <QLabel>

#include <functional>

class QMouseEvent;

namespace lemvaro {

// One square of the board: shows a picture and hands every pointer event on it, described
// for the middle, to its handler, which says whether the toolkit is to handle it any further.
class TileLabel : public QLabel {
    Q_OBJECT
  public:
    using Handler = std::function<bool(const pointer::PointerEvent &)>;

    explicit TileLabel(QWidget *parent = nullptr);
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // The press that assistive technology asks for (Qt's Press action): the middle's one
    // kind for a screen reader's press, pointer::kAssistivePress.
    void press();

    // A mouse event (or the toolkit's mouse event for a finger or a pen) as the middle takes it.
    static pointer::PointerEvent describe(const QMouseEvent &event, pointer::Kind kind);

  signals:
    void pressed();

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    void handle(QMouseEvent *event, pointer::Kind kind);

    Handler m_handler;
};

} // namespace lemvaro
