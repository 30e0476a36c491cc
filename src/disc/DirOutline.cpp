/*
 * Draws and serializes the older directory listing figure. DrawListing rebuilds each row's
 * tree-line mask from the levels and last-child flags into a TNZTreeData. It then places the rows
 * top-down in one to three columns, mapping every point through the figure's rotation about its
 * centre, and draws lines, plus signs, root or folder pictures and fitted names.
 * WriteData/ReadData use the typed filer and WriteToStream/ReadFromStream the raw stream; each
 * pair writes and reads the same fields in the same order. The readers clamp the column count and
 * check the item count against the bytes left before reading any item.
 */
#include "disc/DirOutline.h"

#include "core/Matrix3.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/stream/RawStream.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "disc/TreeData.h"
#include "disc/TreeIcons.h"
#include "imaging/NZMetaFile.h"
#include "text/FontHelper.h"

#include <algorithm>

namespace {

// Every typed value takes at least one byte; an item holds ten.
constexpr qint64 kMinItemBytes = 10;
// The gap between the box and the rows, and below each line of text.
constexpr float kInsetMM = 0.25f;
// Rows deeper than this are drawn at this depth: their lines lie far
// outside any column anyway.
constexpr qint32 kDeepestLevel = 1000;

// Loads the given metafile bytes into a new picture that the caller owns.
std::unique_ptr<TNZMetaFile> Picture(const QByteArray &bytes)
{
    auto picture = std::make_unique<TNZMetaFile>();
    picture->LoadFromBytes(bytes);
    return picture;
}

} // namespace

QString TDirOutlineItem::ShownName() const
{
    QString path = Path;
    // Trailing separators are removed while keeping at least one character. "C:\Music\" becomes
    // "C:\Music" and shows "Music"; "C:\" becomes "C:", whose name ends with ':' so the whole Path
    // is shown; "/" leaves an empty name and also shows the Path.
    while (path.size() > 1 && (path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/'))))
        path.chop(1);
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    const QString name = path.mid(cut + 1);
    return name.isEmpty() || name.endsWith(QLatin1Char(':')) ? Path : name;
}

TDirOutline::TDirOutline(FigureHost *document)
    : TListingFigure(document, fkDirOutline, 12)
{
    CreateTracker();
}

TDirOutline::~TDirOutline() = default;

void TDirOutline::DrawListing(TScaleCanvas &canvas)
{
    TCanvas *device = canvas.Canvas();
    TPYFontHelper &metrics = FontHelper();
    // The line height is the height of "Xy" in the font plus the gap below the text.
    const float lh = metrics.TextHeightMM(Font, QStringLiteral("Xy")) + kInsetMM;
    const float width = float(m_width);
    const float height = float(m_height);
    // !(lh > 0) also rejects NaN; a box lower than one line draws nothing.
    if (!device || !(lh > 0) || height < lh)
        return;
    // The three pictures are loaded on the first draw and kept for later draws.
    if (!m_rootIcon) {
        m_rootIcon = Picture(TreeIcons::RootMetafile());
        m_folderIcon = Picture(TreeIcons::FolderMetafile());
        m_plusIcon = Picture(TreeIcons::PlusMetafile());
    }
    const int columns = std::clamp(ColumnCount, 1, 3);
    // The width inside both insets is shared equally among the columns.
    const float columnWidth = (width - 2 * kInsetMM) / float(columns);

    // The lines follow the same rules as the newer listing's; the older
    // record keeps only each row's last-child flag, the mask follows from
    // the rows above.
    TNZTreeData shape;
    for (const TDirOutlineItem &row : Items) {
        TNZTreeItem &item = shape.AddItem();
        item.Level = row.Level;
        item.IsLast = row.IsLast;
    }
    std::vector<std::pair<qint32, quint32>> path;
    // Each row inherits the mask of the nearest earlier row with a smaller level and adds its own
    // level's bit when it is last. For levels 0 (last), 1, 1 (last), 2 the masks are 1, 1, 3, 3.
    // Levels below 0 or from 32 up add no bit.
    for (int i = 0; i < shape.Count(); ++i) {
        TNZTreeItem &item = shape.Item(i);
        while (!path.empty() && path.back().first >= item.Level)
            path.pop_back();
        quint32 mask = path.empty() ? 0 : path.back().second;
        if (item.IsLast && item.Level >= 0 && item.Level < 32)
            mask |= 1u << item.Level;
        item.LineMask = mask;
        path.emplace_back(item.Level, mask);
    }

    // Moves the box centre to the origin, rotates by the figure's angle and moves it to the
    // figure's centre, so box-local millimetres from the top-left map to the page.
    TMatrix3 m = IdentityMatrix3;
    MatrixTranslate(m, -width / 2, -height / 2);
    MatrixRotate(m, float(m_angle));
    MatrixTranslate(m, float(m_centerX), float(m_centerY));
    const auto page = [&m](double x, double y) { return MatrixApply(m, float(x), float(y)); };
    const auto drawPicture = [&](TNZMetaFile &picture, double x, double y, double side) {
        const TFloatPoint p = page(x, y);
        // A picture that would be smaller than one device pixel is skipped.
        const int pixels = canvas.DeviceLength(float(side));
        if (pixels > 0)
            picture.Draw(*device, canvas.DeviceX(p.X), canvas.DeviceY(p.Y), pixels, pixels, float(m_angle));
    };

    device->SetBkMode(TBackgroundMode::Transparent);
    canvas.SetTextAngle(float(m_angle));
    // The current pen is saved so the same pen is used for every line and set again at the end.
    const TPen linePen = device->Pen();
    int column = 0;
    float top = kInsetMM;
    for (size_t i = 0; i < Items.size(); ++i) {
        // A row that would cross the bottom inset starts the next column; once the last column is
        // full, the remaining rows are not drawn.
        if (top + lh > height - kInsetMM) {
            if (++column >= columns)
                break;
            top = kInsetMM;
        }
        const TDirOutlineItem &row = Items[i];
        // One level further in than the newer listing: the root has a line
        // to its left as well.
        TNZTreeItem item = shape.Item(int(i));
        item.Level = std::clamp<qint32>(row.Level, 0, kDeepestLevel) + 1;
        item.LineMask <<= 1;
        const double x0 = kInsetMM + column * columnWidth;
        const double level = item.Level;
        // Rows at level 0 or below draw no lines.
        if (ShowOutlineLines && row.Level > 0) {
            device->setPen(linePen);
            for (const QLineF &line : TNZTreeData::TreeLines(item, float(x0), top, lh, columnWidth)) {
                const TFloatPoint a = page(line.x1(), line.y1());
                const TFloatPoint b = page(line.x2(), line.y2());
                canvas.Line(a.X, a.Y, b.X, b.Y);
            }
        }
        // A plus sign is drawn only when the level's indent still fits in the column, centred half
        // a line left of the row's indent at half the line height.
        if (ShowPlusSigns && row.HasChildren && !row.Expanded && level * lh <= columnWidth)
            drawPicture(*m_plusIcon, x0 + (level - 0.5) * lh, top + lh / 2.0, 0.5 * lh);
        int indent = 0;
        // A folder picture needs room for level + 2 line heights; it pushes the text one line
        // height further in.
        if (ShowFolderIcons && (level + 2) * lh <= columnWidth) {
            drawPicture(row.Level == 0 ? *m_rootIcon : *m_folderIcon, x0 + (level + 0.5) * lh, top + lh / 2.0,
                0.9 * lh);
            indent = 1;
        }
        // At level 2 with a picture, the text starts 3.1 line heights from the column's left edge.
        const double textLeft = (level + indent + 0.1) * lh;
        if (textLeft < columnWidth) {
            // The name is shortened to the width left in the column; an empty result draws
            // nothing.
            const QString name = metrics.FitText(Font, row.ShownName(), float(columnWidth - textLeft));
            if (!name.isEmpty()) {
                const TFloatPoint p = page(x0 + textLeft, top);
                canvas.TextOut(p.X, p.Y, name);
            }
        }
        top += lh;
    }
    // Text angle and pen are set back so later drawing on the canvas is not rotated.
    canvas.SetTextAngle(0);
    device->setPen(linePen);
}

void TDirOutline::WriteData(TypedValueWriter &filer) const
{
    // The order of these fields is the file format; ReadData reads them in exactly this order.
    TRechteck::WriteData(filer);
    WriteFont(filer);
    filer.WriteBoolean(ShowPlusSigns);
    filer.WriteBoolean(ShowFolderIcons);
    filer.WriteBoolean(ShowOutlineLines);
    filer.WriteInteger(ColumnCount);
    filer.WriteInteger(qint32(Items.size()));
    for (const TDirOutlineItem &item : Items) {
        filer.WriteString(item.Path);
        filer.WriteString(item.SecondText);
        filer.WriteInteger(item.Level);
        filer.WriteBoolean(item.HasChildren);
        filer.WriteBoolean(item.Expanded);
        filer.WriteBoolean(item.IsLast);
        filer.WriteBoolean(item.Flag4);
        filer.WriteInteger(item.Value);
        filer.WriteBoolean(item.Flag5);
        filer.WriteBoolean(item.Flag6);
    }
}

void TDirOutline::ReadData(TypedValueReader &filer)
{
    TRechteck::ReadData(filer);
    ReadFont(filer);
    ShowPlusSigns = filer.ReadBoolean();
    ShowFolderIcons = filer.ReadBoolean();
    ShowOutlineLines = filer.ReadBoolean();
    ColumnCount = std::clamp<qint32>(filer.ReadInteger(), 1, 3);
    const qint32 count = filer.ReadInteger();
    const qint64 left = RawStream::remaining(filer.device());
    // A negative remaining size means the stream length is unknown, and then only a negative count
    // is rejected; with 95 bytes left, at most 9 items pass.
    if (count < 0 || (left >= 0 && count > left / kMinItemBytes))
        throw StreamError::invalidLength(count);
    // Items are replaced only after the count passed, so a rejected count leaves the old rows.
    Items.clear();
    for (qint32 i = 0; i < count; ++i) {
        TDirOutlineItem item;
        item.Path = filer.ReadString();
        item.SecondText = filer.ReadString();
        item.Level = filer.ReadInteger();
        item.HasChildren = filer.ReadBoolean();
        item.Expanded = filer.ReadBoolean();
        item.IsLast = filer.ReadBoolean();
        item.Flag4 = filer.ReadBoolean();
        item.Value = filer.ReadInteger();
        item.Flag5 = filer.ReadBoolean();
        item.Flag6 = filer.ReadBoolean();
        Items.push_back(std::move(item));
    }
    GeometryChanged();
}

void TDirOutline::WriteToStream(QIODevice &stream) const
{
    WriteBoxSnapshot(stream);
    WriteFont(stream);
    StreamWriteBool(stream, ShowPlusSigns);
    StreamWriteBool(stream, ShowFolderIcons);
    StreamWriteBool(stream, ShowOutlineLines);
    StreamWriteInt(stream, ColumnCount);
    StreamWriteInt(stream, qint32(Items.size()));
    for (const TDirOutlineItem &item : Items) {
        StreamWriteString(stream, item.Path);
        StreamWriteString(stream, item.SecondText);
        StreamWriteInt(stream, item.Level);
        // The four flags are written in the order ReadFromStream reads them.
        for (const bool flag : { item.HasChildren, item.Expanded, item.IsLast, item.Flag4 })
            StreamWriteBool(stream, flag);
        StreamWriteInt(stream, item.Value);
        StreamWriteBool(stream, item.Flag5);
        StreamWriteBool(stream, item.Flag6);
    }
}

void TDirOutline::ReadFromStream(QIODevice &stream)
{
    ReadBoxSnapshot(stream);
    ReadFont(stream);
    ShowPlusSigns = StreamReadBool(stream);
    ShowFolderIcons = StreamReadBool(stream);
    ShowOutlineLines = StreamReadBool(stream);
    ColumnCount = std::clamp<qint32>(StreamReadInt(stream), 1, 3);
    const qint32 count = StreamReadInt(stream);
    const qint64 left = RawStream::remaining(stream);
    // Here each item is taken to need at least 16 bytes, so 160 bytes left allow at most 10 items.
    if (count < 0 || (left >= 0 && count > left / 16))
        throw StreamError::invalidLength(count);
    Items.clear();
    for (qint32 i = 0; i < count; ++i) {
        TDirOutlineItem item;
        item.Path = StreamReadString(stream);
        item.SecondText = StreamReadString(stream);
        item.Level = StreamReadInt(stream);
        item.HasChildren = StreamReadBool(stream);
        item.Expanded = StreamReadBool(stream);
        item.IsLast = StreamReadBool(stream);
        item.Flag4 = StreamReadBool(stream);
        item.Value = StreamReadInt(stream);
        item.Flag5 = StreamReadBool(stream);
        item.Flag6 = StreamReadBool(stream);
        Items.push_back(std::move(item));
    }
    GeometryChanged();
}

void TDirOutline::Assign(const TFigure &source)
{
    TListingFigure::Assign(source);
    // The listing's own fields are copied only from another TDirOutline; from any other figure,
    // only the base properties come over.
    if (const auto *listing = dynamic_cast<const TDirOutline *>(&source)) {
        ShowPlusSigns = listing->ShowPlusSigns;
        ShowFolderIcons = listing->ShowFolderIcons;
        ShowOutlineLines = listing->ShowOutlineLines;
        ColumnCount = listing->ColumnCount;
        Items = listing->Items;
    }
    GeometryChanged();
}
