/*
 * Builds a flat list of items, each with a kind, a rectangle, a colour and a caption, and drives
 * everything else from that list: hit testing, painting, arrow-key movement and the rectangle
 * queries. Rebuild recomputes the list and the widget's size whenever the entries, the custom
 * colours, the language or the font change, and it clears the hovered index because item indices
 * shift. A left-button release on an item, or Return, Enter or Space on the hovered one, ends in
 * Choose, which turns the item's kind into one of the three signals.
 */
#include "app/controls/ColorPalette.h"

#include "core/localisation/Localizer.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <limits>

namespace {

constexpr int kPaletteMargin = 4;
constexpr int Cell = 18;
constexpr int Gap = 3;
constexpr int TextEntryHeight = 22;

// Splits a 0xRRGGBB literal into its three components and stores them as a ColorRef value, with
// red in the low byte.
constexpr ColorRef::Value rgb(unsigned value)
{
    return ColorRef::fromRgb(int(value >> 16), int((value >> 8) & 0xFF), int(value & 0xFF));
}

} // namespace

const std::array<ColorRef::Value, 40> ColorPalette::StandardColors = {
    rgb(0x000000),
    rgb(0x993300),
    rgb(0x333300),
    rgb(0x003300),
    rgb(0x003366),
    rgb(0x000080),
    rgb(0x333399),
    rgb(0x333333), //
    rgb(0x800000),
    rgb(0xFF6600),
    rgb(0x808000),
    rgb(0x008000),
    rgb(0x008080),
    rgb(0x0000FF),
    rgb(0x666699),
    rgb(0x808080), //
    rgb(0xFF0000),
    rgb(0xFF9900),
    rgb(0x99CC00),
    rgb(0x339966),
    rgb(0x33CCCC),
    rgb(0x3366FF),
    rgb(0x800080),
    rgb(0x969696), //
    rgb(0xFF00FF),
    rgb(0xFFCC00),
    rgb(0xFFFF00),
    rgb(0x00FF00),
    rgb(0x00FFFF),
    rgb(0x00CCFF),
    rgb(0x993366),
    rgb(0xC0C0C0), //
    rgb(0xFF99CC),
    rgb(0xFFCC99),
    rgb(0xFFFF99),
    rgb(0xCCFFCC),
    rgb(0xCCFFFF),
    rgb(0x99CCFF),
    rgb(0xCC99FF),
    rgb(0xFFFFFF),
};

ColorPalette::ColorPalette(Entries entries, QWidget *parent)
    : QWidget(parent)
    , m_entries(entries)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    Rebuild();
}

void ColorPalette::SetCurrentColor(ColorRef::Value color)
{
    m_current = color;
    update();
}

void ColorPalette::SetCustomColors(const QList<ColorRef::Value> &colors)
{
    // Any colours past CustomColorLimit are dropped.
    m_customColors = colors.mid(0, CustomColorLimit);
    Rebuild();
}

// Lays the entries out from top to bottom; the text entries are as wide as
// the palette or their caption, whichever is wider.
void ColorPalette::Rebuild()
{
    // 8 * 18 + 7 * 3 = 165 pixels, the width of the cell grid. Text entries are never narrower
    // than this.
    const int gridWidth = Columns * Cell + (Columns - 1) * Gap;
    const QString noColor = GetText(QStringLiteral("cCaptionNoColor"));
    const QString more = GetText(QStringLiteral("cCaptionMoreColor"));
    const QString gradient = GetText(QStringLiteral("cCaptionGradient"));
    int width = gridWidth;
    for (const QString &text : { noColor, more, gradient })
        width = std::max(width, fontMetrics().horizontalAdvance(text) + 16);

    m_items.clear();
    int y = kPaletteMargin;
    const auto addText = [&](Kind kind, const QString &text) {
        m_items.append(Item { kind, QRect(kPaletteMargin, y, width, TextEntryHeight), ColorRef::NoColor, text });
        y += TextEntryHeight + Gap;
    };
    const auto addCells = [&](Kind kind, const auto &colors) {
        const int count = int(colors.size());
        for (int i = 0; i < count; ++i) {
            const QRect cell(
                kPaletteMargin + (i % Columns) * (Cell + Gap), y + (i / Columns) * (Cell + Gap), Cell, Cell);
            m_items.append(Item { kind, cell, colors[i], QString() });
        }
        // Advances by whole rows, each with its trailing gap: 40 colours make 5 rows, so y grows
        // by 5 * 21 = 105.
        y += ((count + Columns - 1) / Columns) * (Cell + Gap);
    };

    if (m_entries & NoColorEntry)
        addText(Kind::NoColor, noColor);
    addCells(Kind::Palette, StandardColors);
    if (!m_customColors.isEmpty()) {
        // An extra gap separates the custom colours from the palette.
        y += Gap;
        addCells(Kind::Custom, m_customColors);
    }
    addText(Kind::More, more);
    if (m_entries & GradientEntry)
        addText(Kind::Gradient, gradient);
    // Every entry added a trailing gap, which is taken off here before the bottom margin. For Pen
    // with no custom colours, y runs 4, 29, 134, 159, giving a height of 159 - 3 + 4 = 160.
    m_size = QSize(width + 2 * kPaletteMargin, y - Gap + kPaletteMargin);
    // The old index may now name a different item or lie past the end.
    m_hot = -1;
    updateGeometry();
    resize(m_size);
    update();
}

QSize ColorPalette::sizeHint() const
{
    return m_size;
}

QRect ColorPalette::RectOf(Kind kind, int index) const
{
    for (const Item &item : m_items) {
        // Counts down only on items of the wanted kind, so index picks the n-th item of that kind.
        // A kind that was not laid out gives an empty rectangle.
        if (item.kind == kind && index-- == 0)
            return item.rect;
    }
    return QRect();
}

QRect ColorPalette::PaletteCellRect(int index) const
{
    return RectOf(Kind::Palette, index);
}

QRect ColorPalette::CustomCellRect(int index) const
{
    return RectOf(Kind::Custom, index);
}

QRect ColorPalette::NoColorRect() const
{
    return RectOf(Kind::NoColor);
}

QRect ColorPalette::MoreColorsRect() const
{
    return RectOf(Kind::More);
}

QRect ColorPalette::GradientRect() const
{
    return RectOf(Kind::Gradient);
}

int ColorPalette::ItemAt(const QPoint &point) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // Each rectangle is grown by a pixel to cover the highlight border, and the first match in
        // list order wins.
        if (m_items.at(i).rect.adjusted(-1, -1, 1, 1).contains(point))
            return int(i);
    }
    return -1;
}

void ColorPalette::Choose(const Item &item)
{
    switch (item.kind) {
    case Kind::NoColor:
        emit colorChosen(ColorRef::NoColor);
        break;
    case Kind::Palette:
    case Kind::Custom:
        emit colorChosen(item.color);
        break;
    case Kind::More:
        emit moreColorsChosen();
        break;
    case Kind::Gradient:
        emit gradientChosen();
        break;
    }
}

void ColorPalette::SetHot(int index)
{
    if (index == m_hot)
        return;
    m_hot = index;
    update();
}

void ColorPalette::mouseMoveEvent(QMouseEvent *event)
{
    SetHot(ItemAt(event->position().toPoint()));
}

void ColorPalette::leaveEvent(QEvent *)
{
    SetHot(-1);
}

void ColorPalette::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release of the left button chooses; other buttons are ignored.
    if (event->button() != Qt::LeftButton)
        return;
    const int index = ItemAt(event->position().toPoint());
    if (index >= 0)
        Choose(m_items.at(index));
}

// Arrow keys walk to the nearest entry in their direction.
void ColorPalette::MoveHot(int dx, int dy)
{
    if (m_items.isEmpty())
        return;
    // With nothing hovered, the first arrow key only lights the first item.
    if (m_hot < 0) {
        SetHot(0);
        return;
    }
    const QPoint from = m_items.at(m_hot).rect.center();
    int best = -1;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const QPoint to = m_items.at(i).rect.center();
        // Distance in the key's direction, signed so that a positive value means ahead. The other
        // axis gives the sideways offset.
        const int along = dx != 0 ? (to.x() - from.x()) * dx : (to.y() - from.y()) * dy;
        const int across = dx != 0 ? std::abs(to.y() - from.y()) : std::abs(to.x() - from.x());
        // Items level with the current one or behind it are never chosen.
        if (along <= 0)
            continue;
        // The sideways offset weighs four times, so a neighbour in the same row or column beats a
        // nearer one off the line. Moving right from a cell, the next cell costs 21² = 441, while
        // the cell diagonally below it costs 4 * 441 + 441 = 2205. On a tie the earlier item in
        // the list stays.
        const long long distance = 4LL * across * across + 1LL * along * along;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    // When no item lies ahead, the highlight does not move.
    if (best >= 0)
        SetHot(best);
}

void ColorPalette::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        MoveHot(-1, 0);
        break;
    case Qt::Key_Right:
        MoveHot(1, 0);
        break;
    case Qt::Key_Up:
        MoveHot(0, -1);
        break;
    case Qt::Key_Down:
        MoveHot(0, 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_hot >= 0)
            Choose(m_items.at(m_hot));
        break;
    default:
        // Other keys go on to QWidget's handling.
        QWidget::keyPressEvent(event);
    }
}

void ColorPalette::changeEvent(QEvent *event)
{
    // LanguageChange rereads the captions and FontChange remeasures them; either can change the
    // width.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange)
        Rebuild();
    QWidget::changeEvent(event);
}

void ColorPalette::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (qsizetype i = 0; i < m_items.size(); ++i)
        PaintItem(painter, m_items.at(i), i == m_hot);
}

void ColorPalette::PaintItem(QPainter &painter, const Item &item, bool hot) const
{
    const bool isCell = item.kind == Kind::Palette || item.kind == Kind::Custom;
    // Only colour cells and the "no colour" entry can show as current; More and Gradient never do.
    const bool current = (isCell && item.color == m_current)
        || (item.kind == Kind::NoColor && m_current == ColorRef::NoColor);
    const QRect frame = item.rect.adjusted(-1, -1, 0, 0);
    // Hover takes precedence over current. The fill is 2 pixels wider on each side and is drawn
    // first, so the cell or caption is painted over it.
    if (hot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawRect(item.rect.adjusted(-2, -2, 2, 2));
    } else if (current) {
        // The colour the button holds: a frame in the selection colour.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(item.rect).adjusted(-2, -2, 2, 2));
    }
    if (isCell) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.setBrush(ColorRef::toQColor(item.color));
        painter.drawRect(frame);
        return;
    }
    // Captions switch to the highlighted text colour on the hover fill, and the frame is left off
    // while hovered.
    painter.setPen(palette().color(hot ? QPalette::HighlightedText : QPalette::ButtonText));
    painter.setBrush(Qt::NoBrush);
    painter.drawText(item.rect, Qt::AlignCenter, item.text);
    if (!hot) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(frame);
    }
}
