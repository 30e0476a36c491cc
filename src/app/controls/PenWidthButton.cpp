/*
 * Shows the current pen width as a drawn line on a button whose menu opens at once and lists the
 * standard widths as checkable actions. Picking an action stores the width and emits
 * penWidthSelected, whereas SetPenWidth stores it silently. UpdateFace redraws the button's
 * picture, its tool tip and the menu's check mark. A language or locale change rebuilds the menu
 * so that the labels take the new decimal separator.
 */
#include "app/controls/PenWidthButton.h"

#include <QAction>
#include <QEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// Lines are drawn three pixels per millimetre, at least one pixel and at
// most the height of the picture.
QIcon lineIcon(double millimetres, int width, int height, qreal ratio)
{
    QPixmap pixmap(int(width * ratio), int(height * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // For example, 0.1 mm gives 0.3 pixels, raised to 0.5 at ratio 2 (one device pixel), and any
    // line is capped at 14 pixels for a 16-pixel picture.
    const double thickness = std::clamp(millimetres * 3.0, 1.0 / ratio, height - 2.0);
    painter.fillRect(QRectF(1, (height - thickness) / 2.0, width - 2, thickness), Qt::black);
    return QIcon(pixmap);
}

QString widthText(double millimetres)
{
    // Three significant digits: 0.25 gives "0.25 mm", and 1.0 gives "1 mm".
    return QLocale().toString(millimetres, 'g', 3) + QLatin1String(" mm");
}

} // namespace

PenWidthButton::PenWidthButton(QWidget *parent)
    : QToolButton(parent)
    , m_menu(new QMenu(this))
{
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setIconSize(QSize(32, 16));
    setMenu(m_menu);
    FillMenu();
    UpdateFace();
}

void PenWidthButton::FillMenu()
{
    // Clearing first keeps a rebuild from doubling the entries.
    m_menu->clear();
    for (double width : Widths) {
        QAction *action = m_menu->addAction(lineIcon(width, 16, 16, 2.0), widthText(width));
        action->setCheckable(true);
        action->setData(width);
        connect(action, &QAction::triggered, this, [this, width] {
            SetPenWidth(width);
            emit penWidthSelected(width);
        });
    }
}

void PenWidthButton::SetPenWidth(double millimetres)
{
    if (!std::isfinite(millimetres) || millimetres <= 0.0)
        return;
    m_width = millimetres;
    UpdateFace();
}

void PenWidthButton::UpdateFace()
{
    // The button's picture is drawn at a ratio of at least 2.
    setIcon(lineIcon(m_width, 32, 16, std::max<qreal>(2.0, devicePixelRatioF())));
    setToolTip(widthText(m_width));
    for (QAction *action : m_menu->actions())
        action->setChecked(std::abs(action->data().toDouble() - m_width) < 1e-6);
}

void PenWidthButton::changeEvent(QEvent *event)
{
    // The decimal separator follows the language.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange) {
        FillMenu();
        UpdateFace();
    }
    QToolButton::changeEvent(event);
}
