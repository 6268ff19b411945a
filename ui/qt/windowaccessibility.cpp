#include "windowaccessibility.h"

#include "accessibility.h"
#include "board.h"
#include "layout.h"
#include "tilelabel.h"
#include "window.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace lemvaro {

namespace {

// The window that `object` is a direct child of, or null.
Window *formOf(const QObject *object) {
    return object ? qobject_cast<Window *>(object->parent()) : nullptr;
}

// The interface of the index-th of `objects`, or null past either end.
template <typename T> QAccessibleInterface *interfaceAt(const QList<T *> &objects, int index) {
    if (index < 0 || index >= objects.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(objects[index]);
}

// Where `child`'s object stands among `objects`, or -1.
template <typename T> int indexAmong(const QList<T *> &objects, const QAccessibleInterface *child) {
    if (!child || !child->object())
        return -1;
    return static_cast<int>(objects.indexOf(static_cast<T *>(child->object())));
}

// The board: a table of rows of cells (accessibility.h), each cell a tile. It has no widget
// of its own: the window holds the tiles, and the board is where a screen reader finds them.
class AccessibleBoard : public QAccessibleObject, public QAccessibleTableInterface {
  public:
    explicit AccessibleBoard(QObject *board) : QAccessibleObject(board) {}

    void *interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleObject::interface_cast(t);
    }

    QAccessibleInterface *parent() const override {
        return QAccessible::queryAccessibleInterface(form());
    }
    int childCount() const override { return static_cast<int>(tiles().size()); }
    QAccessibleInterface *child(int index) const override { return interfaceAt(tiles(), index); }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return indexAmong(tiles(), child);
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *tile = child(i);
            if (tile && tile->rect().contains(x, y))
                return tile;
        }
        return nullptr;
    }

    QWindow *window() const override { return form() ? form()->windowHandle() : nullptr; }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !form() || !form()->isVisible();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return QLatin1String(part().name);
        return {};
    }
    // The square the tiles cover, on the screen.
    QRect rect() const override {
        QRect r;
        for (int i = 0; i < childCount(); ++i) {
            if (QAccessibleInterface *tile = child(i))
                r |= tile->rect();
        }
        return r;
    }

    // The table: rows and columns as the description has them, nothing selectable.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    int rowCount() const override { return kRows; }
    int columnCount() const override { return kColumns; }
    QAccessibleInterface *cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return child(lemvaro::cellAt(row, column));
    }
    QString rowDescription(int) const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    int selectedCellCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int selectedColumnCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    QList<int> selectedColumns() const override { return {}; }
    bool isRowSelected(int) const override { return false; }
    bool isColumnSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

  private:
    Window *form() const { return formOf(object()); }
    static const access::Part &part() {
        static_assert(access::kReadingOrder[0].role == access::Role::Board);
        return access::kReadingOrder[0];
    }
    // The tiles, cell by cell.
    QList<TileLabel *> tiles() const {
        QList<TileLabel *> all;
        if (const Window *f = form()) {
            for (int k = 0; k < kCellCount; ++k) {
                if (TileLabel *t = f->tileAt(k))
                    all.append(t);
            }
        }
        return all;
    }
};

// A tile as a screen reader sees it: a cell of the board, and in it a button named after what
// it shows (Middle::tileName), pressed as a mouse press on it is.
class AccessibleTile : public QAccessibleWidget, public QAccessibleTableCellInterface {
  public:
    explicit AccessibleTile(TileLabel *tile) : QAccessibleWidget(tile, QAccessible::Button) {
        addControllingSignal(QStringLiteral("pressed()"));
    }

    void *interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override {
        if (action == pressAction())
            static_cast<TileLabel *>(widget())->press();
    }

    QAccessibleInterface *parent() const override {
        if (QAccessibleInterface *board = table())
            return board;
        return QAccessibleWidget::parent();
    }

    QAccessibleInterface *table() const override {
        const Window *form = formOf(widget());
        QObject *board = form ? form->board() : nullptr;
        return board ? QAccessible::queryAccessibleInterface(board) : nullptr;
    }
    int rowIndex() const override { return rowOf(cell()); }
    int columnIndex() const override { return columnOf(cell()); }
    int rowExtent() const override { return 1; }
    int columnExtent() const override { return 1; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    bool isSelected() const override { return false; }

  private:
    int cell() const {
        QAccessibleInterface *board = table();
        return board ? board->indexOfChild(this) : -1;
    }
};

// The window: a frame whose parts come in the game's reading order (accessibility.h): the
// board, a table whose cells are the tiles, then the controls. The controls are made in the
// order the window's definition gives (the tiles last to first), which is not the order they
// are read in.
class AccessibleForm : public QAccessibleWidget {
  public:
    explicit AccessibleForm(Window *form) : QAccessibleWidget(form, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(readingOrder().size()); }

    QAccessibleInterface *child(int index) const override {
        return interfaceAt(readingOrder(), index);
    }

    int indexOfChild(const QAccessibleInterface *child) const override {
        return indexAmong(readingOrder(), child);
    }

  private:
    QList<QObject *> readingOrder() const {
        const auto *form = static_cast<const Window *>(widget());
        QList<QObject *> children;
        for (const access::Part &part : access::kReadingOrder) {
            QObject *o = part.role == access::Role::Board
                             ? form->board()
                             : form->control(static_cast<std::size_t>(part.control));
            if (o)
                children.append(o);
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

// The role the window's reading order gives `object`, a control of the layout that the window
// holds; Text for any other object.
access::Role roleOf(const QObject *object) {
    if (const Window *form = formOf(object)) {
        for (std::size_t i = 0; i < layout::kControlCount; ++i) {
            if (form->control(i) == object)
                return access::roleOf(static_cast<int>(i));
        }
    }
    return access::Role::Text;
}

QAccessibleInterface *formFactory(const QString &className, QObject *object) {
    if (!object)
        return nullptr;
    if (!object->isWidgetType()) {
        const Window *form = formOf(object);
        if (form && form->board() == object)
            return new AccessibleBoard(object);
        return nullptr;
    }
    auto *w = static_cast<QWidget *>(object);
    if (className == QLatin1String("lemvaro::Window"))
        return new AccessibleForm(static_cast<Window *>(w));
    if (className == QLatin1String("lemvaro::TileLabel"))
        return new AccessibleTile(static_cast<TileLabel *>(w));
    if (className == QLatin1String("QLabel") && roleOf(object) == access::Role::Announcement)
        return new AccessibleMessage(static_cast<QLabel *>(w));
    return nullptr;
}

} // namespace

void installWindowAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(formFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace lemvaro
