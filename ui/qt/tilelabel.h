#pragma once

#include <QLabel>

namespace lemvaro {

// One square of the board: shows a picture and reports every mouse-button press on it,
// the second press of a double-click included, so that a fast player never loses a move.
class TileLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TileLabel(QWidget *parent = nullptr);

    // The press that assistive technology asks for: the same as a mouse press on the tile.
    void press() { emit pressed(Qt::LeftButton, Qt::NoModifier, rect().center()); }

    // Makes tiles known to screen readers as buttons that can be pressed; call once.
    static void installAccessibility();

  signals:
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace lemvaro
