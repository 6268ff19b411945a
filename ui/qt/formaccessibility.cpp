#include "formaccessibility.h"

#include "accessibility.h"
#include "board.h"
#include "layout.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace lemvaro {

namespace {

// The window: a frame whose controls come in the game's reading order (accessibility.h): the
// board's tiles cell by cell, row by row, then the controls. Qt has no table of push buttons,
// so the board is its tiles alone, in that order; a screen reader's review by lines finds its
// rows by their places. The controls are made in the order the window's definition gives (the
// tiles last to first), which is not the order they are read in.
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
        for (const access::Part &part : access::kReadingOrder) {
            if (part.role == access::Role::Board) {
                for (int k = 0; k < kCellCount; ++k) {
                    if (auto *t = widget()->findChild<QWidget *>(QStringLiteral("tile%1").arg(k),
                                                                 Qt::FindDirectChildrenOnly))
                        children.append(t);
                }
            } else if (auto *w = widget()->findChild<QWidget *>(QLatin1String(part.control),
                                                                Qt::FindDirectChildrenOnly)) {
                children.append(w);
            }
        }
        return children;
    }
};

// The announcement, "Congratulations!": a notification, which screen readers (Orca among
// them) announce as soon as it shows; an alert's showing they pass over.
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
    if (className == QLatin1String("QLabel") &&
        access::roleOf(object->objectName().toLatin1().constData()) == access::Role::Announcement)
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
