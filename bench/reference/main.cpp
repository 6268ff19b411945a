// The yardstick for start-up time, memory and per-tick cost: a bare Qt window with the same
// widgets as the game (28 picture labels, a button, three labels, a one-second timer that
// rewrites a label) and nothing else.
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("reference"));
    window.setFixedSize(324, 298);
    QPixmap picture(36, 36);
    picture.fill(QColor(240, 214, 174));
    for (int k = 0; k < 28; ++k) {
        auto *tile = new QLabel(&window);
        tile->setPixmap(picture);
        tile->setGeometry(36 + 36 * (k % 7), 30 + 36 * (k / 7), 36, 36);
    }
    auto *button = new QPushButton(QStringLiteral("start"), &window);
    button->setGeometry(112, 232, 97, 33);
    auto *clock = new QLabel(QStringLiteral("00:00"), &window);
    clock->setGeometry(240, 240, 57, 25);
    auto *message = new QLabel(QStringLiteral("Congratulations!"), &window);
    message->setGeometry(88, 192, 169, 25);
    message->hide();
    auto *credit = new QLabel(QStringLiteral("credit"), &window);
    credit->setGeometry(152, 275, 153, 17);
    int seconds = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++seconds;
        clock->setText(QStringLiteral("%1:%2")
                           .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                           .arg(seconds % 60, 2, 10, QLatin1Char('0')));
    });
    timer.start(1000);
    window.show();
    return QApplication::exec();
}
