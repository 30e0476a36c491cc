/*
 * Shows a popup grid of the picker's shape classes and reports the one chosen. The previews are
 * drawn once, at construction, into an image laid out in kColumns columns. The widget tracks the
 * cell under the mouse and bevels it, raised while hovering and sunken while pressed. A left
 * release on a cell emits picked and closes the popup. Any other way of closing emits cancelled
 * from hideEvent, and m_chosen ensures only one of the two signals is sent. It is created and then
 * shown through PopUpBeside, and it deletes itself on close.
 */
#include "shapes/AutoShapePickerWidget.h"

#include "core/fill/FillData.h"
#include "platform/Canvas.h"
#include "shapes/AutoShape.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

int RowsFor(int count)
{
    // Ceiling division, so a partly filled last row still counts; zero names give zero rows.
    return (count + AutoShapePickerWidget::kColumns - 1) / AutoShapePickerWidget::kColumns;
}

} // namespace

QImage AutoShapePickerWidget::Previews()
{
    const QStringList names = TAutoShapeFactory::PickerNames();
    QImage image(kColumns * kCellWidth, RowsFor(int(names.size())) * kCellHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    TCanvas canvas(&image);
    TFillData fill;
    fill.SetKind(fkSolid);
    fill.SetColor(makeColor(128, 160, 224));
    canvas.setPen(TPen(makeColor(0, 0, 96)));
    for (int i = 0; i < names.size(); ++i) {
        auto shape = TAutoShapeFactory::CreateShape(names[i]);
        const int x = (i % kColumns) * kCellWidth, y = (i / kColumns) * kCellHeight;
        // Each shape is unturned and centred in its cell, inset by 7 and 8 pixels. The transparent
        // image lets the widget's button colour show between shapes.
        shape->SetFrame(x + kCellWidth / 2, y + kCellHeight / 2, kCellWidth - 7, kCellHeight - 8, 0);
        shape->Draw(canvas, fill);
    }
    return image;
}

AutoShapePickerWidget::AutoShapePickerWidget(QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_names(TAutoShapeFactory::PickerNames())
    , m_previews(Previews())
{
    setObjectName(QStringLiteral("AutoShapePicker"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    // The kFrame border is added on every side of the grid.
    setFixedSize(kColumns * kCellWidth + 2 * kFrame, RowsFor(int(m_names.size())) * kCellHeight + 2 * kFrame);
}

void AutoShapePickerWidget::PopUpBeside(const QRect &button)
{
    QPoint at(button.right() + 1, button.top());
    if (const QScreen *screen = QGuiApplication::screenAt(button.center())) {
        const QRect area = screen->availableGeometry();
        // If the popup would pass the screen's right edge, it flips to the left of the button. If
        // it would pass the bottom, it moves up. Neither move goes past the left or top of the
        // screen. With no screen at the button's centre, the default position is kept.
        if (at.x() + width() > area.right())
            at.setX(std::max(area.left(), button.left() - width()));
        if (at.y() + height() > area.bottom())
            at.setY(std::max(area.top(), area.bottom() - height()));
    }
    move(at);
    show();
}

int AutoShapePickerWidget::CellAt(QPoint p) const
{
    const int x = p.x() - kFrame, y = p.y() - kFrame;
    // Checked before dividing, since integer division rounds toward zero and x = -3 would
    // otherwise give column 0.
    if (x < 0 || y < 0)
        return -1;
    const int col = x / kCellWidth, row = y / kCellHeight;
    const int index = row * kColumns + col;
    // Returns -1 beyond the last column or on empty trailing cells of the last row.
    return col < kColumns && index < m_names.size() ? index : -1;
}

QString AutoShapePickerWidget::NameAt(QPoint p) const
{
    const int cell = CellAt(p);
    return cell < 0 ? QString() : m_names[cell];
}

void AutoShapePickerWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.setPen(palette().dark().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawImage(kFrame, kFrame, m_previews);
    if (m_hot < 0)
        return;
    // One pixel smaller than the cell, so the bevel lines stay inside it; light top-left and dark
    // bottom-right look raised, and the colours swap while pressed.
    const QRect cell(kFrame + (m_hot % kColumns) * kCellWidth, kFrame + (m_hot / kColumns) * kCellHeight, kCellWidth - 1,
        kCellHeight - 1);
    const QColor light = palette().light().color(), dark = palette().dark().color();
    painter.setPen(m_pressed ? dark : light);
    painter.drawLine(cell.topLeft(), cell.topRight());
    painter.drawLine(cell.topLeft(), cell.bottomLeft());
    painter.setPen(m_pressed ? light : dark);
    painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    painter.drawLine(cell.topRight(), cell.bottomRight());
}

void AutoShapePickerWidget::mouseMoveEvent(QMouseEvent *event)
{
    const int cell = CellAt(event->position().toPoint());
    // Repaints only when the hot cell changes.
    if (cell != m_hot) {
        m_hot = cell;
        update();
    }
}

void AutoShapePickerWidget::mousePressEvent(QMouseEvent *event)
{
    if (!rect().contains(event->position().toPoint())) {
        // Closing hides the popup, so hideEvent then emits cancelled.
        close();
        return;
    }
    m_pressed = event->button() == Qt::LeftButton;
    m_hot = CellAt(event->position().toPoint());
    update();
}

void AutoShapePickerWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    const int cell = CellAt(event->position().toPoint());
    // A release on no cell or with another button keeps the popup open. m_chosen is set before
    // close so that hideEvent does not also emit cancelled.
    if (event->button() == Qt::LeftButton && cell >= 0) {
        m_chosen = true;
        emit picked(m_names[cell]);
        close();
    }
    update();
}

void AutoShapePickerWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AutoShapePickerWidget::hideEvent(QHideEvent *event)
{
    // Also stops a second cancelled signal if the widget is hidden again.
    if (!m_chosen) {
        m_chosen = true;
        emit cancelled();
    }
    QWidget::hideEvent(event);
}
