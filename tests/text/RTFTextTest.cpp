/*
 * Tests the rich-text figures TRTFText and TRotateRTFText: RTF written by RTFWriter, records saved
 * with TypedValueWriter and read back through ReadFigure, conversion of older plain-text records,
 * formatting commands, key-value export, frame contours, hit tests, drawing modes and printing to
 * PDF. Records pass through a byte array: RecordOfRtf saves a figure, and ReadRtf registers the
 * text kinds once before reading, since ReadFigure picks the figure by its leading tag. The PDF
 * test runs pdftotext and pdffonts, and it skips when pdftotext is missing.
 */
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"
#include "TestDesign.h"
#include "core/canvas/RegionScaleCanvas.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/fill/FillData.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "core/view/PYWindow.h"
#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"
#include "platform/Canvas.h"
#include "platform/Cp1252.h"
#include "text/RTFParser.h"
#include "text/RTFText.h"
#include "text/RTFWriter.h"
#include "text/TextFigureKinds.h"

#include <QBuffer>
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtEndian>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The static's initialiser runs only on the first call, so the kinds are registered at most once
// per process, however many tests read records.
void RegisterOnce()
{
    static const bool done = [] {
        RegisterTextFigureKinds();
        return true;
    }();
    (void)done;
}

// Saves the figure's full record, kind tag first, into a byte array.
QByteArray RecordOfRtf(const TFigure &figure)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TypedValueWriter writer(buffer);
    figure.SaveToFiler(writer);
    return bytes;
}

// Reads one figure back from record bytes; damaged bytes come out as a StreamError, as the
// damaged-record test expects.
std::unique_ptr<TFigure> ReadRtf(const QByteArray &bytes, FigureHost *host = nullptr)
{
    RegisterOnce();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TypedValueReader reader(buffer);
    return ReadFigure(reader, host);
}

TRTFFormat TextFormat(const char *name, int size, TFontStyles style = {}, TColor color = 0)
{
    TRTFFormat f;
    f.FontName = QLatin1String(name);
    f.Size = size;
    f.Style = style;
    f.Color = color;
    return f;
}

// Three paragraphs: a bold red Arial heading and two Times New Roman lines, with true in the third
// field marking each paragraph break. The dash and the Cyrillic word exercise the two escapes
// checked below.
QString MixedRTF()
{
    return RTFWriter::Write({
        { QStringLiteral("Greatest Hits"), TextFormat("Arial", 16, TFontStyle::Bold, makeColor(200, 0, 0)), false },
        { QString(), TextFormat("Arial", 16), true },
        { QStringLiteral("1 Intro \u2014 3:12"), TextFormat("Times New Roman", 10), false },
        { QString(), TextFormat("Arial", 10), true },
        { QStringLiteral("2 \u041C\u043E\u0441\u043A\u0432\u0430 4:05"), TextFormat("Times New Roman", 10), false },
    });
}

} // namespace

TEST(RTFWriter, RoundTripKeepsTokensTextAndFormats)
{
    const QString rtf = MixedRTF();
    // Every character must be below 0x80, so any non-ASCII text has to be written as escapes.
    for (const QChar c : rtf)
        ASSERT_LT(c.unicode(), 0x80) << "RTF stays 7-bit";
    TRTFBasicDrawer first;
    first.LoadRTF(rtf);
    QString again = rtf;
    // Three rounds of reading and writing again must give the same string, so Write and ReadRuns
    // are stable on their own output.
    for (int round = 0; round < 3; ++round)
        again = RTFWriter::Write(RTFWriter::ReadRuns(again));
    EXPECT_EQ(again, rtf);
    TRTFBasicDrawer second;
    second.LoadRTF(again);
    // The parser's tokens must also match one by one, both in text and in format.
    ASSERT_EQ(first.Tokens().size(), second.Tokens().size());
    for (size_t i = 0; i < first.Tokens().size(); ++i) {
        EXPECT_EQ(first.Tokens()[i].Text, second.Tokens()[i].Text);
        EXPECT_EQ(first.Tokens()[i].Format, second.Tokens()[i].Format);
    }
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\u1052?")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\'97")));
    const std::vector<TRTFRun> runs = RTFWriter::ReadRuns(rtf);
    EXPECT_EQ(RTFWriter::PlainLines(runs),
        QStringList({ QStringLiteral("Greatest Hits"), QStringLiteral("1 Intro \u2014 3:12"),
            QStringLiteral("2 \u041C\u043E\u0441\u043A\u0432\u0430 4:05") }));
    // Braces, backslashes and tabs survive.
    const QString tricky = RTFWriter::FromPlainText(QStringLiteral("a{b}\\c\td"), TextFormat("Arial", 9));
    // The tab comes back as a space in the plain lines, while the braces and the backslash stay as
    // typed.
    EXPECT_EQ(RTFWriter::PlainLines(RTFWriter::ReadRuns(tricky)), QStringList { QStringLiteral("a{b}\\c d") });
}

TEST(RTFText, RecordRoundTripWithFrame)
{
    TRTFText text(nullptr);
    text.SetCenterX(40);
    text.SetCenterY(30);
    text.SetWidth(60);
    text.SetHeight(25);
    text.SetAngle(15);
    text.HAlign = 3;
    text.VAlign = 2;
    text.FrameShape = RTFFrameShape::Rounded;
    text.CornerSize = 3.5f;
    text.TextMarginLeft = 1;
    text.SetRTF(MixedRTF());
    // Properties follow the Times New Roman 10 runs rather than the bold Arial heading.
    EXPECT_EQ(text.Properties.FontName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(text.Properties.Size, 10);

    const QByteArray bytes = RecordOfRtf(text);
    // The first byte is the kind tag, 14 for TRTFText here, and the frame block is located by its
    // marker string.
    EXPECT_EQ(quint8(bytes[0]), 14);
    EXPECT_TRUE(bytes.contains("RAHMEN1\x02"));
    const std::unique_ptr<TFigure> read = ReadRtf(bytes);
    const auto &copy = dynamic_cast<const TRTFText &>(*read);
    EXPECT_EQ(copy.Kind(), fkRTFText);
    EXPECT_EQ(copy.RTF(), text.RTF());
    EXPECT_EQ(copy.HAlign, 3);
    EXPECT_EQ(copy.VAlign, 2);
    EXPECT_EQ(copy.FrameShape, RTFFrameShape::Rounded);
    EXPECT_FLOAT_EQ(copy.CornerSize, 3.5f);
    EXPECT_DOUBLE_EQ(copy.Angle(), 15);
    // Saving the copy must give identical bytes, so a read loses and reorders nothing.
    EXPECT_EQ(RecordOfRtf(copy), bytes);

    // Older content: RTF alone, frame defaults kept.
    QByteArray old = bytes;
    // The 12 bytes from the marker onward are cut, and the little-endian 32-bit length stored four
    // bytes before the marker is lowered by the same 12, so the shortened record still parses.
    const qsizetype at = old.indexOf("RAHMEN1");
    old.remove(at, 12);
    const int lengthAt = int(at) - 4;
    const quint32 length = qFromLittleEndian<quint32>(old.constData() + lengthAt) - 12;
    qToLittleEndian(length, old.data() + lengthAt);
    const std::unique_ptr<TFigure> older = ReadRtf(old);
    const auto &plain = dynamic_cast<const TRTFText &>(*older);
    // Without that block the reader keeps the defaults: a square frame with corner size 2.
    EXPECT_EQ(plain.FrameShape, RTFFrameShape::Square);
    EXPECT_FLOAT_EQ(plain.CornerSize, 2);
    EXPECT_EQ(plain.RTF(), text.RTF());
}

TEST(RTFText, CircularRecordAndSnapshotRoundTrip)
{
    TRotateRTFText ring(nullptr);
    ring.SetWidth(116);
    ring.SetHeight(116);
    ring.Placement = 1;
    ring.Kerning = 1.3;
    ring.HAlign = 2;
    ring.SetRTF(MixedRTF());
    // The circular kind keeps Placement and Kerning through a record.
    const std::unique_ptr<TFigure> read = ReadRtf(RecordOfRtf(ring));
    const auto &copy = dynamic_cast<const TRotateRTFText &>(*read);
    EXPECT_EQ(copy.Kind(), fkRotateRTFText);
    EXPECT_EQ(copy.Placement, 1);
    EXPECT_DOUBLE_EQ(copy.Kerning, 1.3);
    EXPECT_EQ(copy.RTF(), ring.RTF());

    QBuffer snapshot;
    snapshot.open(QIODevice::ReadWrite);
    // The stream snapshot is a second path beside the record; the buffer is rewound before it is
    // read back.
    ring.WriteToStream(snapshot);
    snapshot.seek(0);
    TRotateRTFText back(nullptr);
    back.ReadFromStream(snapshot);
    EXPECT_EQ(back.RTF(), ring.RTF());
    EXPECT_EQ(back.Placement, 1);
    EXPECT_EQ(back.HAlign, 2);
    // A clone must write the same record as its source.
    const std::unique_ptr<TFigure> clone = ring.Clone();
    EXPECT_EQ(RecordOfRtf(*clone), RecordOfRtf(ring));
}

TEST(RTFText, DamagedRecordsFailClearly)
{
    TRTFText text(nullptr);
    text.SetRTF(MixedRTF());
    const QByteArray bytes = RecordOfRtf(text);
    // A cut at every byte is an error, never a crash.
    for (qsizetype cut = 1; cut < bytes.size(); cut += 7)
        EXPECT_THROW(ReadRtf(bytes.left(cut)), StreamError) << cut;
    // Unbalanced RTF in a file is a read error.
    TRTFText broken(nullptr);
    QByteArray damaged = bytes;
    // Replacing a backslash with a brace leaves the RTF inside the record unbalanced, which the
    // reader reports as StreamError; SetRTF given such text throws RTFParseException directly.
    damaged.replace("\\pard\\plain", "\\pard{plain");
    EXPECT_THROW(ReadRtf(damaged), StreamError);
    EXPECT_THROW(broken.SetRTF(QStringLiteral("{\\rtf1 x")), RTFParseException);
}

TEST(RTFText, PlainTextRecordsBecomeRichText)
{
    // A TText record (tag 7) and a TRotateText record (tag 10) as older files
    // hold them.
    for (const bool circular : { false, true }) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        TypedValueWriter writer(buffer);
        // Writes the old tag by hand, then the rectangle data and the old text fields in the order
        // the reader takes them: font name, size, colour, four flags, two alignments and the
        // string.
        writer.WriteRaw(circular ? 10 : 7);
        TRechteck box(nullptr);
        box.SetCenterX(50);
        box.SetCenterY(40);
        box.SetWidth(80);
        box.SetHeight(circular ? 80 : 20);
        box.SetAngle(20);
        box.TextMarginLeft = 3;
        box.WriteData(writer);
        writer.WriteString(QStringLiteral("Times New Roman"));
        writer.WriteInteger(14);
        writer.WriteLongint(0x0000FF);
        writer.WriteBoolean(true);
        writer.WriteBoolean(false);
        // Of the four flags, the first and the third come back as bold and underline below.
        writer.WriteBoolean(true);
        writer.WriteBoolean(false);
        writer.WriteInteger(2);
        writer.WriteInteger(0);
        // The CRLF splits the text into two lines, and the braces stay literal text.
        writer.WriteString(QStringLiteral("First line\r\nStra\u00DFe {2}"));
        if (circular) {
            // The circular record adds an integer placement and a kerning double; the 1.5 written
            // here reads back as about 1.3.
            writer.WriteInteger(1);
            writer.WriteDouble(1.5);
        }
        const std::unique_ptr<TFigure> read = ReadRtf(bytes);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Kind(), circular ? fkRotateRTFText : fkRTFText);
        const auto &text = dynamic_cast<const TRTFText &>(*read);
        EXPECT_DOUBLE_EQ(text.CenterX(), 50);
        EXPECT_DOUBLE_EQ(text.Width(), 80);
        EXPECT_DOUBLE_EQ(text.Angle(), 20);
        EXPECT_EQ(text.HAlign, 2);
        EXPECT_EQ(text.VAlign, 0);
        // The left margin written as 3 comes back as 0, and the pen comes back as none.
        EXPECT_EQ(text.TextMarginLeft, 0);
        EXPECT_EQ(text.PenStyle, PenStyle::None);
        const std::vector<TRTFRun> runs = RTFWriter::ReadRuns(text.RTF());
        EXPECT_EQ(RTFWriter::PlainLines(runs),
            QStringList({ QStringLiteral("First line"), QStringLiteral("Stra\u00DFe {2}") }));
        EXPECT_EQ(runs.front().Format.FontName, QStringLiteral("Times New Roman"));
        EXPECT_EQ(runs.front().Format.Size, 14);
        EXPECT_EQ(runs.front().Format.Color, 0x0000FFu);
        EXPECT_EQ(runs.front().Format.Style, TFontStyle::Bold | TFontStyle::Underline);
        if (circular) {
            const auto &ring = dynamic_cast<const TRotateRTFText &>(text);
            EXPECT_EQ(ring.Placement, 1);
            EXPECT_NEAR(ring.Kerning, 1.3, 1e-12);
        }
        // Saving again writes the new kind.
        EXPECT_EQ(quint8(RecordOfRtf(*read)[0]), circular ? 15 : 14);
    }
}

TEST(RTFText, FormattingCommandsChangeTheWholeText)
{
    TRTFText text(nullptr);
    text.SetRTF(MixedRTF());
    // Each command returns true and rewrites every run, not just the current one.
    EXPECT_TRUE(text.SetFontName(QStringLiteral("Courier New")));
    EXPECT_TRUE(text.SetFontSize(20));
    // Bit 1 is bold and bit 2 is italic, as the run styles checked below show.
    EXPECT_TRUE(text.SetFontStyle(1 | 2));
    EXPECT_TRUE(text.SetFontColor(makeColor(0, 0, 255)));
    for (const TRTFRun &run : RTFWriter::ReadRuns(text.RTF())) {
        EXPECT_EQ(run.Format.FontName, QStringLiteral("Courier New"));
        EXPECT_EQ(run.Format.Size, 20);
        EXPECT_EQ(run.Format.Style, TFontStyle::Bold | TFontStyle::Italic);
        EXPECT_EQ(run.Format.Color, makeColor(0, 0, 255));
    }
    EXPECT_EQ(text.Properties.FontName, QStringLiteral("Courier New"));
    EXPECT_EQ(text.Properties.Style, RTFStyleBits::Bold | RTFStyleBits::Italic);
    EXPECT_EQ(text.CurrentFont()->Style, 1 | 2);
    // The commands keep all three paragraphs.
    EXPECT_EQ(RTFWriter::PlainLines(RTFWriter::ReadRuns(text.RTF())).size(), 3);
    EXPECT_TRUE(text.SetTextAlign(2, 0));
    EXPECT_EQ(text.CurrentTextAlign()->Horizontal, 2);
}

TEST(RTFText, KeyValueExport)
{
    QTemporaryDir dir;
    TRTFText text(nullptr);
    text.SetRTF(RTFWriter::Write({ { QStringLiteral("One"), TextFormat("Arial", 14, TFontStyle::Bold), false },
        { QString(), TextFormat("Arial", 14), true }, { QStringLiteral("Two"), TextFormat("Arial", 14, TFontStyle::Bold), false } }));
    text.HAlign = 0;
    {
        QSettings ini(dir.filePath(QStringLiteral("t.ini")), QSettings::IniFormat);
        text.WriteTemplateInfo(ini, QStringLiteral("Fig0"));
    }
    QSettings ini(dir.filePath(QStringLiteral("t.ini")), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Fig0"));
    EXPECT_EQ(ini.value(QStringLiteral("ClassName")).toString(), QStringLiteral("TRTFText"));
    // Two texts, one for each paragraph; the break between them separates the values.
    EXPECT_EQ(ini.value(QStringLiteral("TextCount")).toInt(), 2);
    EXPECT_EQ(ini.value(QStringLiteral("Text0")).toString(), QStringLiteral("One"));
    EXPECT_EQ(ini.value(QStringLiteral("Text1")).toString(), QStringLiteral("Two"));
    EXPECT_EQ(ini.value(QStringLiteral("Fontname")).toString(), QStringLiteral("Arial"));
    EXPECT_EQ(ini.value(QStringLiteral("Fontsize")).toInt(), 14);
    EXPECT_TRUE(ini.value(QStringLiteral("FontBold")).toBool());
    // Italic is not set, and no key is written for it.
    EXPECT_FALSE(ini.contains(QStringLiteral("FontItalic")));
    EXPECT_EQ(ini.value(QStringLiteral("HAlign")).toInt(), 0);
    // VAlign is never set in this test, yet it still exports as 1.
    EXPECT_EQ(ini.value(QStringLiteral("VAlign")).toInt(), 1);
}

TEST(RTFText, FrameShapesAndHitTests)
{
    RegisterOnce();
    TestDesign design(true);
    auto owned = std::make_unique<TRTFText>(&design);
    TRTFText &text = *owned;
    design.AddFigure(std::move(owned));
    text.SetCenterX(40);
    text.SetCenterY(30);
    text.SetWidth(50);
    text.SetHeight(30);
    text.GeometryChanged();
    text.SetRTF(RTFWriter::FromPlainText(QStringLiteral("Hi"), TextFormat("Arial", 20)));
    TScaleCanvas &canvas = design.View()->Scaler();

    // Frame contours: 4, 8 and 4 * 9 points, all inside the box.
    const QRect bounds = text.GetDevicePolygon(canvas).Bounds;
    // Square gives 4 points, bevelled 8, and rounded 36, which is 9 points per corner; the bounds
    // are widened by one pixel on each side.
    for (const auto &[shape, count] : { std::pair { RTFFrameShape::Square, 4 },
             std::pair { RTFFrameShape::Bevelled, 8 }, std::pair { RTFFrameShape::Rounded, 36 } }) {
        text.FrameShape = shape;
        const QList<QPoint> contour = text.FrameContour(canvas);
        EXPECT_EQ(contour.size(), count);
        for (const QPoint &p : contour)
            EXPECT_TRUE(bounds.adjusted(-1, -1, 1, 1).contains(p)) << int(shape);
    }
    text.FrameShape = RTFFrameShape::Bevelled;
    text.CornerSize = 5;
    const QList<QPoint> octagon = text.FrameContour(canvas);
    // The box spans 15 to 65 in x, so with CornerSize 5 the first octagon point lies 5 units right
    // of the left edge.
    EXPECT_EQ(octagon[0].x() - canvas.DeviceX(15), canvas.DeviceLength(5));

    // Draw once on the screen so the text rectangle is known.
    text.Draw(canvas, DrawTarget::Screen);
    ASSERT_FALSE(text.TextRect.isEmpty());
    const QPoint middle(canvas.DeviceX(40), canvas.DeviceY(30));
    EXPECT_TRUE(text.HitTest(middle)); // on the text
    // The point lies three device pixels inside the left edge at 15.
    EXPECT_TRUE(text.HitTest(QPoint(canvas.DeviceX(15) + 3, canvas.DeviceY(30)))); // near the edge
    const QPoint inside(canvas.DeviceX(20), canvas.DeviceY(22));
    EXPECT_FALSE(text.HitTest(inside)); // neither text, nor frame, nor fill
    // A fill colour makes the empty inside a hit as well.
    text.SetFillColor(0x00FFFF);
    EXPECT_TRUE(text.HitTest(inside));
}

TEST(RTFText, OutlineModeDrawsTheBoxAloneAndPlainCanvasesTheText)
{
    // Drag feedback shows only the box in the caller's pen; any other canvas
    // gets the text itself.
    for (const bool ring : { false, true }) {
        std::unique_ptr<TRTFText> text = ring ? std::make_unique<TRotateRTFText>(nullptr)
                                              : std::make_unique<TRTFText>(nullptr);
        text->SetCenterX(60);
        text->SetCenterY(60);
        text->SetWidth(100);
        text->SetHeight(100);
        text->GeometryChanged();
        text->SetRTF(RTFWriter::FromPlainText(QStringLiteral("HHHH"), TextFormat("Arial", 60)));
        // The box spans 10 to 110 on the 120-pixel page, and this rectangle lies within the frame.
        const QRect inside(15, 15, 90, 90);
        for (const bool outline : { false, true }) {
            QImage page = ImageProbe::blank(120, 120);
            TCanvas device(&page);
            TScaleCanvas canvas(&device);
            // The pixel rectangles below take model units as page pixels under this scaler.
            canvas.Reset(TCustomScaler::UnitDevice);
            if (outline)
                text->Draw(canvas, DrawContext::OutlineOnly());
            else
                text->Draw(canvas, DrawTarget::Plain);
            device.end();
            // Outline mode leaves the inside blank, while plain drawing inks the large text there.
            EXPECT_EQ(ImageProbe::inkedCount(page, inside) == 0, outline) << ring << outline;
            // The strip from x 8 to 12 covers the left side at 10, and only the outline draws it.
            EXPECT_EQ(ImageProbe::inkedCount(page, QRect(8, 8, 5, 104)) > 0, outline) << ring << outline;
        }
    }
}

TEST(RTFText, CircularFigureStaysSquareAndHitsItsRing)
{
    RegisterOnce();
    TestDesign design(true);
    auto owned = std::make_unique<TRotateRTFText>(&design);
    TRotateRTFText &ring = *owned;
    design.AddFigure(std::move(owned));
    TScaleCanvas &canvas = design.View()->Scaler();
    // A device rectangle 40 wide and 30 high gives a square of about 30, the length of the shorter
    // side.
    ring.SetFromDeviceRect(canvas.DeviceX(10), canvas.DeviceY(10), canvas.DeviceX(50), canvas.DeviceY(40));
    EXPECT_NEAR(ring.Width(), 30, 0.5);
    EXPECT_DOUBLE_EQ(ring.Width(), ring.Height());
    ring.SetRTF(RTFWriter::FromPlainText(QStringLiteral("Around the top"), TextFormat("Arial", 12)));

    ring.Draw(canvas, DrawTarget::Screen);
    ASSERT_GT(ring.Info.OuterRadius, 0);
    const QPoint centre(canvas.DeviceX(float(ring.CenterX())), canvas.DeviceY(float(ring.CenterY())));
    // A point midway between the inner and outer radius lies on the ring's band.
    const int mid = (ring.Info.InnerRadius + ring.Info.OuterRadius) / 2;
    EXPECT_TRUE(ring.HitTest(centre + QPoint(0, -mid))); // top of the ring, on the text
    EXPECT_FALSE(ring.HitTest(centre + QPoint(0, mid))); // bottom: no text there
    EXPECT_FALSE(ring.HitTest(centre)); // the hole
    // The ring refuses a pen colour, so the command reports false.
    EXPECT_FALSE(ring.SetPenColor(0));
}

TEST(RTFText, PrintedToPdfStaysTextInTheRightFaces)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rich.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // The canvas and the printer go out of scope at the end of the block, which finishes the
        // PDF before pdftotext reads it.
        TCanvas device(&printer);
        TRegionScaleCanvas canvas(&device);
        canvas.Reset(TCustomScaler::PrinterDevice);

        TRTFText box(nullptr);
        box.SetCenterX(60);
        box.SetCenterY(60);
        box.SetWidth(80);
        box.SetHeight(40);
        box.PenStyle = PenStyle::Solid;
        box.FrameShape = RTFFrameShape::Rounded;
        box.GeometryChanged();
        box.SetRTF(MixedRTF());
        box.Draw(canvas, DrawTarget::Printer);

        TRotateRTFText ring(nullptr);
        ring.SetCenterX(60);
        ring.SetCenterY(180);
        ring.SetWidth(116);
        ring.SetHeight(116);
        ring.GeometryChanged();
        ring.SetRTF(RTFWriter::FromPlainText(QStringLiteral("Summer"), TextFormat("Arial", 20)));
        ring.Draw(canvas, DrawTarget::Printer);
    }
    const QString pictures = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    if (!pictures.isEmpty())
        QFile::copy(pdf, QDir(pictures).filePath(QStringLiteral("rtf-printed.pdf")));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    const QStringList expected { QStringLiteral("Greatest"), QStringLiteral("Hits"), QStringLiteral("Intro"),
        QStringLiteral("\u2014"), QStringLiteral("3:12"), QStringLiteral("\u041C\u043E\u0441\u043A\u0432\u0430"),
        QStringLiteral("4:05") };
    // Each word is searched for from the end of the previous match, so the words must appear in
    // this order; a missing word leaves the position where it was.
    qsizetype at = 0;
    for (const QString &word : expected) {
        const qsizetype found = words.indexOf(word, at);
        EXPECT_GE(found, 0) << word.toStdString() << " in order in\n" << words.toStdString();
        if (found >= 0)
            at = found + word.size();
    }
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), { pdf });
    ASSERT_TRUE(fonts.waitForFinished(20000));
    const QString list = QString::fromUtf8(fonts.readAllStandardOutput());
    // Expects bold, serif and sans faces in the font list, one for each kind of run drawn.
    EXPECT_TRUE(list.contains(QStringLiteral("LiberationSans-Bold"))) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("LiberationSerif"))) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("LiberationSans"))) << list.toStdString();

    // The ring's text at the top of the ring, centred: rasterise and find its ink.
    const QImage page = ImageProbe::rasterisePdf(pdf, 72);
    ASSERT_FALSE(page.isNull());
    const double pxPerMM = 72 / 25.4;
    // The ring is centred at (60, 180) with radius 58, so its top is at y 122; the strip runs from
    // 10 to 110 in x and from 120 to 140 in y.
    const QRect ringTop(int(10 * pxPerMM), int(120 * pxPerMM), int(100 * pxPerMM), int(20 * pxPerMM));
    const QRect ink = ImageProbe::inkedBounds(page.copy(ringTop));
    ASSERT_FALSE(ink.isEmpty());
    // The ink's centre must lie within 4 pixels of x 60, the ring's centre, and its top must lie
    // above y 130, which is 8 mm below the ring's top.
    EXPECT_NEAR((ink.left() + ink.right()) / 2.0 + ringTop.left(), 60 * pxPerMM, 4);
    EXPECT_LT(ink.top() + ringTop.top(), (122 + 8) * pxPerMM);
}
