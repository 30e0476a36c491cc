// The track table: its drawing (columns, rules, cut titles, turning), its
// record and copies, the "Titeltabelle" dialog and the title-table tool, and
// a CD label with a track table printed to PDF and read back by pdftotext.
#include "core/canvas/ScaleCanvas.h"
#include "core/fill/FillData.h"
#include "core/localisation/Localizer.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "core/view/PYWindow.h"
#include "disc/DlgTrackTabelle.h"
#include "disc/TrackTabelleData.h"
#include "disc/Tracktabelle.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "document/LabelDocument.h"
#include "document/StockCatalogue.h"
#include "figures/FigureHost.h"
#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"
#include "io/EtikettFiler.h"
#include "io/FigureKinds.h"
#include "platform/Canvas.h"
#include "platform/Settings.h"
#include "platform/printing/PrinterCatalog.h"
#include "print/EtikettPrinter.h"
#include "print/FixedPrintChoices.h"
#include "print/PrinterSupport.h"
#include "support/FuzzSeed.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"
#include "text/FontHelper.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPageSize>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Resolution of every DrawTable picture. At 10 pixels per millimetre, a 0.1 mm pen is one pixel
// and a 1 mm gap is ten.
constexpr float kPixelsPerMM = 10;

// Registers all figure kinds once for the suite, before any test reads a figure back from bytes.
class TrackTableTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterAllFigureKinds(); }
};

// Builds |count| rows titled "Track 1" onwards. Each length has minutes 3 + i % 4 and seconds 10 +
// i; for example, i = 0 gives "Track 1", "3:10" and i = 5 gives "Track 6", "4:15".
TNZTrackTabelleData Rows(int count)
{
    TNZTrackTabelleData data;
    for (int i = 0; i < count; ++i)
        data.AddRow(
            QStringLiteral("Track %1").arg(i + 1), QStringLiteral("%1:%2").arg(3 + i % 4).arg(10 + i, 2));
    return data;
}

TFont ArialPoints(int points)
{
    TFont font(QStringLiteral("Arial"), 0);
    font.setSize(points);
    return font;
}

// Maps |pixelsPerMM| as the screen at a zoom, so that text comes out in its
// printed size (fonts follow the screen's resolution and the zoom).
void MapAt(TScaleCanvas &scale, double pixelsPerMM)
{
    // The zoom is the wanted pixels per mm divided by the screen's own pixels per mm, so text
    // sized by the screen resolution lands at |pixelsPerMM|. For example, a screen at about 3.78
    // px/mm and a target of 10 gives a zoom near 2.65.
    scale.Reset(TCustomScaler::ScreenDevice);
    scale.SetZoom(float(pixelsPerMM / scale.PixelsPerMMY()));
}

// |data| drawn in a |width| x |height| mm box at the centre of a white
// square picture, turned by |angle|, with a black 1-pixel pen and Arial.
struct TableDrawing
{
    QImage image;
    QRect box; // the unturned box in pixels
};

TableDrawing DrawTable(
    const TNZTrackTabelleData &data, double width, double height, double angle = 0, int points = 10)
{
    // The side leaves room for the box turned to any angle: 1.5 times the longer edge (more than a
    // square's diagonal) plus 10 mm. For example, an 80 x 84 mm box gives 136 mm, which is 1360
    // pixels.
    const double side = std::max(width, height) * 1.5 + 10;
    const int pixels = int(std::lround(side * kPixelsPerMM));
    TableDrawing drawing { ImageProbe::blank(pixels, pixels), {} };
    {
        // The inner scope ends the canvas and the scaler before the image is handed back.
        TCanvas canvas(&drawing.image);
        TScaleCanvas scale(&canvas);
        MapAt(scale, kPixelsPerMM);
        scale.SetFont(ArialPoints(points));
        scale.Pen().setColor(clBlack);
        // At 10 px/mm, a 0.1 mm pen gives the single-pixel rules that InkRuns counts as one run
        // each.
        scale.SetPenWidth(0.1f);
        data.Draw(scale, side / 2, side / 2, width, height, angle);
        // The box edges go through the same scaler as the drawing, so they line up with the drawn
        // border to within a pixel. The table is centred at side / 2 on both axes.
        drawing.box = RectFromEdges(scale.DeviceX(float(side / 2 - width / 2)),
            scale.DeviceY(float(side / 2 - height / 2)), scale.DeviceX(float(side / 2 + width / 2)),
            scale.DeviceY(float(side / 2 + height / 2)));
    }
    return drawing;
}

// The middle of every run of inked pixels along row |line| (or column when
// |vertical|).
QList<int> InkRuns(const QImage &image, int line, bool vertical)
{
    QList<int> middles;
    const int length = vertical ? image.height() : image.width();
    int start = -1;
    // The loop runs one step past the end, so a run touching the far edge is still closed. Middles
    // use integer halves: a run over pixels 10..12 gives 11, and one over 10..11 gives 10.
    for (int i = 0; i <= length; ++i) {
        const bool inked = i < length
            && (vertical ? ImageProbe::isInked(image, line, i) : ImageProbe::isInked(image, i, line));
        if (inked && start < 0)
            start = i;
        if (!inked && start >= 0) {
            middles.append((start + i - 1) / 2);
            start = -1;
        }
    }
    return middles;
}

// Inked pixels inside each column between consecutive rules |xs|, in rows
// top .. bottom, two pixels clear of every rule.
QList<int> ColumnInk(const QImage &image, const QList<int> &xs, int top, int bottom)
{
    QList<int> ink;
    for (qsizetype i = 0; i + 1 < xs.size(); ++i) {
        // With rules at 100 and 150, the cell covers pixels 103..147 across. A cell left with no
        // width or height counts as 0 rather than being measured.
        const QRect cell(xs[i] + 3, top + 3, xs[i + 1] - xs[i] - 5, bottom - top - 5);
        ink.append(cell.width() > 0 && cell.height() > 0 ? ImageProbe::inkedCount(image, cell) : 0);
    }
    return ink;
}

// Vertical rules are counted along a row just inside the top, and horizontal rules along a column
// just inside the left border; the outer border counts in both. For example, twelve rows with
// every column give four verticals (two borders, two separators) and thirteen horizontals (top,
// bottom and eleven lines between rows). The 12 mm wide case leaves only the border standing.
TEST_F(TrackTableTest, ColumnsAndRulesFollowTheRowsAndTheRoom)
{
    const struct
    {
        const char *name;
        int rows;
        bool numbers, lengths;
        double width, height;
        int verticalRules, horizontalRules;
    } cases[] = {
        { "twelve rows, every column", 12, true, true, 80, 84, 4, 13 },
        { "twelve rows too narrow for number and length", 12, true, true, 12, 84, 2, 13 },
        { "no number column", 12, false, true, 80, 84, 3, 13 },
        { "no length column", 12, true, false, 80, 84, 3, 13 },
        { "titles only", 12, false, false, 80, 84, 2, 13 },
        { "one row", 1, true, true, 60, 10, 4, 2 },
        { "no rows: border, separators on it, no row lines", 0, true, true, 60, 30, 2, 2 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TNZTrackTabelleData data = Rows(c.rows);
        data.SetShowNumbers(c.numbers);
        data.SetShowLengths(c.lengths);
        const TableDrawing drawing = DrawTable(data, c.width, c.height);
        const QRect &box = drawing.box;
        // Just below the top rule, above the text of the first row.
        const QList<int> vertical = InkRuns(drawing.image, box.top() + 3, false);
        // ASSERT rather than EXPECT, because first() and last() need at least one run. The last
        // run sits one pixel past box.right(), since QRect's right edge is one less than left +
        // width.
        ASSERT_EQ(vertical.size(), c.verticalRules) << vertical.size();
        EXPECT_NEAR(vertical.first(), box.left(), 1);
        EXPECT_NEAR(vertical.last(), box.right() + 1, 1);
        // Just right of the left border, where no text starts.
        const QList<int> horizontal = InkRuns(drawing.image, box.left() + 3, true);
        EXPECT_EQ(horizontal.size(), c.horizontalRules);
        // Every column that is drawn holds text, unless there are no rows.
        for (const int ink : ColumnInk(drawing.image, vertical, box.top(), box.bottom()))
            EXPECT_EQ(ink > 0, c.rows > 0);
    }
}

TEST_F(TrackTableTest, TextKeepsToItsCells)
{
    const QString longTitle = QStringLiteral("Abcdefghijklmnopqrstuvwxyz and a great deal more");
    TPYFontHelper &metrics = FontHelper();
    const TFont font = ArialPoints(10);
    const double sp = metrics.TextWidthMM(font, QStringLiteral(" "));
    // sides is the width of a number cell holding "1" plus a length cell holding "3:12", with four
    // spaces of padding. A box of sides + 3 mm therefore leaves about 3 mm for the title, which
    // the second case expects to stay empty.
    const double sides = metrics.TextWidthMM(font, QStringLiteral("1"))
        + metrics.TextWidthMM(font, QStringLiteral("3:12")) + 4 * sp;
    // "Üy" spans both an accent and a descender, so a box exactly this high leaves no room for a
    // row's text, as the third case expects.
    const double textHeight = metrics.TextHeightMM(font, QStringLiteral("\u00DCy"));
    const struct
    {
        const char *name;
        double width, height;
        bool numberInk, titleInk, lengthInk;
    } cases[] = {
        { "a long title is cut to its column", 60, 10, true, true, true },
        { "a title column too narrow for two characters and ... stays empty", sides + 3, 10, true, false,
            true },
        { "a table no higher than the text draws only its lines", 60, textHeight, false, false, false },
    };
    TNZTrackTabelleData data;
    data.AddRow(longTitle, QStringLiteral("3:12"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TableDrawing drawing = DrawTable(data, c.width, c.height);
        // One row with every column always draws four rules: two borders and two separators.
        const QList<int> rules = InkRuns(drawing.image, drawing.box.top() + 1, false);
        ASSERT_EQ(rules.size(), 4);
        const QList<int> ink = ColumnInk(drawing.image, rules, drawing.box.top(), drawing.box.bottom());
        EXPECT_EQ(ink[0] > 0, c.numberInk);
        EXPECT_EQ(ink[1] > 0, c.titleInk);
        EXPECT_EQ(ink[2] > 0, c.lengthInk);
        // Nothing outside the box.
        const QRect around = drawing.box.adjusted(-2, -2, 2, 2);
        // The union equals the box widened by two pixels only when no ink lies outside it.
        EXPECT_EQ(ImageProbe::inkedBounds(drawing.image).united(around), around);
    }
    // At 10 points, 30 mm cannot hold the whole long title, so the fitted text must end in an
    // ellipsis.
    EXPECT_EQ(metrics.FitText(font, longTitle, 30).right(3), QStringLiteral("..."));
}

// The ink of |image| turned by |angle| about its centre, cut to its size.
QImage Turned(const QImage &image, double angle)
{
    // transformed() grows the picture to hold all of the turned image, centred, so dx and dy cut
    // the original size back out of its middle. Only fully opaque dark pixels are copied, so
    // transparent corners added by the turn stay white.
    const QImage turned = image.transformed(QTransform().rotate(angle), Qt::FastTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    QImage result = ImageProbe::blank(image.width(), image.height());
    const int dx = (turned.width() - image.width()) / 2, dy = (turned.height() - image.height()) / 2;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = turned.pixel(x + dx, y + dy);
            if (qAlpha(p) == 255 && qGray(p) < 128)
                result.setPixel(x, y, qRgb(0, 0, 0));
        }
    return result;
}

// The share of dark pixels of |a| with a dark pixel of |b| within |reach|.
double Matched(const QImage &a, const QImage &b, int reach)
{
    // Only pixels at least |reach| from the edges are examined, so every neighbour looked at stays
    // inside |b|. With reach 2, each dark pixel of |a| looks at a 5 x 5 block of |b|. The result
    // is matched / dark, and 0 when |a| has no dark pixel at all.
    int dark = 0, matched = 0;
    for (int y = reach; y < a.height() - reach; ++y)
        for (int x = reach; x < a.width() - reach; ++x) {
            if (qGray(a.pixel(x, y)) >= 128)
                continue;
            ++dark;
            bool near = false;
            for (int v = -reach; v <= reach && !near; ++v)
                for (int u = -reach; u <= reach && !near; ++u)
                    near = qGray(b.pixel(x + u, y + v)) < 128;
            matched += near ? 1 : 0;
        }
    return dark > 0 ? double(matched) / dark : 0;
}

TEST_F(TrackTableTest, ATurnedTableTurnsLinesAndTextTogether)
{
    const TNZTrackTabelleData data = Rows(4);
    const QImage upright = DrawTable(data, 50, 24, 0, 12).image;
    for (const double angle : { 90.0, 30.0, 200.0 }) {
        SCOPED_TRACE(angle);
        const QImage drawn = DrawTable(data, 50, 24, angle, 12).image;
        const QImage expected = Turned(upright, angle);
        // Checked both ways, so missing ink and extra ink both fail; the 0.9 share allows for the
        // rounding of the fast nearest-pixel turn.
        EXPECT_GT(Matched(drawn, expected, 2), 0.9);
        EXPECT_GT(Matched(expected, drawn, 2), 0.9);
        // Turning only the lines leaves the text behind.
        EXPECT_LT(Matched(upright, drawn, 2), 0.5);
    }
}

// --- the record -------------------------------------------------------------------------

QByteArray RecordOfTable(const TFigure &figure)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TypedValueWriter writer(buffer);
    figure.SaveToFiler(writer);
    return buffer.data();
}

// Reads one figure back from |bytes|. DamagedRecordsAreRefused relies on incomplete or broken
// input throwing StreamError here.
std::unique_ptr<TFigure> ReadTable(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TypedValueReader reader(buffer);
    return ReadFigure(reader, nullptr);
}

// Sets a value for every stored property: a font other than the default, style 1 | 8, a colour, a
// title with ß, an empty row and a row without a length. Lengths are hidden so the two show flags
// differ. GeometryChanged runs last, after all setters, as every table in these tests is prepared.
std::unique_ptr<TTracktabelle> SampleTable(FigureHost *host)
{
    auto table = std::make_unique<TTracktabelle>(host);
    table->SetCenterX(60);
    table->SetCenterY(95);
    table->SetWidth(56);
    table->SetHeight(24);
    table->SetAngle(15);
    table->SetFontName(QStringLiteral("Times New Roman"));
    table->SetFontSize(9);
    table->SetFontStyle(1 | 8);
    table->SetFontColor(0x123456);
    table->Data().SetShowLengths(false);
    table->Data().AddRow(QStringLiteral("Stra\u00DFe"), QStringLiteral("3:12"));
    table->Data().AddRow(QString(), QString());
    table->Data().AddRow(QStringLiteral("Encore"), QString());
    table->GeometryChanged();
    return table;
}

void ExpectSameTable(const TTracktabelle &a, const TTracktabelle &b)
{
    EXPECT_TRUE(a.Data() == b.Data());
    EXPECT_EQ(a.Font.name(), b.Font.name());
    EXPECT_EQ(a.Font.size(), b.Font.size());
    EXPECT_EQ(a.Font.color(), b.Font.color());
    EXPECT_EQ(a.Font.style(), b.Font.style());
    EXPECT_DOUBLE_EQ(a.CenterX(), b.CenterX());
    EXPECT_DOUBLE_EQ(a.Height(), b.Height());
    EXPECT_DOUBLE_EQ(a.Angle(), b.Angle());
    EXPECT_EQ(a.PenColor, b.PenColor);
    EXPECT_EQ(a.Fill().Kind(), b.Fill().Kind());
}

// The record must end in exactly this font-and-rows layout and read back into an equal table.
// Written again, it must give identical bytes. The same bytes then seed the fuzz corpora.
TEST_F(TrackTableTest, RecordHoldsTheFontAndTheRowsAfterTheRectangle)
{
    const auto table = SampleTable(nullptr);
    const QByteArray bytes = RecordOfTable(*table);
    ASSERT_EQ(bytes.at(0), char(22));
    // String "Times New Roman", Integer 9, Longint colour, Booleans bold,
    // italic, underline, strike-out; then raw: numbers 1, lengths 0, three
    // rows of two strings.
    const QByteArray tail = QByteArray::fromHex("060f000000") + "Times New Roman"
        + QByteArray::fromHex("0209000000") + QByteArray::fromHex("0356341200")
        + QByteArray::fromHex("0001000000000001") + QByteArray::fromHex("0100")
        + QByteArray::fromHex("03000000") + QByteArray::fromHex("06000000")
        + "Stra\xDF"
          "e"
        + QByteArray::fromHex("04000000") + "3:12" + QByteArray::fromHex("0000000000000000")
        + QByteArray::fromHex("06000000") + "Encore" + QByteArray::fromHex("00000000");
    // On a mismatch, the actual tail is printed in hex, so it can be compared with the expected
    // one.
    ASSERT_TRUE(bytes.endsWith(tail)) << bytes.right(tail.size()).toHex().toStdString();
    const auto read = ReadTable(bytes);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Kind(), fkTracktabelle);
    ExpectSameTable(*table, static_cast<const TTracktabelle &>(*read));
    // Rewriting the table that was read gives the same bytes, so a round trip loses nothing the
    // record holds.
    EXPECT_EQ(RecordOfTable(*read), bytes);

    // The first two seeds get one leading byte in front of their payload; the design-file seed is
    // the file as written.
    saveFuzzSeed(QStringLiteral("track_table"), QStringLiteral("record.bin"), QByteArray(1, '\0') + bytes);
    QBuffer rows;
    rows.open(QIODevice::WriteOnly);
    table->Data().WriteToStream(rows);
    saveFuzzSeed(
        QStringLiteral("track_table"), QStringLiteral("rows.bin"), QByteArray(1, '\2') + rows.data());
    // A design file holding the kind, for the design-file reader's fuzzer.
    LabelDocument document;
    TEinzelEtikett &design = *document.AddDesign();
    // The table is built with the design as its host before the design takes ownership of it.
    design.AddFigure(SampleTable(&design), false);
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    TEtikettFiler::WriteDocument(document, file);
    saveFuzzSeed(QStringLiteral("design_file"), QStringLiteral("tracktabelle.rdk"), file.data());
}

// Every proper prefix of a valid record, from one byte up to all but the last, must throw
// StreamError instead of reading as a shorter table.
TEST_F(TrackTableTest, DamagedRecordsAreRefused)
{
    const QByteArray whole = RecordOfTable(*SampleTable(nullptr));
    for (qsizetype cut = 1; cut < whole.size(); ++cut)
        EXPECT_THROW(ReadTable(whole.left(cut)), StreamError) << cut;

    const struct
    {
        const char *name;
        QByteArray rows;
    } cases[] = {
        { "negative row count", QByteArray::fromHex("0101ffffffff") },
        { "more rows than bytes", QByteArray::fromHex("01017fffffff") + QByteArray(64, '\0') },
        { "a string longer than the record", QByteArray::fromHex("010101000000ffffff7f41") },
        { "the second string missing", QByteArray::fromHex("01010100000001000000") + "A" },
    };
    // Following the expected tail in the record test, each row buffer holds two flag bytes and
    // then a little-endian 32-bit row count, and each string is preceded by its 32-bit length.
    // Each case breaks the count, a string's length or the second string of a row.
    for (const auto &c : cases) {
        QBuffer buffer;
        buffer.setData(c.rows);
        buffer.open(QIODevice::ReadOnly);
        TNZTrackTabelleData data = Rows(2);
        EXPECT_THROW(data.ReadFromStream(buffer), StreamError) << c.name;
    }
}

// A design with a view of its own, so that figures can be hit on the screen.
class ViewHost : public FigureHost
{
public:
    // An 800 x 600 pixel window over a 200 x 150 mm template. Its scaler maps millimetres to the
    // screen points that HitTest receives.
    ViewHost()
    {
        view.resize(800, 600);
        view.SetTemplateWidth(200);
        view.SetTemplateHeight(150);
    }
    TPYWindow *View() const override { return const_cast<TPYWindow *>(&view); }
    const TScaleCanvas *ScreenMapping() const override { return &view.Scaler(); }
    // Undo is not recorded, no label clip is active and there are no clip regions, so hits and
    // repaints depend on the figure alone.
    void PushUndoProperty(const QString &) override { }
    bool LabelClipActive() const override { return false; }
    QList<Region> ScreenClipRegions() const override { return {}; }
    // Unites every repainted area, so a test can check what was invalidated since it last cleared
    // |changed|.
    void AreaChanged(const QRect &pixels) override { changed = changed.united(pixels); }

    TPYWindow view;
    QRect changed;
};

// A fifth, Cyrillic row (index 3 after the sample's three) goes through Clone, a stream snapshot
// and a selection copy. Only the selection copy, which keeps 8-bit text, loses those letters.
TEST_F(TrackTableTest, CopiesSnapshotsAndPasteKeepEverything)
{
    LabelDocument document;
    TEinzelEtikett &design = *document.AddDesign();
    const auto original = SampleTable(&design);
    // Snapshots keep what no design file can hold.
    original->Data().AddRow(QStringLiteral("\u041C\u043E\u0441\u043A\u0432\u0430"), QStringLiteral("4:05"));

    const auto clone = original->Clone();
    ExpectSameTable(*original, static_cast<const TTracktabelle &>(*clone));

    QBuffer snapshot;
    snapshot.open(QIODevice::ReadWrite);
    original->WriteToStream(snapshot);
    snapshot.seek(0);
    TTracktabelle restored(&design);
    restored.ReadFromStream(snapshot);
    ExpectSameTable(*original, restored);
    // The reader must consume exactly what the writer wrote and stop at the end of the stream.
    EXPECT_EQ(snapshot.pos(), snapshot.size());

    // The copy goes through the design: a clone is added, everything is selected and written as a
    // selection, and the result is read back as a figure list.
    design.AddFigure(original->Clone(), false);
    design.SelectAll();
    const QByteArray copied = TEtikettFiler::WriteSelection(design);
    TEtikettFiler filer;
    const auto pasted = filer.ReadFigureList(copied, &design);
    ASSERT_EQ(pasted.size(), 1u);
    // The ß title survives the 8-bit selection format, while each of the six Cyrillic letters
    // becomes a question mark.
    const auto &table = static_cast<const TTracktabelle &>(*pasted.front());
    EXPECT_EQ(table.Data().Title(0), QStringLiteral("Stra\u00DFe"));
    EXPECT_EQ(table.Data().Title(3), QStringLiteral("??????")); // Windows-1252 has no Cyrillic
    EXPECT_EQ(table.Font.name(), QStringLiteral("Times New Roman"));

    // The font setters answer true; colour -1 keeps the colour.
    EXPECT_TRUE(restored.SetFontColor(TColor(-1)));
    EXPECT_EQ(restored.Font.color(), TColor(0x123456));
    EXPECT_TRUE(restored.HitTest(QPoint()) == false); // no view: nothing is hit
    ASSERT_TRUE(restored.CurrentFont());
    EXPECT_EQ(restored.CurrentFont()->Style, 1 | 8); // bold, strike-out
}

TEST_F(TrackTableTest, HitAnywhereInTheBoxAndRepaintedWithItsText)
{
    ViewHost host;
    TTracktabelle table(&host);
    table.SetCenterX(100);
    table.SetCenterY(75);
    table.SetWidth(60);
    table.SetHeight(20);
    table.Fill().SetKind(fkNone);
    table.GeometryChanged();
    const TScaleCanvas &screen = host.view.Scaler();
    const struct
    {
        double x, y, angle;
        bool hit;
    } cases[] = {
        { 100, 75, 0, true }, // the middle of an unfilled table
        { 128, 83, 0, true },
        { 128, 90, 0, false },
        { 100, 100, 90, true }, // turned upright, 25 mm below the centre
        { 128, 75, 90, false },
    };
    for (const auto &c : cases) {
        table.SetAngle(c.angle);
        table.GeometryChanged();
        EXPECT_EQ(table.HitTest(QPoint(screen.DeviceX(float(c.x)), screen.DeviceY(float(c.y)))), c.hit)
            << c.x << "," << c.y << " at " << c.angle;
    }
    table.SetAngle(0);
    table.GeometryChanged();
    // Cleared here, so only the repaint caused by the font change is measured.
    host.changed = QRect();
    table.SetFontSize(40);
    const QRect bounds = table.GetDeviceBounds();
    // After the font grows to 40 points, the repainted area must cover the box widened on every
    // side by one 40-point text height.
    const int textPixels
        = screen.DeviceLength(FontHelper().TextHeightMM(table.Font, QStringLiteral("\u00DCy")));
    EXPECT_TRUE(host.changed.contains(bounds.adjusted(-textPixels, -textPixels, textPixels, textPixels)));
}

// Pixels of |image| in |color|.
int PixelsOf(const QImage &image, QRgb color)
{
    // Only the RGB bits are compared, so for example 0xFFC0C0C0 and 0x00C0C0C0 both count as
    // silver.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF) ? 1 : 0;
    return count;
}

// The silver frame is expected only on screen, and only when the table has neither fill nor pen.
// The printer and export targets draw no such frame, while text is drawn in every case.
TEST_F(TrackTableTest, OnlyTheScreenFramesATableWithNeitherPenNorFill)
{
    const struct
    {
        bool fill, pen;
        DrawTarget target;
        bool silverFrame;
    } cases[] = {
        { false, false, DrawTarget::Screen, true },
        { false, false, DrawTarget::Printer, false },
        { false, false, DrawTarget::Export, false },
        { true, false, DrawTarget::Screen, false },
        { false, true, DrawTarget::Screen, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.fill << c.pen << int(c.target));
        TTracktabelle table(nullptr);
        table.SetCenterX(20);
        table.SetCenterY(15);
        table.SetWidth(30);
        table.SetHeight(20);
        table.SetFillColor(c.fill ? makeColor(255, 255, 0) : 1);
        table.SetPenStyle(c.pen ? PenStyle::Solid : PenStyle::None);
        table.Data().AddRow(QStringLiteral("Intro"), QStringLiteral("1:05"));
        table.GeometryChanged();
        QImage image = ImageProbe::blank(400, 300);
        {
            TCanvas canvas(&image);
            TScaleCanvas scale(&canvas);
            MapAt(scale, 10);
            table.Draw(scale, c.target);
        }
        EXPECT_EQ(PixelsOf(image, qRgb(0xC0, 0xC0, 0xC0)) > 50, c.silverFrame);
        EXPECT_GT(ImageProbe::inkedCount(image), 50); // the text, always
    }
}

// --- the dialog ---------------------------------------------------------------------------

// Runs |answer| on the dialog once it is shown modally.
void AnswerDialog(std::function<void(TDlgTrackTabelle &)> answer)
{
    // singleShot(0) fires once control reaches an event loop, which is the modal loop started by
    // the call that follows AnswerDialog. At that point activeModalWidget() is the dialog.
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<TDlgTrackTabelle *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        answer(*dialog);
    });
}

// Writes the title and length cells of |row| and leaves the number column as it is.
void SetRow(TDlgTrackTabelle &dialog, int row, const QString &title, const QString &length)
{
    dialog.grid->item(row, TDlgTrackTabelle::kTitleColumn)->setText(title);
    dialog.grid->item(row, TDlgTrackTabelle::kLengthColumn)->setText(length);
}

// SaveTo keeps every row up to the last one that has a title or a length, including blank rows
// between, and drops the rest. For example, filling rows 0 and 2 gives three rows, a length alone
// in row 4 gives five, and row 98 gives 99, so the grid has at least 99 rows although only seven
// were loaded.
TEST_F(TrackTableTest, DialogKeepsEmptyRowsBetweenAndDropsThoseAfter)
{
    using Row = std::tuple<int, const char *, const char *>;
    const struct
    {
        const char *name;
        std::vector<Row> filled;
        int expectedCount;
    } cases[] = {
        { "nothing filled", {}, 0 },
        { "an empty row between two", { { 0, "Intro", "1:05" }, { 2, "Outro", "" } }, 3 },
        { "only a playing time counts too", { { 4, "", "2:00" } }, 5 },
        { "the last row", { { 98, "Hidden track", "0:30" } }, 99 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TDlgTrackTabelle dialog;
        dialog.LoadFrom(Rows(7));
        // Every loaded row is blanked first, so no text from Rows(7) reaches the save.
        for (int row = 0; row < dialog.grid->rowCount(); ++row)
            SetRow(dialog, row, QString(), QString());
        for (const auto &[row, title, length] : c.filled)
            SetRow(dialog, row, QString::fromUtf8(title), QString::fromUtf8(length));
        dialog.cbNumbers->setChecked(false);
        TNZTrackTabelleData data = Rows(2);
        // data held two rows beforehand; the save replaces them and takes the number flag from the
        // unchecked box.
        dialog.SaveTo(data);
        EXPECT_EQ(data.Count(), c.expectedCount);
        EXPECT_FALSE(data.ShowNumbers());
        EXPECT_TRUE(data.ShowLengths());
        for (const auto &[row, title, length] : c.filled) {
            EXPECT_EQ(data.Title(row), QString::fromUtf8(title));
            EXPECT_EQ(data.Length(row), QString::fromUtf8(length));
        }
        // Every row the case did not fill must come back blank.
        for (int row = 0; row < data.Count(); ++row)
            if (std::none_of(
                    c.filled.begin(), c.filled.end(), [row](const Row &r) { return std::get<0>(r) == row; }))
                EXPECT_TRUE(data.Title(row).isEmpty() && data.Length(row).isEmpty()) << row;
    }
}

// The cell editor that is open now.
QLineEdit *OpenEditor(TDlgTrackTabelle &dialog)
{
    // Events are processed first, so an editor opened by the last key or cell change is shown. The
    // visible QLineEdit inside the grid is taken as the open cell editor; if none is visible, the
    // result is null. One is open as soon as the dialog is shown, as the first call expects.
    QApplication::processEvents();
    for (QLineEdit *editor : dialog.grid->findChildren<QLineEdit *>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

// The 120-row table is shown whole in the grid. Return moves from a title to its length, Enter
// moves from a length to the next title, and the last length wraps round to the first title.
TEST_F(TrackTableTest, DialogEnterWalksTheCellsAndOkTakesTheRows)
{
    TTracktabelle table(nullptr);
    table.Data().AddRow(QStringLiteral("Old"), QStringLiteral("9:99"));
    for (int i = 1; i < 120; ++i) // more rows than a disc has tracks
        table.Data().AddRow(QStringLiteral("Row %1").arg(i + 1), QString());
    const TNZTrackTabelleData before = table.Data();

    AnswerDialog([](TDlgTrackTabelle &dialog) {
        EXPECT_EQ(dialog.grid->rowCount(), 120);
        EXPECT_EQ(dialog.grid->item(0, TDlgTrackTabelle::kTitleColumn)->text(), QStringLiteral("Old"));
        QLineEdit *editor = OpenEditor(dialog);
        ASSERT_TRUE(editor);
        editor->clear();
        QTest::keyClicks(editor, QStringLiteral("Intro"));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(dialog.grid->currentColumn(), TDlgTrackTabelle::kLengthColumn);
        editor = OpenEditor(dialog);
        ASSERT_TRUE(editor);
        editor->clear();
        QTest::keyClicks(editor, QStringLiteral("1:05"));
        QTest::keyClick(editor, Qt::Key_Enter);
        EXPECT_EQ(dialog.grid->currentRow(), 1);
        EXPECT_EQ(dialog.grid->currentColumn(), TDlgTrackTabelle::kTitleColumn);
        EXPECT_TRUE(dialog.isVisible()); // Enter never closes the dialog
        dialog.reject();
    });
    // Rejecting makes EditTable return false and leaves the data as before, even though the grid
    // was edited.
    EXPECT_FALSE(table.EditTable());
    EXPECT_TRUE(table.Data() == before);

    AnswerDialog([](TDlgTrackTabelle &dialog) {
        QLineEdit *editor = OpenEditor(dialog);
        ASSERT_TRUE(editor);
        editor->clear();
        QTest::keyClicks(editor, QStringLiteral("Intro"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The last row's playing time leads back to the first title.
        dialog.grid->setCurrentCell(dialog.grid->rowCount() - 1, TDlgTrackTabelle::kLengthColumn);
        editor = OpenEditor(dialog);
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(dialog.grid->currentRow(), 0);
        EXPECT_EQ(dialog.grid->currentColumn(), TDlgTrackTabelle::kTitleColumn);
        // The number column is never current.
        dialog.grid->setCurrentCell(5, TDlgTrackTabelle::kNumberColumn);
        // The move away from the number column happens while events are processed. The cell stays
        // in row 5, which is where "Sixth" ends up.
        QApplication::processEvents();
        EXPECT_EQ(dialog.grid->currentColumn(), TDlgTrackTabelle::kTitleColumn);
        // Typed but not yet committed when OK is pressed.
        editor = OpenEditor(dialog);
        ASSERT_TRUE(editor);
        editor->setText(QStringLiteral("Sixth"));
        dialog.cbLengths->setChecked(false);
        dialog.accept();
    });
    ASSERT_TRUE(table.EditTable());
    // Row 0 keeps the length 9:99, because the second dialog changed only its title and the first
    // dialog's edits were thrown away.
    EXPECT_EQ(table.Data().Count(), 120);
    EXPECT_EQ(table.Data().Title(0), QStringLiteral("Intro"));
    EXPECT_EQ(table.Data().Length(0), QStringLiteral("9:99"));
    EXPECT_EQ(table.Data().Title(5), QStringLiteral("Sixth"));
    EXPECT_EQ(table.Data().Title(119), QStringLiteral("Row 120"));
    EXPECT_FALSE(table.Data().ShowLengths());
}

TEST_F(TrackTableTest, TheCdButtonReplacesEveryRowWithTheDisc)
{
    auto &hook = TDlgTrackTabelle::AudioCDRows();
    // AudioCDRows is a static hook that decides whether the CD button is shown. It is cleared
    // before the first dialog and again at the end, so that no hook leaks between tests.
    hook = nullptr;
    {
        TDlgTrackTabelle dialog;
        dialog.show();
        EXPECT_FALSE(dialog.btnAudioCD->isVisible());
    }
    std::optional<QList<QPair<QString, QString>>> answer;
    int asked = 0;
    hook = [&](QWidget *parent) {
        ++asked;
        EXPECT_TRUE(qobject_cast<TDlgTrackTabelle *>(parent));
        return answer;
    };
    TDlgTrackTabelle dialog;
    dialog.LoadFrom(Rows(5));
    dialog.show();
    ASSERT_TRUE(dialog.btnAudioCD->isVisible());

    // A nullopt answer leaves the five loaded rows untouched, while a list replaces all of them,
    // so five rows become three.
    answer = std::nullopt; // no disc, or the lookup was cancelled
    dialog.btnAudioCD->click();
    TNZTrackTabelleData data;
    dialog.SaveTo(data);
    EXPECT_EQ(data.Count(), 5);

    answer = QList<QPair<QString, QString>> { { QStringLiteral("Intro"), QStringLiteral("1:05") },
        { QStringLiteral("Summer Nights"), QStringLiteral("4:12") }, { QString(), QStringLiteral("0:03") } };
    dialog.btnAudioCD->click();
    dialog.SaveTo(data);
    ASSERT_EQ(data.Count(), 3);
    EXPECT_EQ(data.Title(1), QStringLiteral("Summer Nights"));
    EXPECT_EQ(data.Length(2), QStringLiteral("0:03"));
    EXPECT_EQ(asked, 2);

    // A disc of more tracks than the grid has rows fills the grid.
    QList<QPair<QString, QString>> many;
    for (int i = 0; i < 150; ++i)
        many.append({ QStringLiteral("T%1").arg(i + 1), QStringLiteral("1:00") });
    // FillRows keeps only as many tracks as the grid's kRows rows and drops the rest.
    dialog.FillRows(many);
    dialog.SaveTo(data);
    EXPECT_EQ(data.Count(), TDlgTrackTabelle::kRows);
    hook = nullptr;
}

TEST_F(TrackTableTest, TheTitleTableToolCreatesAfterTheDialogWithTheToolBarsValues)
{
    const FigureCreator *creator = FigureToolCreator(18);
    ASSERT_TRUE(creator);
    LabelDocument document;
    FigureCreation request;
    request.host = document.AddDesign();
    request.box = QRect(10, 10, 100, 100);
    request.defaults.fontName = QStringLiteral("Courier New");
    request.defaults.fontSize = 14;
    request.defaults.fontColor = 0x0000FF;
    request.defaults.fontStyle = 2;
    request.defaults.penWidthMM = 0.5f;
    request.defaults.penColor = 0x00FF00;
    request.defaults.fillColor = 0xFFFF00;
    AnswerDialog([](TDlgTrackTabelle &dialog) { dialog.reject(); });
    // A rejected dialog makes the creator return no figure.
    EXPECT_FALSE((*creator)(request));

    // An accepted dialog gives a table whose rows come from the grid and whose font, pen and fill
    // come from request.defaults. The fill colour gives a solid fill, and font style 2 shows as
    // italic.
    AnswerDialog([](TDlgTrackTabelle &dialog) {
        SetRow(dialog, 0, QStringLiteral("Intro"), QStringLiteral("1:05"));
        dialog.accept();
    });
    const std::unique_ptr<TFigure> made = (*creator)(request);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->Kind(), fkTracktabelle);
    const auto &table = static_cast<const TTracktabelle &>(*made);
    EXPECT_EQ(table.Data().Title(0), QStringLiteral("Intro"));
    EXPECT_EQ(table.Font.name(), QStringLiteral("Courier New"));
    EXPECT_EQ(table.Font.size(), 14);
    EXPECT_EQ(table.Font.color(), TColor(0x0000FF));
    EXPECT_TRUE(table.Font.isItalic());
    EXPECT_FLOAT_EQ(table.PenWidth, 0.5f);
    EXPECT_EQ(table.PenColor, TColor(0x00FF00));
    EXPECT_EQ(table.Fill().Kind(), fkSolid);
    EXPECT_EQ(table.Fill().Color(), TColor(0xFFFF00));
}

// The column headers are compared only where a case gives them. In every language, the number
// header and the CD button must show translated text rather than their resource key or object
// name.
TEST_F(TrackTableTest, DialogInEveryLanguage)
{
    const struct
    {
        int language;
        const char *caption, *number, *length, *numbers, *lengths;
    } cases[] = {
        { 0, "Titeltabelle", "Nr", "Dauer", "Tracknummer", "Spieldauer" },
        { 1, "Track table", "No", "Length", "Track number", "Playing time" },
        { 2, "Table des titres", "N°", "Durée", "Numéro de piste", "Durée" },
        { 3, "Tabella dei brani", nullptr, nullptr, "Numero traccia", "Durata" },
        { 4, "Tabla de pistas", nullptr, nullptr, "Número de pista", "Duración" },
        { 5, "Tabela de faixas", nullptr, nullptr, "Número da faixa", "Duração" },
        { 6, "Tabela utworów", nullptr, nullptr, "Numer utworu", "Czas trwania" },
        { 7, "Számlista", nullptr, nullptr, "Sorszám", "Játékidő" },
        { 8, "Tabulka skladeb", "Č.", "Délka", "Číslo stopy", "Délka" },
        { 9, "Trackoverzicht", nullptr, nullptr, "Tracknummer", "Speelduur" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        TLocalizer localizer;
        const LocalizerInstallation installed(localizer);
        localizer.SwitchLanguage(c.language);
        TDlgTrackTabelle dialog;
        dialog.translateForm();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dialog.cbNumbers->text(), QString::fromUtf8(c.numbers));
        EXPECT_EQ(dialog.cbLengths->text(), QString::fromUtf8(c.lengths));
        const QString header = dialog.grid->horizontalHeaderItem(TDlgTrackTabelle::kNumberColumn)->text();
        if (c.number) {
            EXPECT_EQ(header, QString::fromUtf8(c.number));
            EXPECT_EQ(dialog.grid->horizontalHeaderItem(TDlgTrackTabelle::kLengthColumn)->text(),
                QString::fromUtf8(c.length));
        }
        EXPECT_NE(header, QStringLiteral("IDS_TRACKTABELLE1"));
        EXPECT_NE(dialog.btnAudioCD->text(), QStringLiteral("btnAudioCD"));
    }
}

// --- a CD label, printed ----------------------------------------------------------------------

QString PictureFolder()
{
    // Empty when the variable is unset; the tests then skip saving pictures.
    return qEnvironmentVariable("RONDISC_PICTURE_DIR");
}

// Six titles, including an empty one, a ß and one too long for its column. The print test expects
// the long title cut to "A title far" followed by "...".
const char *const kTitles[] = { "Intro", "Summer Nights", "Stra\u00DFenfest", "",
    "A title far too long for the column of this little table", "Encore" };

// Ring 1 of the CD sheet with a track table under the hole.
std::unique_ptr<LabelDocument> CDLabel()
{
    const QList<CatalogueRow> &rows = StockCatalogue::builtIn().rows();
    const auto row = std::find_if(rows.begin(), rows.end(),
        [](const CatalogueRow &r) { return r.stockId == QLatin1String("CDRING3"); });
    auto document = std::make_unique<LabelDocument>(TEtikett::FromCatalogue(*row));
    // Takes the first design when the stock brings one, and adds one otherwise.
    TEinzelEtikett &design = document->DesignCount() > 0 ? document->Design(0) : *document->AddDesign();
    auto table = std::make_unique<TTracktabelle>(&design);
    table->SetCenterX(62);
    table->SetCenterY(100);
    table->SetWidth(64);
    table->SetHeight(26);
    table->SetPenWidth(0.2f);
    table->SetPenColor(makeColor(0, 60, 120));
    table->SetFillColor(makeColor(235, 245, 255));
    table->SetFontSize(9);
    int track = 0;
    for (const char *title : kTitles) {
        table->Data().AddRow(QString::fromUtf8(title),
            QStringLiteral("%1:%2").arg(3 + track).arg(7 * track, 2, 10, QLatin1Char('0')));
        ++track;
    }
    table->GeometryChanged();
    design.AddFigure(std::move(table), false);

    // A second, turned table on the left of the ring.
    auto turned = std::make_unique<TTracktabelle>(&design);
    turned->SetCenterX(20);
    turned->SetCenterY(62);
    turned->SetWidth(36);
    turned->SetHeight(14);
    turned->SetAngle(270);
    turned->Data().AddRow(QStringLiteral("Bonus"), QStringLiteral("2:22"));
    turned->Data().AddRow(QStringLiteral("Live"), QStringLiteral("5:55"));
    turned->GeometryChanged();
    design.AddFigure(std::move(turned), false);
    return document;
}

class TrackTablePrintTest : public TempDirTest
{
protected:
    static void SetUpTestSuite() { RegisterAllFigureKinds(); }

    void SetUp() override
    {
        TempDirTest::SetUp();
        // Each test gets its own settings file in its temporary folder. The PDF printer, A4 and
        // 300 dpi are asserted in SetUp, so a missing printer stops the test before it prints.
        settings = std::make_unique<TNZRegIniFile>(path(QStringLiteral("Rondisc.ini")));
        installed = std::make_unique<SettingsInstallation>(*settings);
        ASSERT_TRUE(support.SelectPrinter(PrinterCatalog::PdfPrinterName));
        ASSERT_TRUE(support.Device().setPageSize(QPageSize(QPageSize::A4)));
        support.Device().setResolution(300);
    }

    std::unique_ptr<TNZRegIniFile> settings;
    std::unique_ptr<SettingsInstallation> installed;
    TPrinterSupport support;
};

TEST_F(TrackTablePrintTest, PrintedCdLabelShowsTheTitlesInOrder)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    const auto document = CDLabel();
    const QString pdf = path(QStringLiteral("tracks.pdf"));
    support.Device().setOutputFileName(pdf);
    FixedPrintChoices choices;
    choices.singleLabel = SingleLabelPrintChoice {};
    choices.labels = LabelPrintChoice {};
    choices.labels->designs = { 0 };
    TEtikettPrinter job(*document, true, choices, support);
    ASSERT_EQ(job.Execute(), PrintOutcome::Printed);

    QProcess process;
    // -layout keeps each table row on one text line, and "-" sends the text to standard output.
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    const QStringList expected { QStringLiteral("1"), QStringLiteral("Intro"), QStringLiteral("3:00"),
        QStringLiteral("2"), QStringLiteral("Summer Nights"), QStringLiteral("4:07"),
        QStringLiteral("Stra\u00DFenfest"), QStringLiteral("4"), QStringLiteral("6:21"), QStringLiteral("5"),
        QStringLiteral("A title far"), QStringLiteral("..."), QStringLiteral("7:28"),
        QStringLiteral("Encore"), QStringLiteral("8:35") };
    // Each word is searched from the end of the previous match, so the words must appear in this
    // order. A missing word is reported, and the search goes on from the last match.
    qsizetype at = 0;
    for (const QString &word : expected) {
        const qsizetype found = text.indexOf(word, at);
        EXPECT_GE(found, 0) << word.toStdString() << " in order in\n" << text.toStdString();
        if (found >= 0)
            at = found + word.size();
    }
    // The part of the long title that was cut off must not appear anywhere.
    EXPECT_FALSE(text.contains(QStringLiteral("little table"))) << text.toStdString();
    // The turned table's words only need to appear somewhere, in any order.
    for (const char *word : { "Bonus", "Live", "5:55" })
        EXPECT_TRUE(text.contains(QString::fromLatin1(word))) << word;

    // The rules and the fill under the hole of ring 1.
    const QImage page = ImageProbe::rasterisePdf(pdf, 100);
    ASSERT_FALSE(page.isNull());
    const QString folder = PictureFolder();
    // When RONDISC_PICTURE_DIR is set, the raster page and the PDF are kept there for inspection.
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        page.save(QDir(folder).filePath(QStringLiteral("tracks-printed.png")));
        QFile::copy(pdf, QDir(folder).filePath(QStringLiteral("tracks-printed.pdf")));
    }
    EXPECT_GT(ImageProbe::inkedCount(page), 5000);
}

// The label rendered at 200 dpi, its background included.
QImage LabelPicture(LabelDocument &document)
{
    constexpr double dpi = 200;
    const TEtikett &stock = document.Stock();
    // 200 dpi is 200 / 25.4, about 7.87 pixels per mm, so for example a 120 mm wide label gives
    // 944 pixels.
    QImage image(
        int(stock.LabelWidth() * dpi / 25.4), int(stock.LabelHeight() * dpi / 25.4), QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    TScaleCanvas scale(&canvas);
    MapAt(scale, dpi / 25.4);
    document.Stock().DrawDesignBackground(scale, false);
    document.Design(0).RenderAll(scale);
    // The canvas is ended before the image is returned, so all painting is finished.
    canvas.end();
    return image;
}

TEST_F(TrackTableTest, PicturesOfTheDialogAndACdLabel)
{
    const auto document = CDLabel();
    const QImage label = LabelPicture(*document);
    // The ink check runs even when no folder is set; only the saving that follows is skipped.
    EXPECT_GT(ImageProbe::inkedCount(label), 1000);
    const QString folder = PictureFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "RONDISC_PICTURE_DIR not set";
    QDir().mkpath(folder);
    label.save(QDir(folder).filePath(QStringLiteral("tracks-label.png")));
    QFile file(QDir(folder).filePath(QStringLiteral("tracks.rdk")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    TEtikettFiler::WriteDocument(*document, file);
    // A hook that always answers nullopt makes the CD button appear in the dialog pictures without
    // reading a disc. It is cleared after the loop.
    TDlgTrackTabelle::AudioCDRows() = [](QWidget *) {
        return std::nullopt;
    };
    for (const int language : { 0, 1 }) {
        TLocalizer localizer;
        const LocalizerInstallation installed(localizer);
        localizer.SwitchLanguage(language);
        TDlgTrackTabelle dialog;
        // Figure 0 of design 0 is the upright table, which CDLabel adds first.
        dialog.LoadFrom(static_cast<const TTracktabelle &>(*document->Design(0).FigureAt(0)).Data());
        dialog.show();
        // Events are processed so the shown dialog is laid out and painted before grab().
        QApplication::processEvents();
        const QString suffix = language == 0 ? QStringLiteral("de") : QStringLiteral("en");
        dialog.grab().save(QDir(folder).filePath(QStringLiteral("tracks-dialog-%1.png").arg(suffix)));
    }
    TDlgTrackTabelle::AudioCDRows() = nullptr;
}

} // namespace
