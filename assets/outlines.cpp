#include "outlines.h"

#include <QRawFont>

namespace lemvaro {

namespace {

// Each outline is a run of elements: 0 x y (move to), 1 x y (line to),
// 2 x1 y1 x2 y2 x y (cubic curve to). kOutlineStart[v] is where capital v's run begins.
#include "capitals_outlines.inc"

} // namespace

QPainterPath capitalOutline(int v) {
    QPainterPath path;
    const float *p = kOutlineData + kOutlineStart[v];
    const float *end = kOutlineData + kOutlineStart[v + 1];
    while (p < end) {
        switch (static_cast<int>(*p)) {
        case 0:
            path.moveTo(p[1], p[2]);
            p += 3;
            break;
        case 1:
            path.lineTo(p[1], p[2]);
            p += 3;
            break;
        default:
            path.cubicTo(p[1], p[2], p[3], p[4], p[5], p[6]);
            p += 7;
            break;
        }
    }
    return path;
}

QPainterPath capitalOutlineFromFont(const QByteArray &fontData, int v) {
    const QRawFont font(fontData, 2048, QFont::PreferNoHinting);
    const auto glyphs = font.glyphIndexesForString(QString(QChar('A' + v)));
    return font.pathForGlyph(glyphs.value(0));
}

QByteArray outlinesSource(const QByteArray &fontData) {
    QByteArray data, starts;
    int count = 0;
    auto number = [](qreal x) { return QByteArray::number(x, 'g', 9); };
    for (int v = 0; v < 26; ++v) {
        starts += QByteArray::number(count) + ", ";
        const QPainterPath path = capitalOutlineFromFont(fontData, v);
        data += "    // " + QByteArray(1, char('A' + v)) + "\n   ";
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo() || e.isLineTo()) {
                data += QByteArray(" ") + (e.isMoveTo() ? "0" : "1") + ", " + number(e.x) + ", " +
                        number(e.y) + ",";
                count += 3;
            } else if (e.isCurveTo()) {
                const auto c2 = path.elementAt(i + 1), to = path.elementAt(i + 2);
                data += " 2, " + number(e.x) + ", " + number(e.y) + ", " + number(c2.x) + ", " +
                        number(c2.y) + ", " + number(to.x) + ", " + number(to.y) + ",";
                count += 7;
                i += 2;
            }
        }
        data += "\n";
    }
    starts += QByteArray::number(count);
    return "// Outlines of the capitals A..Z of LemvaroCapitals-Regular.ttf (cut from Liberation\n"
           "// Serif, SIL Open Font License 1.1), in font units. Written by\n"
           "//   cmake --build --preset debug --target assets\n"
           "// Do not edit.\n"
           "const float kOutlineData[] = {\n" +
           data + "};\nconst int kOutlineStart[] = {" + starts + "};\n";
}

} // namespace lemvaro
