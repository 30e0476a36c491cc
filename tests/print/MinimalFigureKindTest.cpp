// A figure kind written as docs/adding-a-figure.md says, defined here in the
// test and nowhere else: it registers, saves and loads with the design file,
// copies, undoes (its snapshot is its record), draws for every target and
// prints into a PDF, without a change anywhere outside the files the note
// lists.
#include "PrintFixture.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"
#include "io/EtikettFiler.h"
#include "platform/Canvas.h"
#include "support/DesignPicture.h"
#include "support/ImageProbe.h"

#include <QBuffer>

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

namespace {

// A kind code and a tag the design-file format's table does not use.
constexpr quint8 kStampKind = 200;
constexpr quint8 kStampTag = 200;
// A tool number no window tool uses.
constexpr int kStampTool = 900;

// A box whose left |MarkPercent| per cent is painted in |Mark|; the rest is
// the rectangle's own fill and pen.
class TStamp : public TRechteck
{
public:
    // Passes the kind code to the rectangle, so the base class stores it as this figure's kind.
    explicit TStamp(FigureHost *document)
        : TRechteck(document, kStampKind)
    {
        CreateTracker();
    }

    TColor Mark = 0x0000FF; // red, BGR
    // Share of the width painted in Mark, kept within 0..100 when read from a file.
    int MarkPercent = 50;

    QString ClassName() const override { return QStringLiteral("TStamp"); }

    // The stamp's fields follow the rectangle's own record; ReadData must read them back in the
    // same order.
    void WriteData(TypedValueWriter &filer) const override
    {
        TRechteck::WriteData(filer);
        filer.WriteLongint(qint32(Mark));
        filer.WriteInteger(MarkPercent);
    }

    void ReadData(TypedValueReader &filer) override
    {
        TRechteck::ReadData(filer);
        Mark = TColor(filer.ReadLongint());
        // A stored 150 loads as 100 and -5 as 0.
        MarkPercent = std::clamp(int(filer.ReadInteger()), 0, 100);
        GeometryChanged();
    }

    void Assign(const TFigure &source) override
    {
        TRechteck::Assign(source);
        // Only a TStamp source carries a mark; from any other figure the stamp keeps its own Mark
        // and MarkPercent.
        if (const auto *stamp = dynamic_cast<const TStamp *>(&source)) {
            Mark = stamp->Mark;
            MarkPercent = stamp->MarkPercent;
        }
    }

protected:
    void DrawShape(TScaleCanvas &canvas, const DrawContext &context) override
    {
        const TDevicePolygon box = GetDevicePolygon(canvas);
        // The box is drawn first so the mark lies over its fill.
        DrawBox(canvas, box, context);
        TCanvas *device = canvas.Canvas();
        // Outline drawing, a canvas without a device and a zero share draw the plain box only.
        if (context.Outline || !device || MarkPercent == 0)
            return;
        // The mark: from the left edge (corners 0 and 3) towards the right
        // one (corners 1 and 2).
        const double share = MarkPercent / 100.0;
        // Moves the given share from one corner towards the other. The 60 mm stamp is 240 px wide
        // at 4 px per mm, so 25 % gives 60 px: the mark covers x 10..25 mm of the label.
        const auto along = [share](QPoint from, QPoint to) { return from + (to - from) * share; };
        const std::array<QPoint, 4> mark
            = { box.Points[0], along(box.Points[0], box.Points[1]), along(box.Points[3], box.Points[2]),
                  box.Points[3] };
        TBrush brush(Mark);
        device->setBrush(brush);
        // No pen, so the mark has no edge line over the box.
        device->Pen().setStyle(TPenStyle::Clear);
        device->Polygon(mark);
    }
};

void RegisterStampKind()
{
    // The static local runs the registration once, however many tests call SetUp.
    static const bool registered = [] {
        RegisterFigureClass(kStampTag, [](FigureHost *host) { return std::make_unique<TStamp>(host); }, kStampKind);
        // The tool's factory takes pen and fill from the window defaults and its size from the
        // dragged device rectangle.
        RegisterFigureTool(kStampTool, [](const FigureCreation &request) {
            auto stamp = std::make_unique<TStamp>(request.host);
            stamp->SetPenColor(request.defaults.penColor);
            stamp->SetPenWidth(request.defaults.penWidthMM);
            stamp->SetFillColor(request.defaults.fillColor);
            const QRect &r = request.box;
            stamp->SetFromDeviceRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
            return stamp;
        });
        return true;
    }();
    (void)registered;
}

// BGR, like Mark's default.
constexpr TColor Green = 0x00FF00;
constexpr TColor Blue = 0xFF0000;

class MinimalFigureKind : public PrintFixture
{
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        RegisterStampKind();
        // The 2 x 5 grid sheet, so the print test has ten labels to check.
        document.Stock() = GridStock(2, 5, 90, 50, 10, 15, 10, 5);
        design = document.AddDesign();
        auto stamp = std::make_unique<TStamp>(design);
        stamp->SetWidth(60);
        stamp->SetHeight(30);
        stamp->SetLeft(10);
        stamp->SetTop(10);
        stamp->SetPenWidth(0);
        // The stamp covers x 10..70 and y 10..40 mm, so y 25 is its middle line.
        stamp->SetFillColor(Green);
        stamp->Mark = Blue;
        stamp->MarkPercent = 25;
        design->AddFigure(std::move(stamp), false);
    }

    static TStamp *StampOf(const TEinzelEtikett &design)
    {
        // Null unless the design holds exactly one figure and that figure is a TStamp.
        return design.FigureCount() == 1 ? dynamic_cast<TStamp *>(design.FigureAt(0)) : nullptr;
    }

    // Serializes the figure into memory exactly as a design file would, so two records can be
    // compared byte for byte.
    static QByteArray RecordOf(const TFigure &figure)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        TypedValueWriter writer(buffer);
        figure.SaveToFiler(writer);
        return bytes;
    }

    // The stamp drawn at 4 pixels per mm for |target|: mark at 15 mm, fill
    // at 50 mm, nothing at 80 mm (on the stamp's middle line).
    static void ExpectDrawn(TEinzelEtikett &design, DrawTarget target)
    {
        const QImage image = DrawDesignPicture(design, target, 90, 50, 4);
        const int t = int(target);
        EXPECT_EQ(QColor(image.pixel(15 * 4, 25 * 4)), QColor(Qt::blue)) << t;
        EXPECT_EQ(QColor(image.pixel(50 * 4, 25 * 4)), QColor(Qt::green)) << t;
        EXPECT_EQ(QColor(image.pixel(80 * 4, 25 * 4)), QColor(Qt::white)) << t;
    }

    LabelDocument document;
    TEinzelEtikett *design = nullptr;
};

TEST_F(MinimalFigureKind, SavesLoadsAndDrawsForEveryTarget)
{
    const QString file = path(QStringLiteral("stamp.rdk"));
    TEtikettFiler().SaveDocument(document, file);
    TEtikettFiler filer;
    const std::unique_ptr<LabelDocument> loaded = filer.LoadDocument(file);
    ASSERT_EQ(loaded->DesignCount(), 1);
    TStamp *stamp = StampOf(loaded->Design(0));
    ASSERT_NE(stamp, nullptr) << "read back as its own class";
    EXPECT_EQ(stamp->Mark, Blue);
    EXPECT_EQ(stamp->MarkPercent, 25);
    // Saving the loaded stamp gives the same bytes as the original, so no field is lost or changed
    // on the round trip.
    EXPECT_EQ(RecordOf(*stamp), RecordOf(*StampOf(*design))) << "the same record bytes";

    for (const DrawTarget target : { DrawTarget::Screen, DrawTarget::Export, DrawTarget::Printer, DrawTarget::Plain })
        ExpectDrawn(loaded->Design(0), target);
}

TEST_F(MinimalFigureKind, DamagedRecordsThrowStreamError)
{
    const QByteArray record = RecordOf(*StampOf(*design));
    // The record begins with the stamp's tag.
    ASSERT_EQ(quint8(record.at(0)), kStampTag);
    // Records cut at 1, 8, 15, ... bytes must each throw StreamError instead of yielding a partial
    // figure.
    for (qsizetype length = 1; length < record.size(); length += 7) {
        QByteArray cut = record.left(length);
        QBuffer buffer(&cut);
        buffer.open(QIODevice::ReadOnly);
        TypedValueReader reader(buffer);
        EXPECT_THROW(ReadFigure(reader, design), StreamError) << length;
    }
}

TEST_F(MinimalFigureKind, CopiesUndoesAndMakesItsToolsFigures)
{
    design->SelectAll();
    // The copy must be a TStamp with the same mark; one Undo removes it again.
    ASSERT_TRUE(design->DuplicateSelection());
    ASSERT_EQ(design->FigureCount(), 2);
    const auto *copy = dynamic_cast<const TStamp *>(design->FigureAt(1));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Mark, Blue);
    EXPECT_EQ(copy->MarkPercent, 25);
    design->Undo();
    ASSERT_EQ(design->FigureCount(), 1);

    TStamp &stamp = *StampOf(*design);
    design->SelectAll();
    // Snapshot taken before Mark and MarkPercent are changed directly; the move is a second undo
    // step. Two Undos restore mark, share and left edge 10.
    design->PushUndoProperty(QStringLiteral("IDS_UNDOFILL"));
    stamp.Mark = Green;
    stamp.MarkPercent = 90;
    ASSERT_TRUE(design->MoveSelection(5, 0));
    design->Undo();
    design->Undo();
    EXPECT_EQ(stamp.Mark, Blue);
    EXPECT_EQ(stamp.MarkPercent, 25);
    EXPECT_DOUBLE_EQ(stamp.GetLeft(), 10);

    // The tool number alone must give a factory that makes a TStamp.
    const FigureCreator *tool = FigureToolCreator(kStampTool);
    ASSERT_NE(tool, nullptr);
    FigureCreation request;
    request.host = design;
    request.defaults.fillColor = Green;
    const std::unique_ptr<TFigure> made = (*tool)(request);
    EXPECT_NE(dynamic_cast<TStamp *>(made.get()), nullptr);
}

TEST_F(MinimalFigureKind, PrintsOnEveryLabelOfTheSheet)
{
    FixedPrintChoices choices;
    LabelPrintChoice labels;
    labels.designs = { 0 };
    // Ten labels fill every position of the sheet.
    labels.designCount = 10;
    choices.labels = labels;
    ASSERT_EQ(PrintToPdf(document, choices, QStringLiteral("stamps.pdf")), PrintOutcome::Printed);
    constexpr int dpi = 50;
    const QImage page = Page(QStringLiteral("stamps.pdf"), dpi);
    ASSERT_FALSE(page.isNull());
    const auto pixel = [&](QPointF mm) { return QColor(page.pixel(qRound(mm.x() / 25.4 * dpi), qRound(mm.y() / 25.4 * dpi))); };
    for (int position = 1; position <= 10; ++position) {
        const QPointF origin = document.Stock().LabelOrigin(position);
        const QColor mark = pixel(origin + QPointF(15, 25));
        const QColor fill = pixel(origin + QPointF(50, 25));
        // Thresholds rather than exact colours allow for colour shifts in the rendered PDF.
        EXPECT_TRUE(mark.blue() > 200 && mark.red() < 60 && mark.green() < 60) << "label " << position << " mark";
        EXPECT_TRUE(fill.green() > 200 && fill.red() < 60 && fill.blue() < 60) << "label " << position << " fill";
        // 80 mm lies beyond the stamp's right edge at 70 mm, so the label stays white there.
        EXPECT_EQ(pixel(origin + QPointF(80, 25)), QColor(Qt::white)) << "label " << position;
    }
}

} // namespace
