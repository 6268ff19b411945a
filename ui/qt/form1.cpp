#include "form1.h"

#include "bell.h"
#include "formaccessibility.h"
#include "layout.h"
#include "pictures.h"
#include "placement.h"
#include "qtimage.h"
#include "textfit.h"
#include "tilelabel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <chrono>

namespace lemvaro {

namespace {

QColor colour(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

QRect toQRect(const layout::Rect &r) {
    return QRect(r.left, r.top, r.width, r.height);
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

QWidget *makeControl(QWidget *parent, const layout::Control &control) {
    const QString text = QString::fromUtf8(control.text);
    QWidget *widget = nullptr;
    if (control.kind == layout::Control::Kind::Button) {
        widget = new QPushButton(text, parent);
    } else {
        // Named before it has a text: a screen reader may look at it as soon as it has one,
        // and the message is told apart by its name.
        auto *label = new QLabel(parent);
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
        widget = label;
    }
    widget->setObjectName(QString::fromLatin1(control.name));
    widget->setGeometry(toQRect(control.place));
    widget->setFixedSize(widget->size());
    widget->setFont(fontOf(control));
    widget->setVisible(control.visible);
    return widget;
}

} // namespace

Form1::Form1(std::unique_ptr<RandomSource> random, Clock clock, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_middle(*this, std::move(random)),
      m_clock(clock ? std::move(clock) : Clock(steadyMilliseconds)),
      m_bell(std::make_unique<Bell>()), m_beeper([this] { m_bell->ring(); }) {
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
    // Asks the window manager about its frame now; the window is centred with the answer
    // before it first shows.
    m_placement = new Placement(this);
    createControls();
    Form_Load();
}

Form1::~Form1() = default;

void Form1::createControls() {
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);

    for (const layout::Control &control : layout::kControls)
        makeControl(this, control);
    Command1 = findChild<QPushButton *>(QString::fromLatin1(layout::kStartButton.name));
    jikan = findChild<QLabel *>(QString::fromLatin1(layout::kClock.name));
    Label2 = findChild<QLabel *>(QString::fromLatin1(layout::kMessage.name));
    Command1->setFocusPolicy(Qt::StrongFocus);
    Command1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);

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
            [this, k](const pointer::PointerEvent &event) { return tile_MouseDown(k, event); });
        tile[k] = t;
    }
    Command1->setFocus();
}

void Form1::Form_Load() {
    m_placement->centre();
    m_middle.Form_Load();
}

void Form1::setVisible(bool visible) {
    if (visible && !isVisible() && m_placement &&
        m_placement->holdShow([this] { QWidget::setVisible(true); }))
        return;
    QWidget::setVisible(visible);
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
    const qreal ratio = devicePixelRatioF();
    if (ratio == m_picturesRatio)
        return;
    m_picturesRatio = ratio;
    drawPictures();
    m_middle.redrawTiles();
}

void Form1::drawPictures() {
    for (int v = 0; v < kCellCount; ++v)
        abc[v] =
            QPixmap::fromImage(toQImage(tilePicture(v, m_picturesRatio, m_middle.colours().tiles)));
}

void Form1::setContrast(const look::Request &request) {
    m_middle.setContrast(request);
}

void Form1::setLook(const look::Colours &colours) {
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
    paint(jikan, QPalette::Window, colours.window, QPalette::WindowText, colours.clock);
    paint(Label2, QPalette::Window, colours.window, QPalette::WindowText, colours.message);
    auto *credit = findChild<QLabel *>(QString::fromLatin1(layout::kCredit.name));
    paint(credit, QPalette::Window, colours.window, QPalette::WindowText, colours.credit);
    if (colours.kind == look::Kind::Standard) {
        Command1->setPalette(QPalette());
    } else {
        QPalette palette = Command1->palette();
        for (const auto role : {QPalette::Button, QPalette::Window, QPalette::Base})
            palette.setColor(role, colour(colours.button));
        for (const auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
            palette.setColor(role, colour(colours.buttonText));
        Command1->setPalette(palette);
    }
    drawPictures(); // the middle shows every tile again with them
}

bool Form1::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Command1 && event->type() == QEvent::KeyPress) {
        // Held keys repeat their key-downs; the middle decides what each one does.
        if (Command1_KeyDown(*static_cast<QKeyEvent *>(event)))
            return true;
    }
    if (watched == Command1 && event->type() == QEvent::KeyRelease)
        m_keyEvents.released(*static_cast<QKeyEvent *>(event));
    // An input method's composition: its keys are its own, and the middle says so.
    if (watched == Command1 && event->type() == QEvent::InputMethod &&
        m_middle.Command1_KeyDown(KeyEvents::describeComposition(), m_clock()).consumed)
        return true;
    return QWidget::eventFilter(watched, event);
}

bool Form1::tile_MouseDown(int Index, const pointer::PointerEvent &event) {
    return m_middle.tile_MouseDown(Index, event);
}

void Form1::Command1_Click() {
    m_middle.Command1_Click(m_clock());
}

bool Form1::Command1_KeyDown(const QKeyEvent &event) {
    return m_middle.Command1_KeyDown(m_keyEvents.describe(event), m_clock()).consumed;
}

void Form1::Timer1_Timer() {
    m_middle.Timer1_Timer(m_clock());
}

void Form1::showTilePicture(int cell, int picture, const std::string &name) {
    tile[cell]->setPixmap(abc[picture]);
    tile[cell]->setAccessibleName(QString::fromStdString(name));
}

void Form1::setTileVisible(int cell, bool visible) {
    tile[cell]->setVisible(visible);
}

void Form1::setClockText(const std::string &text) {
    jikan->setText(QString::fromStdString(text));
}

void Form1::setMessageVisible(bool visible) {
    // A notification: its showing is what screen readers announce.
    Label2->setVisible(visible);
}

void Form1::scheduleTick(int milliseconds) {
    if (milliseconds == kNoTick)
        Timer1->stop();
    else
        Timer1->start(milliseconds);
}

void Form1::beep() {
    if (m_beeper)
        m_beeper();
}

} // namespace lemvaro
