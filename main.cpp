/*
 * Names the Qt application for the desktop, shows a Form1 window and runs the event loop, whose
 * exit code main returns.
 */
#include "form1.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lemvaro"));
    QApplication::setApplicationVersion(QStringLiteral(LEMVARO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lemvaro.Lemvaro"));
    lemvaro::Form1 window;
    window.show();
    return QApplication::exec();
}
