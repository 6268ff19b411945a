#include "desktopcontrast.h"
#include "platform.h"
#include "window.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv) {
    // Before the application object picks one.
    if (const QString missing = lemvaro::choosePlatform(); !missing.isEmpty()) {
        std::fprintf(stderr, "lemvaro: %s\n", qPrintable(missing));
        return 1;
    }
    // The program reads no command line: the toolkit is given only the program's name, so
    // that its own options (-reverse, -platform, -style, ...) change nothing.
    char name[] = "lemvaro";
    int toolkitArgc = 1;
    char *toolkitArgv[] = {argc > 0 && argv[0] ? argv[0] : name, nullptr};
    QApplication app(toolkitArgc, toolkitArgv);
    QApplication::setApplicationName(QStringLiteral("lemvaro"));
    QApplication::setApplicationVersion(QStringLiteral(LEMVARO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lemvaro.Lemvaro"));
    lemvaro::Window window;
    // The desktop's contrast setting, as the window opens and whenever it changes.
    lemvaro::DesktopContrast contrast;
    const auto followContrast = [&] { window.setContrast({contrast.moreContrast(), {}}); };
    QObject::connect(&contrast, &lemvaro::DesktopContrast::changed, &window, followContrast);
    followContrast();
    window.show();
    return QApplication::exec();
}
