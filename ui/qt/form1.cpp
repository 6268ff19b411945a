#include "form1.h"

#include "formaccessibility.h"
#include "layout.h"
#include "pictures.h"
#include "placement.h"
#include "qtimage.h"
#include "tilelabel.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace lemvaro {

namespace {

QColor colour(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

QRect toQRect(const layout::Rect &r) {
    return QRect(r.left, r.top, r.width, r.height);
}

// The layout's first installed face, else the desktop's sans-serif. Sizes are in pixels, as at 96
// dots per inch, because the window's layout is in pixels: the text must fit its control whatever
// the screen's font DPI.
QFont gothic(int pixelSize, bool bold, bool vertical = false) {
    QFont font;
    QStringList families;
    for (const char *face : layout::kGothicFaces)
        families << QString::fromUtf8(face);
    families << QStringLiteral("Sans Serif");
    // The vertical-writing face draws these ASCII digits as the upright face does.
    if (vertical)
        families.prepend(QStringLiteral("@ＭＳ Ｐゴシック"));
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QLabel *makeLabel(QWidget *parent, const char *name, const char *text, const layout::Rect &place,
                  std::uint32_t textColour, const QFont &font) {
    // Named before it has a text: a screen reader may look at it as soon as it has one, and
    // the message is told apart by its name.
    auto *label = new QLabel(parent);
    const QRect geometry = toQRect(place);
    label->setObjectName(QString::fromLatin1(name));
    label->setText(QString::fromUtf8(text));
    label->setGeometry(geometry);
    label->setFixedSize(geometry.size());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(false);
    label->setFont(font);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour(layout::kBackground));
    palette.setColor(QPalette::WindowText, colour(textColour));
    label->setPalette(palette);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

} // namespace

Form1::Form1(std::unique_ptr<RandomSource> random, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_random(std::move(random)), m_beeper([] { QApplication::beep(); }) {
    installFormAccessibility(); // before anything can ask what the window is
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(layout::kCaption));
    setWindowIcon(appIcon());
    // A fixed border: the window manager is told min = max.
    setFixedSize(layout::kClientWidth, layout::kClientHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour(layout::kBackground));
    setPalette(palette);
    // Asks the window manager about its frame now; the answer is read when the window is
    // centred, after the controls are made.
    m_placement = new Placement(this);
    createControls();
    Form_Load();
}

Form1::~Form1() = default;

void Form1::createControls() {
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(layout::kTickMilliseconds);
    Timer1->setTimerType(Qt::PreciseTimer); // ten minutes of play read 10:00, not 09:59
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);

    Command1 = new QPushButton(QString::fromUtf8(layout::kStartText), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(toQRect(layout::kCommand1));
    Command1->setFont(gothic(layout::pixelsOf(layout::kStartButton.points), false));
    Command1->setFocusPolicy(Qt::StrongFocus);
    Command1->setAutoDefault(true); // Return clicks it, as Space does
    Command1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);

    jikan = makeLabel(this, "jikan", layout::kClockZero, layout::kJikan, layout::kMessageRed,
                      gothic(layout::pixelsOf(layout::kClock.points), true, true));
    Label2 = makeLabel(this, "Label2", layout::kMessageText, layout::kLabel2, layout::kMessageRed,
                       gothic(layout::pixelsOf(layout::kMessage.points), true));
    Label2->hide();
    // The picture set comes with the window, drawn for its screen; the pictures are pixmaps,
    // not widgets, so no picture holder can ever show.
    renderPictures();
    Label1 = makeLabel(this, "Label1", layout::kCreditText, layout::kLabel1, layout::kCreditRed,
                       gothic(layout::pixelsOf(layout::kCredit.points), true));

    TileLabel::installAccessibility();
    // Created last to first, so that tile 0 is the last child made.
    for (int k = kCellCount - 1; k >= 0; --k) {
        auto *t = new TileLabel(this);
        t->setObjectName(QStringLiteral("tile%1").arg(k));
        connect(t, &TileLabel::pressed, this,
                [this, k](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
                    tile_MouseDown(k, button, modifiers, at.x(), at.y());
                });
        tile[k] = t;
    }
    Command1->setFocus();
}

bool Form1::renderPictures() {
    const qreal ratio = devicePixelRatioF();
    if (ratio == m_picturesRatio)
        return false;
    m_picturesRatio = ratio;
    for (int v = 0; v < kCellCount; ++v)
        abc[v] = QPixmap::fromImage(toQImage(tilePicture(v, ratio)));
    return true;
}

void Form1::Form_Load() {
    if (!m_random)
        m_random = std::make_unique<Xoshiro128Plus>(clockSeed());
    m_placement->centre();
    reset(m_game);
    for (int i = 0; i < kCellCount; ++i) {
        m_pictureOf[i] = m_game.cells[i];
        showPicture(i);
    }
    static_assert(layout::kPitch == kPictureSize, "tiles touch: the pitch is a picture's size");
    for (int i = 0; i < kCellCount; ++i)
        tile[i]->setGeometry(toQRect(layout::tileRect(i)));
}

bool Form1::event(QEvent *event) {
    // A screen with another pixel ratio gets pictures drawn for it.
    if (event->type() == QEvent::Show && !m_watchingScreen && windowHandle()) {
        m_watchingScreen = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &Form1::picturesForScreen);
        picturesForScreen();
    }
    return QWidget::event(event);
}

void Form1::picturesForScreen() {
    if (!renderPictures())
        return;
    for (int k = 0; k < kCellCount; ++k)
        showPicture(k);
}

bool Form1::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Command1 && event->type() == QEvent::KeyPress) {
        // Held keys repeat their key-downs, as a desktop's do.
        const auto *key = static_cast<QKeyEvent *>(event);
        Command1_KeyDown(m_keyCodes.keyCode(*key), key->modifiers());
    }
    // The button still sees the key: Space and Return click it.
    return QWidget::eventFilter(watched, event);
}

void Form1::tile_MouseDown(int Index, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    // Any button, any modifier, any point of the tile.
    idou(m_game, Index, *this);
}

void Form1::Command1_Click() {
    start(m_game, *m_random, *this);
}

void Form1::Command1_KeyDown(int KeyCode, Qt::KeyboardModifiers) {
    // Letter keys report 'A'..'Z' whatever the layout and the modifiers held.
    Kb(m_game, KeyCode, *this);
}

void Form1::Timer1_Timer() {
    tick(m_game, *this);
}

void Form1::setTilePicture(int cell, int picture) {
    m_pictureOf[cell] = picture;
    // A hidden tile (during a shuffle) takes its picture when it is shown again.
    if (tile[cell]->isVisibleTo(this))
        showPicture(cell);
}

void Form1::showPicture(int cell) {
    const int v = m_pictureOf[cell];
    tile[cell]->setPixmap(abc[v]);
    // What a screen reader says of the tile follows what it shows.
    tile[cell]->setAccessibleName(v < kLetterCount    ? QString(QChar('A' + v))
                                  : v == kLetterCount ? QStringLiteral("slab, left half")
                                                      : QStringLiteral("slab, right half"));
}

void Form1::setTileVisible(int cell, bool visible) {
    if (visible)
        showPicture(cell);
    tile[cell]->setVisible(visible);
}

void Form1::setClockText(const std::string &text) {
    jikan->setText(QString::fromStdString(text));
}

void Form1::setMessageVisible(bool visible) {
    Label2->setVisible(visible);
    if (visible) {
        // An alert: screen readers announce it as soon as it shows. (Qt's AT-SPI bridge passes
        // on the show, as the alert's state "showing", but not this event.)
        QAccessibleEvent alert(Label2, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void Form1::setClockTimerEnabled(bool enabled) {
    if (enabled)
        Timer1->start(); // a fresh one-second period
    else
        Timer1->stop();
}

void Form1::beep() {
    if (m_beeper)
        m_beeper();
}

} // namespace lemvaro
