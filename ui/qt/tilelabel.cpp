#include "tilelabel.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

namespace lemvaro {

TileLabel::TileLabel(QWidget *parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
    // Every picture covers the whole tile, so a new one never needs the window beneath redrawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

// A tile as a screen reader sees it: a button named after what it shows, with a press action.
class AccessibleTile : public QAccessibleWidget {
  public:
    explicit AccessibleTile(TileLabel *tile) : QAccessibleWidget(tile, QAccessible::Button) {
        addControllingSignal(
            QStringLiteral("pressed(Qt::MouseButton,Qt::KeyboardModifiers,QPoint)"));
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override {
        if (action == pressAction())
            static_cast<TileLabel *>(widget())->press();
    }
};

QAccessibleInterface *tileFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("lemvaro::TileLabel") && object && object->isWidgetType())
        return new AccessibleTile(static_cast<TileLabel *>(object));
    return nullptr;
}

} // namespace

void TileLabel::installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(tileFactory);
        return true;
    }();
    Q_UNUSED(installed);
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
