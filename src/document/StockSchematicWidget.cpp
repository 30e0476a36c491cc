#include "document/StockSchematicWidget.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int Pad = 6; // around the picture and between neighbouring fields
constexpr int MarkGap = 12; // from a field to its mark, from a mark to the sheet
constexpr int ArrowLength = 6;
constexpr int ArrowHalfWidth = 3;

const QColor MarkColor(Qt::red);
const QColor LabelFill(0xE6, 0xEC, 0xF5);
const QColor OutlineColor(0x50, 0x50, 0x50);

// A filled arrowhead at |tip| pointing away from |from|.
void drawArrowhead(QPainter &painter, QPointF tip, QPointF from)
{
    QLineF axis(tip, from);
    axis.setLength(ArrowLength);
    const QPointF back = axis.p2();
    const QPointF side = QLineF(back, tip).normalVector().unitVector().p2() - back;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(back + side * ArrowHalfWidth);
    head.lineTo(back - side * ArrowHalfWidth);
    head.closeSubpath();
    painter.fillPath(head, MarkColor);
}

} // namespace

// Edges of the picture in widget pixels: xs are the sheet's left edge, the
// first label's left and right edges and the second column's left edge; ys
// the same downwards.
struct StockSchematic::Layout
{
    QSize field;
    QRect sheet;
    std::array<int, 5> xs {};
    std::array<int, 5> ys {};
    int markX = 0; // column of the vertical marks
    int markY = 0; // row of the horizontal marks
    QSize total;
};

StockSchematic::StockSchematic(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int StockSchematic::EntryWidth() const
{
    // Room for the longest entry, "297,00".
    return fontMetrics().horizontalAdvance(QStringLiteral("000,00")) + 16;
}

int StockSchematic::CaptionHeight() const
{
    int height = 0;
    for (const QPointer<QWidget> &caption : m_captions) {
        if (caption)
            height = qMax(height, caption->sizeHint().height());
    }
    return height;
}

QSize StockSchematic::FieldSize() const
{
    // As tall as the fields want, as wide as the longest caption.
    QSize size(EntryWidth(), fontMetrics().height() + 8);
    for (const QPointer<QWidget> &field : m_fields) {
        if (field)
            size.setHeight(qMax(size.height(), field->sizeHint().height()));
    }
    for (const QPointer<QWidget> &caption : m_captions) {
        if (caption)
            size.setWidth(qMax(size.width(), caption->sizeHint().width()));
    }
    size.setHeight(size.height() + CaptionHeight());
    return size;
}

StockSchematic::Layout StockSchematic::Compute() const
{
    Layout l;
    l.field = FieldSize();
    const int fw = l.field.width();
    const int fh = l.field.height();
    l.markX = Pad + fw + MarkGap;
    l.markY = Pad + fh + MarkGap;
    // Each distance is at least as long as the field beside it, so fields
    // centred on neighbouring distances keep apart.
    const std::array<int, 4> across { fw + Pad, 2 * fw, fw + Pad, 2 * fw };
    const std::array<int, 4> down { fh + 2 * Pad, 3 * fh, fh + 2 * Pad, 3 * fh };
    l.xs[0] = l.markX + MarkGap;
    l.ys[0] = l.markY + MarkGap;
    for (size_t i = 0; i < 4; ++i) {
        l.xs[i + 1] = l.xs[i] + across[i];
        l.ys[i + 1] = l.ys[i] + down[i];
    }
    l.sheet = QRect(QPoint(l.xs[0], l.ys[0]), QPoint(l.xs[4] + fw / 2 + Pad, l.ys[4] + fh));
    l.total = QSize(l.sheet.right() + 1 + Pad, l.sheet.bottom() + 1 + Pad);
    return l;
}

QSize StockSchematic::sizeHint() const
{
    return Compute().total;
}

QLine StockSchematic::MarkOf(Measure measure) const
{
    const Layout l = Compute();
    if (measure <= GapX)
        return QLine(l.xs[measure], l.markY, l.xs[measure + 1], l.markY);
    const int i = measure - MarginTop;
    return QLine(l.markX, l.ys[i], l.markX, l.ys[i + 1]);
}

QRect StockSchematic::FirstLabel() const
{
    const Layout l = Compute();
    return QRect(QPoint(l.xs[1], l.ys[1]), QPoint(l.xs[2], l.ys[2]));
}

void StockSchematic::SetField(Measure measure, QWidget *field, QWidget *caption)
{
    m_fields[measure] = field;
    field->setParent(this);
    m_captions[measure] = caption;
    if (caption)
        caption->setParent(this);
    updateGeometry();
    PlaceFields();
}

bool StockSchematic::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        PlaceFields();
    }
    return QWidget::event(event);
}

void StockSchematic::PlaceFields()
{
    const Layout l = Compute();
    for (int m = 0; m < MeasureCount; ++m) {
        QWidget *field = m_fields[m];
        if (!field)
            continue;
        const QPoint centre = MarkOf(Measure(m)).center();
        QRect box(QPoint(0, 0), l.field);
        if (m <= GapX)
            box.moveCenter(QPoint(centre.x(), Pad + l.field.height() / 2));
        else
            box.moveCenter(QPoint(Pad + l.field.width() / 2, centre.y()));
        // The caption on top, the entry below it, both centred in the box.
        const int captionHeight = CaptionHeight();
        QRect entry(0, 0, EntryWidth(), box.height() - captionHeight);
        entry.moveCenter(QPoint(box.center().x(), box.top() + captionHeight + entry.height() / 2));
        field->setGeometry(entry);
        if (QWidget *caption = m_captions[m]) {
            const int width = qMin(box.width(), caption->sizeHint().width());
            caption->setGeometry(box.center().x() - width / 2, box.top(), width, captionHeight);
        }
    }
}

void StockSchematic::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PlaceFields();
}

void StockSchematic::paintEvent(QPaintEvent *)
{
    const Layout l = Compute();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(QPen(OutlineColor, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(l.sheet);
    painter.setBrush(LabelFill);
    for (int column : { 1, 3 }) {
        for (int row : { 1, 3 }) {
            const QRect label(QPoint(l.xs[column], l.ys[row]), QPoint(l.xs[column + 1], l.ys[row + 1]));
            painter.drawRoundedRect(label, 3, 3);
        }
    }

    // Extension lines from the marks to the edges they measure.
    QPen dotted(MarkColor, 1, Qt::DotLine);
    painter.setPen(dotted);
    for (int i = 0; i < 4; ++i) {
        const int toY = i == 0 ? l.ys[0] : l.ys[1];
        painter.drawLine(l.xs[i], l.markY - ArrowLength, l.xs[i], toY);
        const int toX = i == 0 ? l.xs[0] : l.xs[1];
        painter.drawLine(l.markX - ArrowLength, l.ys[i], toX, l.ys[i]);
    }

    painter.setPen(QPen(MarkColor, 1));
    for (int m = 0; m < MeasureCount; ++m) {
        const QLineF mark = MarkOf(Measure(m));
        painter.drawLine(mark);
        drawArrowhead(painter, mark.p1(), mark.p2());
        drawArrowhead(painter, mark.p2(), mark.p1());
    }
}
