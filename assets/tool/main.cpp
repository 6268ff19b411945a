// Writes the icon files that are kept with the sources (the .ico, the PNG sizes for desktops)
// and the contact sheet of all the pictures. Run through the build's "assets" target.
#include "outlines.h"
#include "pictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QtEndian>

#include <cstdio>

namespace {

using namespace lemvaro;

void put16(QByteArray &out, quint16 v) {
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char *>(&le), 2);
}

void put32(QByteArray &out, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char *>(&le), 4);
}

// One 4-bit image of an .ico: header, palette, colour rows bottom-up, an all-clear mask.
QByteArray icoImage(int size) {
    const QImage image = iconImage(size);
    const QList<QRgb> &palette = iconPalette();
    const int colourStride = ((size * 4 + 31) / 32) * 4;
    const int maskStride = ((size + 31) / 32) * 4;
    QByteArray out;
    put32(out, 40);
    put32(out, static_cast<quint32>(size));
    put32(out, static_cast<quint32>(size * 2)); // colour rows and mask rows
    put16(out, 1);
    put16(out, 4);
    put32(out, 0);
    put32(out, static_cast<quint32>((colourStride + maskStride) * size));
    put32(out, 0);
    put32(out, 0);
    put32(out, 16);
    put32(out, 0);
    for (QRgb c : palette) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(colourStride, '\0');
        for (int x = 0; x < size; ++x) {
            const auto index = static_cast<char>(palette.indexOf(image.pixel(x, y) | 0xff000000u));
            row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 ? index : index << 4));
        }
        out.append(row);
    }
    out.append(QByteArray(maskStride * size, '\0')); // fully opaque
    return out;
}

QByteArray ico() {
    const int sizes[] = {32, 16};
    QList<QByteArray> images;
    for (int size : sizes)
        images.append(icoImage(size));
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<quint16>(images.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (int i = 0; i < images.size(); ++i) {
        out.append(static_cast<char>(sizes[i]));
        out.append(static_cast<char>(sizes[i]));
        out.append(static_cast<char>(16));
        out.append('\0');
        put16(out, 1);
        put16(out, 4);
        put32(out, static_cast<quint32>(images[i].size()));
        put32(out, offset);
        offset += static_cast<quint32>(images[i].size());
    }
    for (const QByteArray &image : images)
        out.append(image);
    return out;
}

// The solved board drawn at a device pixel ratio, as a plain image of device pixels.
QImage board(qreal dpr) {
    const int side = tilePicture(0, dpr).width();
    QImage image(side * 7, side * 4, QImage::Format_RGB32);
    QPainter p(&image);
    for (int v = 0; v < 28; ++v) {
        QImage picture = tilePicture(v, dpr);
        picture.setDevicePixelRatio(1);
        p.drawImage(side * (v % 7), side * (v / 7), picture);
    }
    return image;
}

QImage contactSheet() {
    const QImage one = board(1), two = board(2);
    const int margin = 16;
    const int iconsWidth = 16 + 32 + 48 + 64 + 128 + 5 * margin / 2 + margin;
    QImage sheet(margin * 3 + two.width() + iconsWidth, margin * 3 + one.height() + two.height(),
                 QImage::Format_RGB32);
    sheet.fill(QColor(255, 192, 128)); // the window's own colour
    QPainter p(&sheet);
    p.drawImage(margin, margin, one);
    p.drawImage(margin, margin * 2 + one.height(), two);
    int x = margin * 2 + two.width(), y = margin;
    for (int size : {16, 32, 48, 64, 128}) {
        p.drawImage(x, y, iconImage(size));
        x += size + margin / 2;
    }
    p.drawImage(margin * 2 + two.width(), margin * 2 + one.height(), iconImage(256));
    return sheet;
}

bool write(const QString &path, const QByteArray &data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--tiles") == 0) {
        // The 28 pictures as PPM files of device pixels, for tests that compare the screen.
        const QDir dir(QString::fromLocal8Bit(argv[2]));
        const qreal ratio = QByteArray(argv[3]).toDouble();
        bool ok = ratio >= 1;
        for (int v = 0; v < 28 && ok; ++v) {
            QImage picture = tilePicture(v, ratio);
            picture.setDevicePixelRatio(1);
            ok = picture.save(dir.filePath(QStringLiteral("tile-%1.ppm").arg(v)), "PPM");
        }
        return ok ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SOURCE_DIR | --tiles DIR RATIO\n", argv[0]);
        return 2;
    }
    const QDir source(QString::fromLocal8Bit(argv[1]));
    QFile font(source.filePath(QStringLiteral("assets/fonts/LemvaroCapitals-Regular.ttf")));
    if (!font.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(font.fileName()));
        return 1;
    }
    bool ok = write(source.filePath(QStringLiteral("assets/capitals_outlines.inc")),
                    outlinesSource(font.readAll()));
    ok = write(source.filePath(QStringLiteral("assets/icon/lemvaro.ico")), ico()) && ok;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString path =
            source.filePath(QStringLiteral("assets/icon/lemvaro-%1.png").arg(size));
        ok = iconImage(size).save(path, "PNG") && ok;
    }
    ok = contactSheet().save(source.filePath(QStringLiteral("docs/tiles.png")), "PNG") && ok;
    return ok ? 0 : 1;
}
