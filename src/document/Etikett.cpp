/*
 * Holds a label stock's sheet and grid geometry, and keeps its guide, capability bits and outline
 * list in step with its name, id and turned flag. Refresh is the hub. It re-keys the guide from
 * name and id, derives the capabilities from the guide's program, clamps the landscape, turned and
 * back-side flags to them, and rebuilds the outlines. The setters for name, id and turning,
 * Assign, and construction from a catalogue row all end in Refresh; the plain geometry setters do
 * not. The ring and zoom queries mirror the program's data through the sheet centre on a turned
 * sheet, while print pieces are flipped sideways only when the program asks for it.
 */
#include "document/Etikett.h"

#include "core/localisation/Localizer.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

// Only a pointer to the catalogue is kept, so the catalogue must outlive the stock.
// SetCapabilities(0) overwrites the bits that Refresh derived for the default stock, so a new
// stock starts with none until the next Refresh.
TEtikett::TEtikett(const StockCatalogue &catalogue)
    : m_catalogue(&catalogue)
    , m_guide(catalogue)
{
    ResetToDefault();
    SetCapabilities(0);
}

// Refresh runs before SetBackSide and SetTurned because both test capabilities that Refresh
// derives from the new name and id. Done earlier, they would be checked against the default
// stock's bits. Sheet size, shape and landscape keep the constructor's A4 portrait defaults.
TEtikett TEtikett::FromCatalogue(const CatalogueRow &row, const StockCatalogue &catalogue)
{
    TEtikett stock(catalogue);
    stock.m_name = GetText(row.captionKey);
    stock.m_stockId = row.stockId;
    stock.m_labelWidth = float(row.labelWidth);
    stock.m_labelHeight = float(row.labelHeight);
    stock.m_marginLeft = float(row.marginLeft);
    stock.m_marginTop = float(row.marginTop);
    stock.m_gapX = float(row.gapX);
    stock.m_gapY = float(row.gapY);
    stock.m_columns = row.columns;
    stock.m_rows = row.rows;
    stock.m_cornerRadius = float(row.cornerRadius);
    stock.Refresh();
    stock.SetBackSide(row.backSide);
    stock.SetTurned(row.turned);
    return stock;
}

// An A4 portrait sheet of 210 x 297 mm holding one rectangular label the size of the sheet, with
// no margins or gaps. Turned and back side are not set here; Refresh clears them unless the
// default stock's program allows them.
void TEtikett::ResetToDefault()
{
    m_landscape = 0;
    m_storedOption = false;
    m_name = DefaultName;
    m_stockId = DefaultStockId;
    m_sheetWidth = 210;
    m_sheetHeight = 297;
    m_labelWidth = 210;
    m_labelHeight = 297;
    m_marginLeft = m_marginTop = m_gapX = m_gapY = 0;
    m_columns = m_rows = 1;
    m_shape = LabelShape::Rectangle;
    m_discDiameter = m_holeDiameter = 0;
    Refresh();
}

// Any shape other than a disc stores both diameters as 0, whatever is passed. No Refresh is
// needed, because PreparedGuide reads the shape at draw time.
void TEtikett::SetShape(LabelShape shape, float discDiameter, float holeDiameter)
{
    m_shape = shape;
    const bool disc = shape == LabelShape::Disc;
    m_discDiameter = disc ? discDiameter : 0;
    m_holeDiameter = disc ? holeDiameter : 0;
}

void TEtikett::SetName(const QString &name)
{
    m_name = name;
    Refresh();
}

void TEtikett::SetStockId(const QString &stockId)
{
    m_stockId = stockId;
    Refresh();
}

// Any non-zero value is stored as given. DesignWidth treats every non-zero value as landscape, but
// PreparedGuide quarter-turns the guide only for 1.
void TEtikett::SetLandscape(quint8 landscape)
{
    m_landscape = (m_capabilities & LockedPortrait) ? 0 : landscape;
}

// Refresh runs even when the value is unchanged, since RebuildOutlines mirrors the outlines from
// m_turned.
void TEtikett::SetTurned(bool turned)
{
    m_turned = turned && (m_capabilities & TurnAllowed);
    Refresh();
}

void TEtikett::SetBackSide(bool backSide)
{
    m_backSide = backSide && (m_capabilities & BackSideAllowed);
}

// When the turned flag has to be cleared, the Refresh inside SetTurned recomputes m_capabilities
// from the guide program. The bits kept are then the program's, not |capabilities|. The m_turned
// test avoids that Refresh when nothing would change.
void TEtikett::SetCapabilities(quint8 capabilities)
{
    m_capabilities = capabilities;
    if (capabilities & LockedPortrait)
        SetLandscape(0);
    if (!(capabilities & TurnAllowed) && m_turned)
        SetTurned(false);
    if (!(capabilities & BackSideAllowed))
        SetBackSide(false);
}

// The guide key is name and id joined by one space: "Standard" and "DIN A4 Seite" give "Standard
// DIN A4 Seite". Product stocks get an empty key.
void TEtikett::Refresh()
{
    // A product's name and id are the maker's texts and may contain a
    // catalogue key by chance.
    m_guide.SetKey(IsProduct() ? QString() : m_name + QLatin1Char(' ') + m_stockId);
    // The bits are rebuilt from zero each time. With no program, the stock may still be landscape
    // but is never turned or two-sided.
    const GuideProgram *program = Program();
    m_capabilities = 0;
    if (program) {
        if (program->lockedPortrait)
            m_capabilities |= LockedPortrait;
        if (program->turnable)
            m_capabilities |= TurnAllowed;
        if (program->twoSided)
            m_capabilities |= BackSideAllowed;
    }
    // A stock read from a file or copied from another may carry flags its
    // new id does not allow; keep the invariants without going through the
    // setters (SetTurned would come back here).
    if (m_capabilities & LockedPortrait)
        m_landscape = 0;
    if (!(m_capabilities & TurnAllowed))
        m_turned = false;
    if (!(m_capabilities & BackSideAllowed))
        m_backSide = false;
    // This runs last, so the outlines are built from the already clamped m_turned.
    RebuildOutlines();
}

// A point reflection through the sheet centre, (x, y) to (W - x, H - y). On A4, (10, 20) becomes
// (200, 277). The stored sheet size is used whatever the landscape setting.
QPointF TEtikett::MirroredOnSheet(QPointF p) const
{
    return QPointF(m_sheetWidth - p.x(), m_sheetHeight - p.y());
}

QRectF TEtikett::MirroredOnSheet(const QRectF &box) const
{
    // The corners trade places so the result stays normalised. On A4, (10, 20)-(60, 50) becomes
    // (150, 247)-(200, 277).
    return QRectF(MirroredOnSheet(box.bottomRight()), MirroredOnSheet(box.topLeft()));
}

namespace {

QString groupOf(const OutlineSpec &s)
{
    // The newline keeps a key and a literal name with the same text in different groups: key "A"
    // gives "A\n" and name "A" gives "\nA".
    return s.nameKey + QLatin1Char('\n') + s.name;
}

QString visibleName(const QString &nameKey, const QString &name, const QString &suffix)
{
    // The translated key wins over the literal name when a key is present; the suffix is appended
    // in both cases.
    return (nameKey.isEmpty() ? name : GetText(nameKey)) + suffix;
}

// On a sheet fed turned every box moves to its point mirror through the
// sheet centre, and within each group of equally named outlines the numbers
// run backwards so that number 1 is again the one nearest the top.
template<typename Item, typename GroupOf, typename Mirror>
QList<Item> turnedOnSheet(QList<Item> items, GroupOf group, Mirror mirror)
{
    // Indexes are collected per group in list order. Only boxes are exchanged; names and other
    // fields stay at their positions. With boxes A, B, C from top to bottom, member 1 gets
    // mirror(C), which lies nearest the top again. A group of one is simply mirrored.
    QHash<QString, QList<qsizetype>> members;
    for (qsizetype i = 0; i < items.size(); ++i)
        members[group(items[i])] << i;
    // Boxes are read from this copy, because reading from |items| would pick up boxes already
    // replaced in the loop.
    const QList<Item> original = items;
    for (const QList<qsizetype> &indexes : std::as_const(members)) {
        for (qsizetype k = 0; k < indexes.size(); ++k)
            items[indexes[k]].box = mirror(original[indexes[indexes.size() - 1 - k]].box);
    }
    return items;
}

} // namespace

void TEtikett::RebuildOutlines()
{
    // Cleared first, so a stock without a program ends with no outlines.
    m_outlines.Clear();
    const GuideProgram *program = Program();
    if (!program)
        return;
    QList<OutlineSpec> specs = program->outlines;
    if (m_turned)
        specs = turnedOnSheet(specs, groupOf, [this](const QRectF &b) { return MirroredOnSheet(b); });
    for (const OutlineSpec &s : std::as_const(specs)) {
        const QString name = visibleName(s.nameKey, s.name, s.suffix);
        const QRectF &b = s.box;
        // Every kind other than Ellipse is added as a rectangle; flags and inflate pass through
        // unchanged.
        if (s.kind == OutlineSpec::Kind::Ellipse)
            m_outlines.AddEllipse(name, s.flags, s.inflate, b.left(), b.top(), b.right(), b.bottom());
        else
            m_outlines.AddRect(name, s.flags, s.inflate, b.left(), b.top(), b.right(), b.bottom());
    }
}

// The catalogue pointer, guide, capabilities and outlines are not copied. Refresh rebuilds the
// last three from the copied name and id, then clamps the copied landscape, turned and back-side
// flags to what that id allows.
void TEtikett::Assign(const TEtikett &other)
{
    m_name = other.m_name;
    m_stockId = other.m_stockId;
    m_labelWidth = other.m_labelWidth;
    m_labelHeight = other.m_labelHeight;
    m_marginLeft = other.m_marginLeft;
    m_marginTop = other.m_marginTop;
    m_gapX = other.m_gapX;
    m_gapY = other.m_gapY;
    m_columns = other.m_columns;
    m_rows = other.m_rows;
    m_landscape = other.m_landscape;
    m_storedOption = other.m_storedOption;
    m_backSide = other.m_backSide;
    m_turned = other.m_turned;
    m_sheetWidth = other.m_sheetWidth;
    m_sheetHeight = other.m_sheetHeight;
    m_cornerRadius = other.m_cornerRadius;
    m_shape = other.m_shape;
    m_discDiameter = other.m_discDiameter;
    m_holeDiameter = other.m_holeDiameter;
    Refresh();
}

// Landscape, flags, corner radius and shape are not compared, and lengths must match exactly as
// floats.
bool TEtikett::SameLayout(const TEtikett &other) const
{
    return m_labelWidth == other.m_labelWidth && m_labelHeight == other.m_labelHeight
        && m_marginLeft == other.m_marginLeft && m_marginTop == other.m_marginTop && m_gapX == other.m_gapX
        && m_gapY == other.m_gapY && m_columns == other.m_columns && m_rows == other.m_rows
        && m_sheetHeight == other.m_sheetHeight && m_sheetWidth == other.m_sheetWidth
        && m_name == other.m_name && m_stockId == other.m_stockId;
}

// With a comma-decimal locale, a 210 x 297 "Standard" stock gives "Standard (210,00 x 297,00mm)".
// Omitting the group separator keeps 1000 as "1000,00". Width and height follow DesignWidth, so
// they swap in landscape.
QString TEtikett::Caption() const
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return QStringLiteral("%1 (%2 x %3mm)")
        .arg(m_name, locale.toString(double(DesignWidth()), 'f', 2),
            locale.toString(double(DesignHeight()), 'f', 2));
}

// Indexes below 1 count as 1, and a column count below 1 counts as 1 so the division is defined.
// With 3 columns, label width 50, gap 5 and margin 10, index 5 gives k = 4, column 1, row 1, x =
// 10 + 55 = 65. Rows are not bounded.
QPointF TEtikett::LabelOrigin(int index) const
{
    const int columns = qMax(1, m_columns);
    const int k = qMax(0, index - 1);
    const int column = k % columns;
    const int row = k / columns;
    return QPointF(
        m_marginLeft + column * (m_labelWidth + m_gapX), m_marginTop + row * (m_labelHeight + m_gapY));
}

// The far side is assumed to have the same margin as the near side. With 2 columns, margin 10 and
// gap 4, label 1 grows 5 mm to the left and 2 mm to the right.
QRectF TEtikett::PrintCell(int index) const
{
    const int columns = qMax(1, m_columns);
    const int k = qMax(0, index - 1);
    const int column = k % columns;
    const int row = k / columns;
    const QPointF origin = LabelOrigin(index);
    const double outerX = m_marginLeft / 2.0, outerY = m_marginTop / 2.0;
    const double left = column > 0 ? m_gapX / 2.0 : outerX;
    const double right = column < columns - 1 ? m_gapX / 2.0 : outerX;
    const double top = row > 0 ? m_gapY / 2.0 : outerY;
    const double bottom = row < m_rows - 1 ? m_gapY / 2.0 : outerY;
    return QRectF(QPointF(origin.x() - left, origin.y() - top),
        QPointF(origin.x() + m_labelWidth + right, origin.y() + m_labelHeight + bottom));
}

// Reversing and then mirroring keeps index 0 as the top ring. On A4, centres at y 60, 150, 240
// become y 57, 147, 237.
QList<QPointF> TEtikett::RingCentres() const
{
    const GuideProgram *program = Program();
    if (!program)
        return {};
    QList<QPointF> centres = program->ringCentres;
    if (m_turned) {
        std::reverse(centres.begin(), centres.end());
        for (QPointF &c : centres)
            c = MirroredOnSheet(c);
    }
    return centres;
}

// Squared distances are enough for comparison. The strict comparison keeps the lower index on a
// tie.
int TEtikett::NearestRing(QPointF point) const
{
    const QList<QPointF> centres = RingCentres();
    int nearest = -1;
    double best = 0;
    for (int i = 0; i < centres.size(); ++i) {
        const QPointF d = centres[i] - point;
        const double distance = QPointF::dotProduct(d, d);
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

// With the turned centres above, ring 0 to ring 1 gives (0, 90).
QPointF TEtikett::RingOffset(int from, int to) const
{
    const QList<QPointF> centres = RingCentres();
    if (from < 0 || to < 0 || from >= centres.size() || to >= centres.size())
        return QPointF();
    return centres[to] - centres[from];
}

// Buttons are grouped by name key alone, and their captions never use a literal name.
QList<StockZoomButton> TEtikett::ZoomButtons() const
{
    const GuideProgram *program = Program();
    if (!program)
        return {};
    QList<ZoomButtonSpec> specs = program->zoomButtons;
    if (m_turned) {
        specs = turnedOnSheet(
            specs, [](const ZoomButtonSpec &s) { return s.nameKey; },
            [this](const QRectF &b) { return MirroredOnSheet(b); });
    }
    QList<StockZoomButton> buttons;
    for (const ZoomButtonSpec &s : std::as_const(specs))
        buttons << StockZoomButton { visibleName(s.nameKey, QString(), s.suffix), s.box };
    return buttons;
}

// The flip uses a fixed 210 mm width, not the sheet width, and leaves y alone. A box from x 10 to
// 60 becomes x 150 to 200.
QList<PrintPiece> TEtikett::PrintPieces() const
{
    const GuideProgram *program = Program();
    if (!program)
        return {};
    QList<PrintPiece> pieces = program->pieces.items;
    if (m_turned && program->pieces.mirrorTurned) {
        // Mirrored across an A4 page, as the sheets are cut.
        for (PrintPiece &p : pieces)
            p.box = QRectF(
                QPointF(210 - p.box.right(), p.box.top()), QPointF(210 - p.box.left(), p.box.bottom()));
    }
    return pieces;
}

// 1.0 is returned without a program, where PrintPieces is empty anyway.
double TEtikett::PrintPieceGrow() const
{
    const GuideProgram *program = Program();
    return program ? program->pieces.grow : 1.0;
}
