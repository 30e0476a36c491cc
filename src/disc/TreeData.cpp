/*
 * Keeps a directory tree as a flat list of items in display order, each with a level, a line mask
 * and display flags, plus an image list whose pictures become metafile icons. Columns sizes the
 * name, size, type and date sub-columns of one newspaper column. PlaceRows gives each visible item
 * a column and a top, and TreeLines derives an item's connector lines from its level and mask.
 * Draw uses all three and maps box coordinates to the page through one matrix.
 * MarkLastShownChildren fills in the IsLast and LineMask values that TreeLines later reads.
 */
#include "disc/TreeData.h"

#include "core/Matrix3.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/stream/RawStream.h"
#include "core/stream/StreamError.h"
#include "disc/TreeIcons.h"
#include "imaging/NZMetaFile.h"
#include "text/FontHelper.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The smallest item record: five empty strings, three 4-byte values and
// four flags.
constexpr qint64 kMinTreeItemBytes = 5 * 4 + 3 * 4 + 4;
// Tree lines further in than this many levels never lie inside a name
// column; the loop over levels stops there whatever a record claims.
constexpr int kMaxLineMaskBit = 31;

// Sample texts whose measured widths set the least width of each sub-column in Columns.
const QString kNameSample = QStringLiteral("XXaaXXaabbnnrrttttaassdd.txt");
const QString kSizeSample = QStringLiteral(" 197.000 KB");
const QString kTypeSample = QStringLiteral("  AnwendungAnwd");
const QString kDateTimeSample = QStringLiteral("    00.00.0000 00.00.00");
const QString kDateSample = QStringLiteral("    00.00.0000");
// Space before the type and the date, inside their sub-columns.
const QString kPadding = QStringLiteral("   ");

// Levels below 0 or above 31 read as clear, so the shift never reaches 32 bits, which C++ leaves
// undefined.
bool MaskBit(quint32 mask, qint64 level)
{
    return level >= 0 && level <= kMaxLineMaskBit && (mask >> level) & 1u;
}

} // namespace

TNZTreeData::TNZTreeData() = default;
TNZTreeData::~TNZTreeData() = default;

TNZTreeItem &TNZTreeData::AddItem()
{
    // Items are held by unique_ptr, so the returned reference stays valid when later items are
    // added.
    m_items.push_back(std::make_unique<TNZTreeItem>());
    return *m_items.back();
}

void TNZTreeData::Clear()
{
    m_items.clear();
    ImageList.Clear();
    // The icons follow the image list, while the plus and minus icons are kept.
    m_icons.clear();
}

void TNZTreeData::RebuildIcons()
{
    m_icons.clear();
    for (int i = 0; i < ImageList.Count(); ++i) {
        auto icon = std::make_unique<TNZMetaFile>();
        // One icon per image, at the same index, so ImageIndex picks an item's icon.
        icon->LoadFromBytes(TreeIcons::MetafileFromImage(ImageList.Image(i)));
        m_icons.push_back(std::move(icon));
    }
}

TNZMetaFile &TNZTreeData::PlusIcon()
{
    // Loaded on first use; Clear keeps it.
    if (!m_plusIcon) {
        m_plusIcon = std::make_unique<TNZMetaFile>();
        m_plusIcon->LoadFromBytes(TreeIcons::PlusMetafile());
    }
    return *m_plusIcon;
}

TNZMetaFile &TNZTreeData::MinusIcon()
{
    if (!m_minusIcon) {
        m_minusIcon = std::make_unique<TNZMetaFile>();
        m_minusIcon->LoadFromBytes(TreeIcons::MinusMetafile());
    }
    return *m_minusIcon;
}

void TNZTreeData::SetColumnCount(int count)
{
    // Example: 0 becomes 1 and 7 becomes 3.
    m_columnCount = std::clamp(count, 1, 3);
}

void TNZTreeData::SetShowDate(bool value)
{
    m_showDate = value;
    // Time is shown only with the date, so turning the date off also turns the time off.
    if (!value)
        m_showTime = false;
}

void TNZTreeData::SetShowTime(bool value)
{
    m_showTime = value && m_showDate;
}

// --- raw record -----------------------------------------------------------------------

void TNZTreeData::WriteToStream(QIODevice &stream) const
{
    // The field order must match ReadFromStream: the items, the image list and the column count,
    // then the seven options.
    StreamWriteInt(stream, qint32(m_items.size()));
    for (const auto &item : m_items) {
        StreamWriteString(stream, item->Name);
        StreamWriteString(stream, item->TypeText);
        StreamWriteString(stream, item->SizeText);
        StreamWriteString(stream, item->DateText);
        StreamWriteString(stream, item->TimeText);
        StreamWriteInt(stream, item->Level);
        StreamWriteInt(stream, qint32(item->LineMask));
        StreamWriteInt(stream, item->ImageIndex);
        StreamWriteByte(stream, item->HasChildren);
        StreamWriteByte(stream, item->Expanded);
        StreamWriteByte(stream, item->Visible);
        StreamWriteByte(stream, item->IsLast);
    }
    ImageList.Write(stream);
    StreamWriteInt(stream, m_columnCount);
    for (const bool option : { m_showTreeLines, m_showIcons, m_showPlusMinus, m_showSize, m_showType, m_showDate,
             m_showTime })
        StreamWriteByte(stream, option);
}

void TNZTreeData::ReadFromStream(QIODevice &stream)
{
    Clear();
    const qint32 count = StreamReadInt(stream);
    const qint64 left = RawStream::remaining(stream);
    // Each item takes at least 36 bytes, so 360 bytes left allow at most 10 items, and a larger
    // count throws before any item is read. A negative remaining size skips this bound.
    if (count < 0 || (left >= 0 && qint64(count) > left / kMinTreeItemBytes))
        throw StreamError::invalidLength(count);
    for (qint32 i = 0; i < count; ++i) {
        TNZTreeItem &item = AddItem();
        item.Name = StreamReadString(stream);
        item.TypeText = StreamReadString(stream);
        item.SizeText = StreamReadString(stream);
        item.DateText = StreamReadString(stream);
        item.TimeText = StreamReadString(stream);
        item.Level = StreamReadInt(stream);
        item.LineMask = quint32(StreamReadInt(stream));
        item.ImageIndex = StreamReadInt(stream);
        item.HasChildren = StreamReadByte(stream) != 0;
        item.Expanded = StreamReadByte(stream) != 0;
        item.Visible = StreamReadByte(stream) != 0;
        item.IsLast = StreamReadByte(stream) != 0;
    }
    ImageList = TImageList::Read(stream);
    // The options go through the setters, so the column count is clamped and the date is set
    // before the time, which lets the time flag stay on only when the date is on.
    SetColumnCount(StreamReadInt(stream));
    SetShowTreeLines(StreamReadByte(stream) != 0);
    SetShowIcons(StreamReadByte(stream) != 0);
    SetShowPlusMinus(StreamReadByte(stream) != 0);
    SetShowSize(StreamReadByte(stream) != 0);
    SetShowType(StreamReadByte(stream) != 0);
    SetShowDate(StreamReadByte(stream) != 0);
    SetShowTime(StreamReadByte(stream) != 0);
    // The icons are made after the image list is read, so they match the new images.
    RebuildIcons();
}

void TNZTreeData::Assign(const TNZTreeData &other)
{
    if (&other == this)
        return;
    // Copies by writing the other data to a memory buffer and reading it back, which builds new
    // items and icons of its own.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    other.WriteToStream(buffer);
    buffer.seek(0);
    ReadFromStream(buffer);
}

// --- layout -------------------------------------------------------------------------------

TTreeColumns TNZTreeData::Columns(const TFont &font, float width) const
{
    TPYFontHelper &metrics = FontHelper();
    TTreeColumns c;
    // Example: a width of 120 mm and 3 columns give 40 mm per column.
    c.ColumnWidth = width / float(m_columnCount);
    c.LineHeight = metrics.TextHeightMM(font, QStringLiteral("Xy")) * 1.05f;
    c.NameWidth = metrics.TextWidthMM(font, kNameSample) + 2 * c.LineHeight;
    if (m_showSize) {
        // Room for six digits, or for the longest size shown: a size is
        // never cut.
        c.SizeWidth = metrics.TextWidthMM(font, kSizeSample);
        qsizetype longest = 0;
        const QString *widest = nullptr;
        for (const auto &item : m_items) {
            // Only visible items count, and the widest is chosen by character count, not by
            // measured width.
            if (item->Visible && item->SizeText.size() > longest) {
                longest = item->SizeText.size();
                widest = &item->SizeText;
            }
        }
        if (widest)
            c.SizeWidth = std::max(c.SizeWidth, metrics.TextWidthMM(font, QLatin1Char(' ') + *widest));
    }
    c.TypeWidth = m_showType ? metrics.TextWidthMM(font, kTypeSample) : 0;
    if (m_showDate)
        c.DateWidth = metrics.TextWidthMM(font, m_showTime ? kDateTimeSample : kDateSample);
    const float total = c.NameWidth + c.SizeWidth + c.TypeWidth + c.DateWidth;
    // When the total is too wide, every sub-column shrinks by one factor; a total of 50 mm in a 40
    // mm column gives 0.8.
    if (total >= c.ColumnWidth) {
        const float factor = total > 0 ? c.ColumnWidth / total : 0;
        c.NameWidth *= factor;
        c.SizeWidth *= factor;
        c.TypeWidth *= factor;
        c.DateWidth *= factor;
    } else {
        // Spare room goes half to the name and half to the type, or all to the name when the type
        // is hidden.
        const float spare = c.ColumnWidth - total;
        if (m_showType) {
            c.NameWidth += spare / 2;
            c.TypeWidth += spare / 2;
        } else {
            c.NameWidth += spare;
        }
    }
    return c;
}

std::vector<TTreeRowPlace> TNZTreeData::PlaceRows(const TTreeColumns &columns, float height) const
{
    std::vector<TTreeRowPlace> rows;
    const float lh = columns.LineHeight;
    // A zero, negative or NaN line height places nothing.
    if (!(lh > 0))
        return rows;
    int column = 0;
    float top = 0;
    // Rows fill each column from top to bottom in item order, and hidden items take no place.
    for (int i = 0; i < Count() && column < m_columnCount; ++i) {
        if (!m_items[size_t(i)]->Visible)
            continue;
        // A row that would pass the bottom starts the next column; past the
        // last column nothing more is placed.
        while (column < m_columnCount && top + lh > height) {
            ++column;
            top = 0;
        }
        if (column >= m_columnCount)
            break;
        // Left is the column's x offset inside the box.
        rows.push_back({ i, column, float(column) * columns.ColumnWidth, top });
        top += lh;
    }
    return rows;
}

std::vector<QLineF> TNZTreeData::TreeLines(
    const TNZTreeItem &item, float left, float top, float lh, float nameWidth)
{
    std::vector<QLineF> lines;
    const qint64 level = item.Level;
    // Items at level 0 or below get no lines.
    if (level < 1 || !(lh > 0))
        return lines;
    // A line counts as inside when its x lies within nameWidth of the row's left edge.
    const auto inside = [&](double x) { return x - left <= nameWidth; };
    const double middle = top + lh / 2.0;
    // Levels whose line lies beyond the name column are never drawn.
    const qint64 lastLevel = std::min<qint64>(level - 1, qint64(std::ceil(nameWidth / lh)) + 1);
    for (qint64 k = 1; k <= lastLevel; ++k) {
        const double x = left + lh / 2.0 + double(k - 1) * lh;
        // A set mask bit k means the ancestor at level k was the last shown child, so its vertical
        // line does not continue through this row.
        if (!MaskBit(item.LineMask, k) && inside(x))
            lines.emplace_back(x, top, x, top + lh);
    }
    const double x = left + lh / 2.0 + double(level - 1) * lh;
    // The item's own connector stops at the middle of the row when the item is the last child;
    // otherwise it runs the full row.
    if (inside(x))
        lines.emplace_back(x, top, x, item.IsLast ? middle : top + lh);
    // Example: with lh 4, left 0 and level 2, the ancestor line is at x 2, the own connector at x
    // 6, and the horizontal runs from 6 to 8.
    const double end = left + double(level) * lh;
    if (inside(end))
        lines.emplace_back(x, middle, end, middle);
    return lines;
}

// --- drawing ------------------------------------------------------------------------------

void TNZTreeData::Draw(TScaleCanvas &canvas, float centerX, float centerY, float width, float height, float angle)
{
    TCanvas *device = canvas.Canvas();
    if (!device || !(width > 0) || !(height > 0))
        return;
    // Icons are rebuilt here when the image list has pictures but no icons were made yet.
    if (m_icons.empty() && ImageList.Count() > 0)
        RebuildIcons();
    const TFont font = canvas.Font();
    const TTreeColumns c = Columns(font, width);
    const float lh = c.LineHeight;
    const std::vector<TTreeRowPlace> rows = PlaceRows(c, height);
    if (rows.empty())
        return;

    // Box coordinates (from the unturned top-left corner) to the page.
    TMatrix3 m = IdentityMatrix3;
    // Moves the box's top-left origin to the centre, turns by the angle, then moves to the page
    // centre. With angle 0, width 100, height 60 and centre (50, 30), box point (0, 0) lands on
    // page point (0, 0).
    MatrixTranslate(m, -width / 2, -height / 2);
    MatrixRotate(m, angle);
    MatrixTranslate(m, centerX, centerY);
    const auto page = [&m](double x, double y) { return MatrixApply(m, float(x), float(y)); };
    const auto drawIcon = [&](TNZMetaFile &icon, double x, double y, double side) {
        const TFloatPoint p = page(x, y);
        const int pixels = canvas.DeviceLength(float(side));
        // An icon smaller than one device pixel is not drawn.
        if (pixels > 0)
            icon.Draw(*device, canvas.DeviceX(p.X), canvas.DeviceY(p.Y), pixels, pixels, angle);
    };
    TPYFontHelper &metrics = FontHelper();
    const auto text = [&](double x, double y, const QString &s) {
        if (s.isEmpty())
            return;
        const TFloatPoint p = page(x, y);
        canvas.TextOut(p.X, p.Y, s);
    };

    // A transparent background and a clear brush keep texts and icons from painting boxes behind
    // them.
    device->SetBkMode(TBackgroundMode::Transparent);
    device->setBrush(TBrush(0, TBrushStyle::Clear));
    canvas.SetTextAngle(angle);
    // The pen found on entry draws every tree line and is put back after the rows.
    const TPen linePen = device->Pen();
    for (const TTreeRowPlace &row : rows) {
        const TNZTreeItem &item = *m_items[size_t(row.Item)];
        const double x0 = row.Left;
        const double y0 = row.Top;
        // Negative levels are placed as level 0.
        const double level = std::max<qint32>(item.Level, 0);
        if (m_showTreeLines) {
            device->setPen(linePen);
            for (const QLineF &line : TreeLines(item, row.Left, row.Top, lh, c.NameWidth)) {
                const TFloatPoint a = page(line.x1(), line.y1());
                const TFloatPoint b = page(line.x2(), line.y2());
                canvas.Line(a.X, a.Y, b.X, b.Y);
            }
        }
        // The plus or minus sign sits at the item's own connector, at half a line height, and only
        // when that connector lies in the name column.
        if (m_showPlusMinus && level >= 1 && level * lh <= c.NameWidth && item.HasChildren)
            drawIcon(item.Expanded ? MinusIcon() : PlusIcon(), x0 + (level - 1) * lh + lh / 2.0, y0 + lh / 2.0,
                0.5 * lh);
        int indent = 0;
        // The icon slot needs two line heights after the indent. It indents the name even when
        // ImageIndex names no icon, so the names stay aligned.
        if (m_showIcons && (level + 2) * lh <= c.NameWidth) {
            if (item.ImageIndex >= 0 && item.ImageIndex < IconCount())
                drawIcon(*m_icons[size_t(item.ImageIndex)], x0 + (level + 0.5) * lh, y0 + lh / 2.0, 0.9 * lh);
            indent = 1;
        }
        // Example: level 1 with an icon and lh 4 puts the name 8.8 mm in.
        const double nameLeft = (level + indent + 0.2) * lh;
        if (nameLeft < c.NameWidth)
            text(x0 + nameLeft, y0, metrics.FitText(font, item.Name, float(c.NameWidth - nameLeft)));
        if (m_showSize && !item.SizeText.isEmpty()) {
            const QString size = metrics.FitText(font, item.SizeText, c.SizeWidth);
            // Sizes are right-aligned in their sub-column.
            text(x0 + c.NameWidth + c.SizeWidth - metrics.TextWidthMM(font, size), y0, size);
        }
        if (m_showType && !item.TypeText.isEmpty())
            text(x0 + c.NameWidth + c.SizeWidth, y0, metrics.FitText(font, kPadding + item.TypeText, c.TypeWidth));
        if (m_showDate) {
            QString date = item.DateText;
            if (m_showTime)
                date += QLatin1Char(' ') + item.TimeText;
            // Trimming drops the joining space when the date or the time is empty.
            date = date.trimmed();
            // The padding stays, so that the date never touches the size or
            // type before it.
            if (!date.isEmpty())
                text(x0 + c.NameWidth + c.SizeWidth + c.TypeWidth, y0,
                    metrics.FitText(font, kPadding + date, c.DateWidth));
        }
    }
    // The text angle goes back to 0, and the pen found on entry is restored.
    canvas.SetTextAngle(0);
    device->setPen(linePen);
}

// --- last shown children -------------------------------------------------------------

void MarkLastShownChildren(TNZTreeData &data)
{
    // Works on the flat list in display order, where an item's descendants follow it at greater
    // levels.
    const int n = data.Count();
    // Backwards: a row is the last shown child when no later sibling is shown.
    std::vector<bool> last(size_t(n), false);
    std::map<qint32, bool> shownLater;
    for (int i = n - 1; i >= 0; --i) {
        const TNZTreeItem &item = data.Item(i);
        // For each level, shownLater holds whether a visible sibling follows the current row under
        // the same parent.
        bool &seen = shownLater[item.Level];
        last[size_t(i)] = !seen;
        // Erasing the deeper levels resets them for the next parent met going backwards.
        seen = seen || item.Visible;
        // Deeper rows seen so far were this row's descendants.
        shownLater.erase(shownLater.upper_bound(item.Level), shownLater.end());
    }
    // Forwards: a row's mask holds the bits of its ancestors that are last,
    // and its own.
    struct Open
    {
        qint32 Level;
        quint32 Mask;
    };
    std::vector<Open> path;
    for (int i = 0; i < n; ++i) {
        TNZTreeItem &item = data.Item(i);
        // Drops the rows that are not ancestors of this one: earlier siblings and their subtrees.
        while (!path.empty() && path.back().Level >= item.Level)
            path.pop_back();
        quint32 mask = path.empty() ? 0 : path.back().Mask;
        // Example: levels 1, 2 and 2, all visible, give masks 2, 2 and 6. The first and third rows
        // are last, and the third inherits bit 1 from the first.
        if (last[size_t(i)] && MaskBit(~0u, item.Level))
            mask |= 1u << item.Level;
        // Hidden rows keep their IsLast, but every row gets its mask.
        if (item.Visible)
            item.IsLast = last[size_t(i)];
        item.LineMask = mask;
        path.push_back({ item.Level, mask });
    }
}
