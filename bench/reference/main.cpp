// The yardstick for start-up time, memory and per-tick cost: a bare Qt window with the same
// widgets as the game (28 picture labels, a button, three labels, a one-second timer that
// rewrites a label) and nothing else.
#include "layout.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

QRect toQRect(const lemvaro::layout::Rect &r) {
    return QRect(r.left, r.top, r.width, r.height);
}

} // namespace

int main(int argc, char **argv) {
    using namespace lemvaro::layout;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("reference"));
    window.setFixedSize(kClientWidth, kClientHeight);
    QPixmap picture(kPitch, kPitch);
    picture.fill(QColor(240, 214, 174));
    for (int k = 0; k < 28; ++k) {
        auto *tile = new QLabel(&window);
        tile->setPixmap(picture);
        tile->setGeometry(toQRect(tileRect(k)));
    }
    auto *button = new QPushButton(QString::fromUtf8(kStartText), &window);
    button->setGeometry(toQRect(kStartPlace));
    auto *clock = new QLabel(QString::fromUtf8(kClockZero), &window);
    clock->setGeometry(toQRect(kClockPlace));
    auto *message = new QLabel(QString::fromUtf8(kMessageText), &window);
    message->setGeometry(toQRect(kMessagePlace));
    message->hide();
    auto *credit = new QLabel(QStringLiteral("credit"), &window);
    credit->setGeometry(toQRect(kCreditPlace));
    int seconds = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++seconds;
        clock->setText(QStringLiteral("%1:%2")
                           .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                           .arg(seconds % 60, 2, 10, QLatin1Char('0')));
    });
    timer.start(kTickMilliseconds);
    window.show();
    return QApplication::exec();
}
