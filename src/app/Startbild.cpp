/*
 * Implements the splash widget: frameless, kept on top and centred on the primary screen, painted
 * entirely in paintEvent from gradients, a disc and text. The version text is read once at
 * construction. The timer started in the constructor backs Elapsed and WaitForMinimumTime, and
 * WaitForMinimumTime keeps processing events so the splash still paints while the minimum time
 * runs out.
 */
#include "app/Startbild.h"

#include "app/FileInfo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QScreen>
#include <QThread>

namespace {

// Draws three concentric circles: a shaded disc with its highlight shifted up-left by a third of
// the radius, then rings at 0.36 and 0.12 of the radius.
void paintDisc(QPainter &p, const QPointF &centre, qreal radius)
{
    QRadialGradient shine(centre, radius, centre + QPointF(-radius / 3, -radius / 3));
    shine.setColorAt(0.0, QColor(0xF4, 0xF7, 0xFB));
    shine.setColorAt(0.6, QColor(0xB8, 0xC8, 0xDC));
    shine.setColorAt(1.0, QColor(0x7C, 0x93, 0xB4));
    p.setPen(QPen(QColor(0x50, 0x60, 0x78), 1.0));
    p.setBrush(shine);
    p.drawEllipse(centre, radius, radius);
    p.setBrush(QColor(0xE8, 0xEC, 0xF2));
    p.drawEllipse(centre, radius * 0.36, radius * 0.36);
    p.setBrush(QColor(0x20, 0x2A, 0x3A));
    p.drawEllipse(centre, radius * 0.12, radius * 0.12);
}

} // namespace

TStartbild::TStartbild(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_versionText(TFileInfo::Instance().Version().ShortText())
{
    m_shownSince.start();
    setObjectName(QStringLiteral("Startbild"));
    // With delete-on-close off, closing only hides the widget, so its owner decides when it is
    // destroyed.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(PictureSize);
    // Worked example: an available area of 1920×1040 has its centre at (959, 519) and the 420×260
    // rect has its centre at (209, 129), so the splash moves to (750, 390). Without a primary
    // screen it stays where it was created.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TStartbild::WaitForMinimumTime() const
{
    while (m_shownSince.elapsed() < MinimumShowTime) {
        // Handles pending events for at most 50 ms per pass, then sleeps 10 ms so the wait does
        // not spin at full load.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

void TStartbild::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0.0, QColor(0x1E, 0x3C, 0x72));
    sky.setColorAt(1.0, QColor(0x2A, 0x52, 0x98));
    p.fillRect(area, sky);
    // With the 420-pixel width the disc is centred at x = 316 and spans 236 to 396, which leaves a
    // 24-pixel margin to the right edge.
    paintDisc(p, QPointF(width() - 104, height() / 2.0), 80);

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(28, 60, 260, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Rondisc"));

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(15);
    p.setFont(small);
    p.setPen(QColor(0xD8, 0xE2, 0xF2));
    p.drawText(QRectF(30, 122, 260, 24), Qt::AlignLeft | Qt::AlignVCenter, m_versionText);
    p.drawText(
        QRectF(30, height() - 44, 260, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Korvalind"));

    // The frame: one pixel wide, on the outermost pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    // A pen width of 0 gives a cosmetic one-pixel line. The rect shrinks by one because a
    // non-antialiased outline would otherwise reach one pixel past the right and bottom edges.
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
