#include "formaccessibility.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace lemvaro {

namespace {

// The window: a frame. Its controls are made in the order the window's definition gives
// (the tiles last to first), but are read top to bottom and left to right, as they are seen.
class AccessibleForm : public QAccessibleWidget {
  public:
    explicit AccessibleForm(QWidget *form) : QAccessibleWidget(form, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(readingOrder().size()); }

    QAccessibleInterface *child(int index) const override {
        const QList<QWidget *> children = readingOrder();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children[index]);
    }

    int indexOfChild(const QAccessibleInterface *child) const override {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return static_cast<int>(readingOrder().indexOf(static_cast<QWidget *>(child->object())));
    }

  private:
    QList<QWidget *> readingOrder() const {
        QList<QWidget *> children;
        for (QObject *object : widget()->children()) {
            auto *w = qobject_cast<QWidget *>(object);
            if (w && !w->isWindow())
                children.append(w);
        }
        std::stable_sort(children.begin(), children.end(), [](QWidget *a, QWidget *b) {
            const QPoint p = a->geometry().topLeft(), q = b->geometry().topLeft();
            return p.y() != q.y() ? p.y() < q.y() : p.x() < q.x();
        });
        return children;
    }
};

// "Congratulations!": a notification, which screen readers (Orca among them) announce as
// soon as it shows; an alert's showing they pass over.
class AccessibleMessage : public QAccessibleWidget {
  public:
    explicit AccessibleMessage(QLabel *label)
        : QAccessibleWidget(label, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *formFactory(const QString &className, QObject *object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(object);
    if (className == QLatin1String("lemvaro::Form1"))
        return new AccessibleForm(w);
    if (className == QLatin1String("QLabel") && object->objectName() == QLatin1String("Label2"))
        return new AccessibleMessage(static_cast<QLabel *>(w));
    return nullptr;
}

} // namespace

void installFormAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(formFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace lemvaro
