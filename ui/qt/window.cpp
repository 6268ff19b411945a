#include "window.h"

#include "accessibility.h"
#include "bell.h"
#include "focus.h"
#include "keepsize.h"
#include "layout.h"
#include "pictures.h"
#include "placement.h"
#include "qtimage.h"
#include "textfit.h"
#include "tilelabel.h"
#include "windowaccessibility.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <string>

namespace lemvaro {

namespace {

QColor colour(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

QRect toQRect(const layout::Rect &r) {
    return QRect(r.left, r.top, r.width, r.height);
}

// The name a key goes by for keys::TakenKeys: its physical key, or the toolkit's key where the
// platform tells none.
std::string keyName(const QKeyEvent &event) {
    return event.nativeScanCode() != 0 ? "scan " + std::to_string(event.nativeScanCode())
                                       : "key " + std::to_string(event.key());
}

double steadyMilliseconds() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The layout's first installed face, else the desktop's sans-serif, at the size that fits the
// control's widest text. Sizes are in pixels, as at 96 dots per inch, because the window's
// layout is in pixels: the text must fit its control whatever the screen's font DPI.
QFont fontOf(const layout::Control &control) {
    QFont font;
    QStringList families;
    // The vertical-writing face draws these ASCII digits as the upright face does.
    if (control.vertical)
        families << QString::fromUtf8(layout::kVerticalGothicFace);
    for (const char *face : layout::kGothicFaces)
        families << QString::fromUtf8(face);
    families << QStringLiteral("Sans Serif");
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(control.bold);
    const QString widest = QString::fromUtf8(control.fitText);
    font.setPixelSize(fittedFontPixels(control, 1.0, [&](int pixels) {
        QFont sized = font;
        sized.setPixelSize(pixels);
        return QFontMetricsF(sized).horizontalAdvance(widest);
    }));
    return font;
}

} // namespace

Window::Window(std::unique_ptr<RandomSource> random, Clock clock, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_middle(*this, std::move(random)),
      m_clock(clock ? std::move(clock) : Clock(steadyMilliseconds)), m_system(windowSystem()),
      m_keyEvents(m_system), m_bell(std::make_unique<Bell>(m_system)),
      m_beeper([this] { m_bell->ring(); }) {
    installWindowAccessibility(); // before anything can ask what the window is
    // The board's object is there before a screen reader can ask for the window's parts.
    m_board = new QObject(this);
    m_board->setObjectName(QLatin1String(access::kBoardName));
    setObjectName(QStringLiteral("window"));
    setWindowTitle(QString::fromUtf8(layout::kCaption));
    setWindowIcon(appIcon());
    // A fixed border: the window manager is told min = max.
    setFixedSize(layout::kClientWidth, layout::kClientHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour(layout::kBackground));
    setPalette(palette);
    // Placed, and the window manager asked about its frame now; the window is centred again
    // with the answer before it first shows, should it differ.
    m_placement = new Placement(this, m_system);
    m_sizeKeeper = new SizeKeeper(this, m_system, m_placement->x11());
    createControls();
    open();
}

Window::~Window() = default;

void Window::makeControl(std::size_t index) {
    const layout::Control &control = layout::kControls[index];
    const QString text = QString::fromUtf8(control.text);
    if (control.kind == layout::Control::Kind::Button) {
        m_controls[index] = new QPushButton(text, this);
    } else {
        // Held and named before it has a text: a screen reader may look at it as soon as it
        // has one, and the message is told apart by its place among the window's controls.
        auto *label = new QLabel(this);
        m_controls[index] = label;
        label->setObjectName(QString::fromLatin1(control.name));
        label->setText(text);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(false);
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, colour(layout::kBackground));
        palette.setColor(QPalette::WindowText, colour(control.colour));
        label->setPalette(palette);
        label->setFocusPolicy(Qt::NoFocus);
    }
    QWidget *widget = m_controls[index];
    widget->setObjectName(QString::fromLatin1(control.name));
    widget->setGeometry(toQRect(control.place));
    widget->setFixedSize(widget->size());
    widget->setFont(fontOf(control));
    widget->setVisible(control.visible);
}

void Window::createControls() {
    m_tickTimer = new QTimer(this);
    m_tickTimer->setObjectName(QStringLiteral("tickTimer"));
    m_tickTimer->setSingleShot(true);
    m_tickTimer->setTimerType(Qt::PreciseTimer);
    connect(m_tickTimer, &QTimer::timeout, this, &Window::tick);

    for (std::size_t i = 0; i < layout::kControlCount; ++i)
        makeControl(i);
    m_startButton = static_cast<QPushButton *>(m_controls[layout::kStartIndex]);
    m_clockLabel = static_cast<QLabel *>(m_controls[layout::kClockIndex]);
    m_messageLabel = static_cast<QLabel *>(m_controls[layout::kMessageIndex]);
    m_startButton->setFocusPolicy(Qt::StrongFocus);
    m_startButton->installEventFilter(this);
    connect(m_startButton, &QPushButton::clicked, this, &Window::start);

    // The picture set comes with the window, drawn for its screen; the pictures are pixmaps,
    // not widgets, so no picture holder can ever show.
    m_picturesRatio = devicePixelRatioF();
    drawPictures();

    // Created last to first, so that tile 0 is the last child made.
    static_assert(layout::kPitch == kPictureSize, "tiles touch: the pitch is a picture's size");
    for (int k = kCellCount - 1; k >= 0; --k) {
        auto *t = new TileLabel(this);
        t->setObjectName(QStringLiteral("tile%1").arg(k));
        t->setGeometry(toQRect(layout::tileRect(k)));
        t->setHandler(
            [this, k](const pointer::PointerEvent &event) { return pointerDown(k, event); });
        tile[k] = t;
    }
    if (focus::giveToStart(focus::Holder::None))
        m_startButton->setFocus();
}

void Window::open() {
    m_middle.open();
}

void Window::setVisible(bool visible) {
    if (visible && !isVisible() && m_placement &&
        m_placement->holdShow([this] { QWidget::setVisible(true); }))
        return;
    QWidget::setVisible(visible);
}

bool Window::event(QEvent *event) {
    // A screen with another pixel ratio gets pictures drawn for it.
    if (event->type() == QEvent::Show && !m_watchingScreen && windowHandle()) {
        m_watchingScreen = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &Window::picturesForScreen);
        picturesForScreen();
    }
    return QWidget::event(event);
}

void Window::picturesForScreen() {
    const qreal ratio = devicePixelRatioF();
    if (ratio == m_picturesRatio)
        return;
    m_picturesRatio = ratio;
    drawPictures();
    m_middle.redrawTiles();
}

void Window::drawPictures() {
    for (int v = 0; v < kCellCount; ++v)
        m_pictures[v] =
            QPixmap::fromImage(toQImage(tilePicture(v, m_picturesRatio, m_middle.colours().tiles)));
}

void Window::setContrast(const look::Request &request) {
    m_middle.setContrast(request);
}

void Window::setLook(const look::Colours &colours) {
    // The window and its labels in the look's colours; the button in the platform's own in the
    // standard look, in the look's otherwise.
    const auto paint = [](QWidget *widget, QPalette::ColorRole back, std::uint32_t backColour,
                          QPalette::ColorRole text, std::uint32_t textColour) {
        QPalette palette = widget->palette();
        palette.setColor(back, colour(backColour));
        palette.setColor(text, colour(textColour));
        widget->setPalette(palette);
    };
    paint(this, QPalette::Window, colours.window, QPalette::WindowText, colours.clock);
    paint(m_clockLabel, QPalette::Window, colours.window, QPalette::WindowText, colours.clock);
    paint(m_messageLabel, QPalette::Window, colours.window, QPalette::WindowText, colours.message);
    paint(m_controls[layout::kCreditIndex], QPalette::Window, colours.window, QPalette::WindowText,
          colours.credit);
    if (colours.kind == look::Kind::Standard) {
        m_startButton->setPalette(QPalette());
    } else {
        QPalette palette = m_startButton->palette();
        for (const auto role : {QPalette::Button, QPalette::Window, QPalette::Base})
            palette.setColor(role, colour(colours.button));
        for (const auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
            palette.setColor(role, colour(colours.buttonText));
        m_startButton->setPalette(palette);
    }
    drawPictures(); // the middle shows every tile again with them
}

bool Window::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_startButton && event->type() == QEvent::KeyPress) {
        // Held keys repeat their key-downs; the middle decides what each one does.
        const auto &key = *static_cast<QKeyEvent *>(event);
        if (m_taken.keyDown(keyName(key), m_middle.keyDown(m_keyEvents.describe(key), m_clock())))
            return true;
    }
    if (watched == m_startButton && event->type() == QEvent::KeyRelease) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        m_keyEvents.released(key);
        // A taken key's release: the button never saw it go down.
        if (m_taken.keyUp(keyName(key)))
            return true;
    }
    // An input method's composition: its keys are its own, and the middle says so.
    if (watched == m_startButton && event->type() == QEvent::InputMethod &&
        m_middle.keyDown(KeyEvents::describeComposition(), m_clock()).consumed)
        return true;
    return QWidget::eventFilter(watched, event);
}

bool Window::pointerDown(int cell, const pointer::PointerEvent &event) {
    return m_middle.pointerDown(cell, event);
}

void Window::start() {
    m_middle.start(m_clock());
}

bool Window::keyDown(const QKeyEvent &event) {
    return m_middle.keyDown(m_keyEvents.describe(event), m_clock()).consumed;
}

void Window::tick() {
    m_middle.tick(m_clock());
}

void Window::showTilePicture(int cell, int picture, const std::string &name) {
    tile[cell]->setPixmap(m_pictures[picture]);
    tile[cell]->setAccessibleName(QString::fromStdString(name));
}

void Window::setTileVisible(int cell, bool visible) {
    tile[cell]->setVisible(visible);
}

void Window::setClockText(const std::string &text) {
    m_clockLabel->setText(QString::fromStdString(text));
}

void Window::setMessageVisible(bool visible) {
    // A notification: its showing is what screen readers announce.
    m_messageLabel->setVisible(visible);
}

void Window::scheduleTick(int milliseconds) {
    if (milliseconds == kNoTick)
        m_tickTimer->stop();
    else
        m_tickTimer->start(milliseconds);
}

void Window::beep() {
    if (m_beeper)
        m_beeper();
}

} // namespace lemvaro
