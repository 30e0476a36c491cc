/*
 * Draws the trackers' cursors as 32×32 pixmaps with QPainter and caches one QCursor per id.
 * TrackerCursor looks the id up in a function-static hash. On a miss, CursorPicture picks a
 * drawing: a double arrow at a screen angle, a circular arrow with an optional step label, or a
 * cross with a diamond. A null pixmap falls back to the arrow cursor. All the drawings share the
 * hot spot (15, 15) and StrokeTwice's white rim under a black line.
 */
#include "figures/TrackerCursor.h"

#include "figures/TrackGeometry.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace {

constexpr int kSize = 32;
constexpr QPoint kHotSpot(15, 15);

// Black shapes with a white rim, readable on any background.
void StrokeTwice(QPainter &p, const QPainterPath &path)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// Draws two strokes from 6 px behind the tip and 4 px to either side of it. The direction is in
// degrees on a y-down screen, so 90 points down.
QPainterPath ArrowHead(QPointF tip, double directionDeg)
{
    const double a = directionDeg * M_PI / 180;
    const QPointF back(-std::cos(a) * 6, -std::sin(a) * 6);
    const QPointF side(-std::sin(a) * 4, std::cos(a) * 4);
    QPainterPath head;
    head.moveTo(tip + back + side);
    head.lineTo(tip);
    head.lineTo(tip + back - side);
    return head;
}

// A double arrow through the hot spot at the given screen direction.
QPixmap SizeArrow(double directionDeg)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double a = directionDeg * M_PI / 180;
    const QPointF c(kHotSpot);
    // The shaft reaches 11 px each way from the hot spot, from 4 to 26, which leaves room for the
    // rim inside 32 px.
    const QPointF d(std::cos(a) * 11, std::sin(a) * 11);
    QPainterPath path;
    path.moveTo(c - d);
    path.lineTo(c + d);
    path.addPath(ArrowHead(c + d, directionDeg));
    path.addPath(ArrowHead(c - d, directionDeg + 180));
    StrokeTwice(p, path);
    return pixmap;
}

// A circular arrow; with a label the step size it snaps to.
QPixmap RotateArrow(const QString &label)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(5, 5, 20, 20);
    QPainterPath path;
    // Qt arc angles run counter-clockwise from three o'clock. Starting at 120 and sweeping 270
    // ends at 390, that is 30, which leaves a quarter-circle gap at the top.
    path.arcMoveTo(ring, 120);
    path.arcTo(ring, 120, 270);
    const QPointF end = path.currentPosition();
    // Travel direction at the arc's end (30 degrees counter-clockwise), on a y-down screen.
    path.addPath(ArrowHead(end, 240));
    StrokeTwice(p, path);
    if (!label.isEmpty()) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(9);
        font.setBold(true);
        p.setFont(font);
        // The label box covers the lower right corner of the pixmap, below and right of the ring's
        // centre.
        const QRect box(12, 20, 20, 12);
        p.setPen(Qt::white);
        // The label is drawn white at four one-pixel offsets and then black on top, which gives
        // the text the same white outline as the strokes.
        for (const QPoint off : { QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1) })
            p.drawText(box.translated(off), Qt::AlignCenter, label);
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter, label);
    }
    return pixmap;
}

// A small diamond with a cross: the handle moves freely.
QPixmap AdjustCross()
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(kHotSpot);
    QPainterPath path;
    path.moveTo(c.x() - 11, c.y());
    path.lineTo(c.x() + 11, c.y());
    path.moveTo(c.x(), c.y() - 11);
    path.lineTo(c.x(), c.y() + 11);
    StrokeTwice(p, path);
    QPolygonF diamond({ c + QPointF(-5, 0), c + QPointF(0, -5), c + QPointF(5, 0), c + QPointF(0, 5) });
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::yellow);
    p.drawPolygon(diamond);
    return pixmap;
}

// Size arrow angles are screen degrees. 45 runs from top-left to bottom-right (falling) and -45
// from bottom-left to top-right (rising). Unknown ids give a null pixmap.
QPixmap CursorPicture(int id)
{
    using namespace TrackerCursorId;
    switch (id) {
    case Rotate:
        return RotateArrow(QString());
    case RotateStep15:
        return RotateArrow(QStringLiteral("15"));
    case RotateStep10:
        return RotateArrow(QStringLiteral("10"));
    case RotateStep5:
        return RotateArrow(QStringLiteral("5"));
    case RotateStep1:
        return RotateArrow(QStringLiteral("1"));
    case RotateStepTenth:
        return RotateArrow(QStringLiteral(".1"));
    case Adjust:
        return AdjustCross();
    case SizeVertical:
        return SizeArrow(90);
    case SizeFalling:
        return SizeArrow(45);
    case SizeHorizontal:
        return SizeArrow(0);
    case SizeRising:
        return SizeArrow(-45);
    default:
        return QPixmap();
    }
}

} // namespace

QCursor TrackerCursor(int id)
{
    // Cursors are built once per id; they need a GUI application.
    static QHash<int, QCursor> cache;
    const auto found = cache.constFind(id);
    if (found != cache.constEnd())
        return *found;
    // Ids without a picture are cached too, as the arrow cursor, so they are not drawn again.
    const QPixmap picture = CursorPicture(id);
    const QCursor cursor
        = picture.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(picture, kHotSpot.x(), kHotSpot.y());
    cache.insert(id, cursor);
    return cursor;
}
