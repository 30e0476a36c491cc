/*
 * Holds a track table's rows as two parallel lists, titles and playing times, with two column
 * options, and copies, stores and draws them. The raw record is written and read in the same field
 * order, with its texts in an encoding the caller picks. Draw measures the columns with the font
 * helper, then sends row texts and rules through TurnedTable, which turns every point about the
 * box centre before it reaches the canvas. Edit runs the dialog on a copy.
 */
#include "disc/TrackTabelleData.h"

#include "core/Transform.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/stream/RawStream.h"
#include "core/stream/StreamError.h"
#include "text/FontHelper.h"

#include <QIODevice>

#include <algorithm>

namespace {

// The least a row takes in the raw record: two empty strings.
constexpr qint64 kLeastRowBytes = 8;

// Utf8 writes the text's UTF-8 bytes as a block, and any other encoding goes through
// StreamWriteString. ReadText must be given the same encoding, or the record is misread.
void WriteText(QIODevice &stream, const QString &text, TNZTrackTabelleData::TextEncoding encoding)
{
    if (encoding == TNZTrackTabelleData::TextEncoding::Utf8)
        StreamWriteBlock(stream, text.toUtf8());
    else
        StreamWriteString(stream, text);
}

QString ReadText(QIODevice &stream, TNZTrackTabelleData::TextEncoding encoding)
{
    if (encoding == TNZTrackTabelleData::TextEncoding::Utf8)
        return QString::fromUtf8(StreamReadBlock(stream));
    return StreamReadString(stream);
}

// Draws the table's lines and texts turned about the box centre.
class TurnedTable
{
public:
    // Built once per Draw: every point given to Line or Text is rotated by |angle| about (centerX,
    // centerY).
    TurnedTable(TScaleCanvas &canvas, double centerX, double centerY, double angle)
        : m_canvas(canvas)
    {
        m_transform.Reset();
        m_transform.SetCenter(centerX, centerY);
        m_transform.Rotate(angle);
    }

    void Line(double x1, double y1, double x2, double y2) const
    {
        const TDoublePoint a = m_transform.Apply(x1, y1);
        const TDoublePoint b = m_transform.Apply(x2, y2);
        m_canvas.Line(float(a.X), float(a.Y), float(b.X), float(b.Y));
    }

    // |text| with its unturned top-left corner at (x, y).
    void Text(double x, double y, const QString &text) const
    {
        // Empty texts are skipped before any transform or canvas call.
        if (text.isEmpty())
            return;
        const TDoublePoint at = m_transform.Apply(x, y);
        m_canvas.TextOut(float(at.X), float(at.Y), text);
    }

private:
    TScaleCanvas &m_canvas;
    TTransform m_transform;
};

} // namespace

void TNZTrackTabelleData::Clear()
{
    m_titles.clear();
    m_lengths.clear();
    m_showLengths = true;
    m_showNumbers = true;
}

void TNZTrackTabelleData::Assign(const TNZTrackTabelleData &source)
{
    // Without this check, Clear would empty the source's lists before they are copied.
    if (&source == this)
        return;
    Clear();
    m_titles = source.m_titles;
    m_lengths = source.m_lengths;
    m_showLengths = source.m_showLengths;
    m_showNumbers = source.m_showNumbers;
}

void TNZTrackTabelleData::AddRow(const QString &title, const QString &length)
{
    // Both lists grow together, so Count, taken from the titles, also counts the playing times.
    m_titles.append(title);
    m_lengths.append(length);
}

// --- the raw record ----------------------------------------------------------------

void TNZTrackTabelleData::WriteToStream(QIODevice &stream, TextEncoding encoding) const
{
    // The field order must match ReadFromStream: the numbers flag, the lengths flag and the count,
    // then a title and a playing time for each row.
    StreamWriteByte(stream, m_showNumbers ? 1 : 0);
    StreamWriteByte(stream, m_showLengths ? 1 : 0);
    StreamWriteInt(stream, qint32(Count()));
    for (int i = 0; i < Count(); ++i) {
        WriteText(stream, m_titles.at(i), encoding);
        WriteText(stream, m_lengths.at(i), encoding);
    }
}

void TNZTrackTabelleData::ReadFromStream(QIODevice &stream, TextEncoding encoding)
{
    Clear();
    const bool showNumbers = StreamReadByte(stream) != 0;
    const bool showLengths = StreamReadByte(stream) != 0;
    const qint32 count = StreamReadInt(stream);
    const qint64 left = RawStream::remaining(stream);
    // Bounds the count by the bytes left before any row is read. With 80 bytes left at most 10
    // rows fit, so a count of 11 throws. A negative remaining size skips this bound and leaves
    // only the sign check.
    if (count < 0 || (left >= 0 && qint64(count) > left / kLeastRowBytes))
        throw StreamError::invalidLength(count);
    // Rows and options are read into locals and set only after the whole record has been read, so
    // a throw partway through leaves the cleared state.
    QStringList titles;
    QStringList lengths;
    for (qint32 i = 0; i < count; ++i) {
        titles.append(ReadText(stream, encoding));
        lengths.append(ReadText(stream, encoding));
    }
    m_titles = std::move(titles);
    m_lengths = std::move(lengths);
    m_showNumbers = showNumbers;
    m_showLengths = showLengths;
}

// --- drawing -------------------------------------------------------------------------

void TNZTrackTabelleData::Draw(
    TScaleCanvas &canvas, double centerX, double centerY, double width, double height, double angle) const
{
    TPYFontHelper &metrics = FontHelper();
    const TFont font = canvas.Font();
    const int n = Count();

    // Column widths: the side columns get a space either side, and both go
    // when they leave no room for the titles.
    double numW = 0;
    if (m_showNumbers)
        for (int i = 1; i <= n; ++i)
            numW = std::max(numW, double(metrics.TextWidthMM(font, QString::number(i))));
    double lenW = 0;
    if (m_showLengths)
        for (const QString &length : m_lengths)
            lenW = std::max(lenW, double(metrics.TextWidthMM(font, length)));
    const double sp = metrics.TextWidthMM(font, QStringLiteral(" "));
    if (numW > 0)
        numW += 2 * sp;
    if (lenW > 0)
        lenW += 2 * sp;
    // Example: a width of 50 with a number column of 6 and a length column of 12 leaves 32 mm for
    // the titles. A width of 15 would drop both columns and give the titles all 15 mm.
    if (numW + lenW > width)
        numW = lenW = 0;
    const double titleW = width - numW - lenW;

    // With no rows, one row takes the whole height, which avoids a division by zero.
    const double rowH = n > 0 ? height / n : height;
    // The text height is measured on a sample with a mark above and a descender below, so rows are
    // centred on the tallest glyphs.
    const double textH = metrics.TextHeightMM(font, QStringLiteral("\u00DCy"));
    const double left = centerX - width / 2;
    const double right = centerX + width / 2;
    const double top = centerY - height / 2;
    const double bottom = centerY + height / 2;
    const TurnedTable table(canvas, centerX, centerY, angle);

    // Text is drawn only when the box is taller than one line; the rules below are always drawn.
    if (height > textH) {
        const TBrush brush = canvas.Brush();
        // A clear brush keeps the text from painting a background box; the brush is restored after
        // the rows.
        canvas.Brush().setStyle(TBrushStyle::Clear);
        canvas.SetTextAngle(float(angle));
        for (int t = 0; t < n; ++t) {
            // Centres the line of text in its row: rowH 8 and textH 5 put row 0's text at top +
            // 1.5.
            const double y = top + t * rowH + (rowH - textH) / 2;
            if (m_showNumbers && numW > 0) {
                const QString number = QString::number(t + 1);
                // Numbers are right-aligned, one space inside their column.
                table.Text(left + numW - canvas.TextWidth(number) - sp, y, number);
            }
            // Titles start one space into their column and are cut to the column width less that
            // space.
            table.Text(left + numW + sp, y, metrics.FitText(font, m_titles.at(t), float(titleW - sp)));
            if (m_showLengths && lenW > 0)
                table.Text(right - canvas.TextWidth(m_lengths.at(t)) - sp, y, m_lengths.at(t));
        }
        canvas.SetTextAngle(0);
        canvas.Brush() = brush;
    }

    // A dropped column's separator falls on the border.
    for (const double x : { left, left + numW, left + numW + titleW, right })
        table.Line(x, top, x, bottom);
    // The loop starts at t = 0, so the first row line repeats the top border.
    for (int t = 0; t < n; ++t)
        table.Line(left, top + t * rowH, right, top + t * rowH);
    table.Line(left, top, right, top);
    table.Line(left, bottom, right, bottom);
}

bool TNZTrackTabelleData::Edit(QWidget *parent)
{
    // Working on a copy leaves this data unchanged when the dialog is cancelled.
    TNZTrackTabelleData copy;
    copy.Assign(*this);
    if (!RunTrackTabelleDialog(copy, parent))
        return false;
    Assign(copy);
    return true;
}
