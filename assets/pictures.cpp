#include "pictures.h"

#include "outlines.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <cmath>

namespace lemvaro {

namespace {

// The capitals: outlines from a cut of Liberation Serif built into the program, so the
// letters look the same whatever fonts a machine has. Scaled by hand from font units.
struct Capitals {
    std::array<QPainterPath, 26> outline; // in font units, baseline at y = 0
    qreal capHeight = 1;                  // height of a flat capital, in font units
};

const Capitals &capitals() {
    static const Capitals caps = [] {
        Capitals c;
        for (int v = 0; v < 26; ++v)
            c.outline[v] = capitalOutline(v);
        // H is flat at both ends: its height is exactly the capitals' height.
        c.capHeight = c.outline['H' - 'A'].boundingRect().height();
        return c;
    }();
    return caps;
}

// Maps logical pixel edges to device pixel edges. Rounding each edge, not each width, keeps
// neighbouring strips touching and every line at least one device pixel wide.
class Grid {
  public:
    explicit Grid(qreal dpr) : m_dpr(dpr) {}
    int at(int logical) const { return static_cast<int>(std::lround(logical * m_dpr)); }
    // Logical rectangle [x0, x1) x [y0, y1).
    QRect rect(int x0, int y0, int x1, int y1) const {
        return QRect(QPoint(at(x0), at(y0)), QPoint(at(x1) - 1, at(y1) - 1));
    }

  private:
    qreal m_dpr;
};

void drawLetterTile(QPainter &p, const Grid &g, int v, qreal dpr) {
    using namespace colours;
    p.fillRect(g.rect(0, 0, 36, 36), surround);
    p.fillRect(g.rect(3, 34, 34, 35), shadow);
    // The raised tile: 31 x 31 from (2, 3), outline, bevel, face.
    p.fillRect(g.rect(2, 3, 33, 34), outline);
    p.fillRect(g.rect(3, 4, 32, 33), face);
    p.fillRect(g.rect(3, 4, 32, 5), bevel);
    p.fillRect(g.rect(3, 5, 4, 33), bevel);
    p.fillRect(g.rect(4, 32, 32, 33), bevelFaint);

    // The capital: 17 pixels from the top of row 10 to the baseline under row 26, centred on
    // the tile. Round letters overshoot a little; the clip keeps them on their rows, and only
    // J and Q may reach into the rows below the baseline.
    const Capitals &caps = capitals();
    const QPainterPath &outlinePath = caps.outline[v];
    const qreal scale = 17.0 / caps.capHeight;
    const QRectF box = outlinePath.boundingRect();
    const qreal left = 17.5 - (box.left() + box.width() / 2) * scale;
    const bool tail = v == 'J' - 'A' || v == 'Q' - 'A';
    p.save();
    p.setClipRect(g.rect(3, 10, 32, tail ? 32 : 27));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(left * dpr, 27 * dpr);
    p.scale(scale * dpr, scale * dpr);
    p.fillPath(outlinePath, letter);
    p.restore();
}

void drawSlabHalf(QPainter &p, const Grid &g, bool right) {
    using namespace colours;
    // The two halves make one 72 x 36 slab: the outline and bevel run along its top and
    // bottom and its outer ends, never where the halves meet.
    p.fillRect(g.rect(0, 0, 36, 36), face);
    p.fillRect(g.rect(0, 0, 36, 1), outline);
    p.fillRect(g.rect(0, 35, 36, 36), outline);
    if (!right) {
        p.fillRect(g.rect(0, 0, 1, 36), outline);
        p.fillRect(g.rect(1, 1, 36, 2), bevel);
        p.fillRect(g.rect(1, 2, 2, 35), bevel);
        p.fillRect(g.rect(2, 34, 36, 35), bevelFaint);
    } else {
        p.fillRect(g.rect(35, 0, 36, 36), outline);
        p.fillRect(g.rect(0, 1, 35, 2), bevel);
        p.fillRect(g.rect(0, 34, 35, 35), bevelFaint);
    }
}

} // namespace

QImage tilePicture(int v, qreal dpr) {
    Q_ASSERT(v >= 0 && v < 28);
    const Grid g(dpr);
    const int side = g.at(kPictureSize);
    QImage image(side, side, QImage::Format_RGB32);
    QPainter p(&image);
    if (v < 26)
        drawLetterTile(p, g, v, dpr);
    else
        drawSlabHalf(p, g, v == 27);
    p.end();
    image.setDevicePixelRatio(dpr);
    return image;
}

const QList<QRgb> &iconPalette() {
    static const QList<QRgb> palette = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return palette;
}

QImage iconImage(int size) {
    const bool small = size <= 32;
    QImage image(size, size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, !small);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(Qt::NoPen);
    const QColor sky(0, 255, 255), sea(0, 0, 255), deepSea(0, 0, 128), sun(255, 255, 0),
        sand(128, 128, 0), trunk(128, 0, 0), leaves(0, 128, 0), leavesLight(0, 255, 0);
    // Sky, sun, sea with a darker far band.
    p.fillRect(QRectF(0, 0, 32, 20), sky);
    p.setBrush(sun);
    p.drawEllipse(QRectF(21, 2, 8, 8));
    p.fillRect(QRectF(0, 20, 32, 12), sea);
    p.fillRect(QRectF(0, 20, 32, 2), deepSea);
    // The island.
    p.setBrush(sand);
    p.drawEllipse(QRectF(4, 20, 20, 8));
    // The palm: a leaning trunk and a crown of leaves.
    QPolygonF stem;
    stem << QPointF(13, 24) << QPointF(15.5, 24) << QPointF(13.5, 10) << QPointF(11.5, 10);
    p.setBrush(trunk);
    p.drawPolygon(stem);
    p.setBrush(leaves);
    const QPolygonF leftLeaf(
        {QPointF(12.5, 10), QPointF(4, 12), QPointF(6, 9), QPointF(12.5, 8.5)});
    const QPolygonF rightLeaf(
        {QPointF(12.5, 10), QPointF(21, 13), QPointF(19, 9), QPointF(12.5, 8.5)});
    const QPolygonF topLeaf({QPointF(12.5, 9.5), QPointF(8, 4), QPointF(11, 5), QPointF(13.5, 9)});
    p.drawPolygon(leftLeaf);
    p.drawPolygon(rightLeaf);
    p.setBrush(leavesLight);
    p.drawPolygon(topLeaf);
    p.drawPolygon(
        QPolygonF({QPointF(12.5, 9.5), QPointF(18, 5), QPointF(16, 4.5), QPointF(12, 9)}));
    p.end();
    if (small) {
        // Snap to the palette exactly (the drawing uses only its colours, unsmoothed).
        image = image.convertToFormat(QImage::Format_Indexed8, iconPalette(), Qt::ThresholdDither)
                    .convertToFormat(QImage::Format_RGB32);
    }
    return image;
}

QIcon appIcon() {
    // Drawn rather than read: the .ico's own two images, without starting the toolkit's image
    // readers while the window opens. Desktops take larger sizes from the installed theme.
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(QPixmap::fromImage(iconImage(size)));
    return icon;
}

} // namespace lemvaro
