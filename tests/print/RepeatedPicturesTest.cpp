// Print jobs that repeat gradients and pictures on every label: smooth
// gradients print as the page's own shadings and look like the design's
// export; whatever is rendered as a picture is stored once in the PDF, without
// JPEG on smooth colours, and with no more pixels than its size on paper needs.
#include "PrintFixture.h"

#include "core/canvas/ScaleCanvas.h"
#include "core/fill/FillData.h"
#include "core/canvas/PYRgnList.h"
#include "core/fill/RowByRowPrinting.h"
#include "document/StockCatalogue.h"
#include "imaging/Bild32.h"
#include "platform/Canvas.h"

#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

constexpr double MMPerInch = 25.4;

// One line of `pdfimages -list`: a picture drawn on a page.
struct PdfPicture
{
    int page = 0;
    int width = 0;
    int height = 0;
    QString encoding; // "image" (lossless) or "jpeg"
    int object = 0; // the same for every drawing of one stored picture
};

std::vector<PdfPicture> PdfPictures(const QString &pdf)
{
    QProcess list;
    list.start(QStringLiteral("pdfimages"), { QStringLiteral("-list"), pdf });
    if (!list.waitForFinished(60000) || list.exitCode() != 0)
        return {};
    std::vector<PdfPicture> pictures;
    const QList<QByteArray> lines = list.readAllStandardOutput().split('\n');
    // page num type width height color comp bpc enc interp object ID ...
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].simplified().split(' ');
        if (f.size() < 12)
            continue;
        pictures.push_back({ f[0].toInt(), f[3].toInt(), f[4].toInt(), QString::fromLatin1(f[8]), f[10].toInt() });
    }
    return pictures;
}

// The stored pictures: object number to the first drawing of it.
std::map<int, PdfPicture> StoredPictures(const std::vector<PdfPicture> &pictures)
{
    std::map<int, PdfPicture> stored;
    for (const PdfPicture &picture : pictures)
        stored.emplace(picture.object, picture);
    return stored;
}

void SetGradient(TFillData &fill, TGradienttyp typ, float winkel, float abstandX = 0, float abstandY = 0)
{
    fill.SetKind(fkGradient);
    fill.SetGradientTyp(typ);
    fill.SetWinkel(winkel);
    fill.SetAbstandX(abstandX);
    fill.SetAbstandY(abstandY);
    fill.Palette().ClearEntries();
    fill.Palette().AddEntry(0, 0x7F3F00);
    fill.Palette().AddEntry(35, 0x20C0FF);
    fill.Palette().AddEntry(100, 0xFFF0E0);
}

TRechteck &AddBox(TEinzelEtikett &design, double x, double y, double w, double h)
{
    auto box = BlackBox(design, x, y, w, h);
    TRechteck &placed = *box;
    design.AddFigure(std::move(box), false);
    return placed;
}

// A made-up photograph: colour fields with grain, as a JPEG file.
QString PhotoFile(const QString &file, QSize size)
{
    QImage photo(size, QImage::Format_RGB32);
    QRandomGenerator grain(11);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int n = int(grain.bounded(20));
            photo.setPixel(x, y, qRgb((x * 3 + n) % 256, (y * 2 + n) % 256, (x + y + n) % 256));
        }
    photo.save(file, "JPEG", 92);
    return file;
}

// The design as the export draws it: on white, at |dpi|.
QImage Export(TEinzelEtikett &design, QSizeF areaMM, int dpi)
{
    QImage image(int(std::lround(areaMM.width() / MMPerInch * dpi)),
        int(std::lround(areaMM.height() / MMPerInch * dpi)), QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    TScaleCanvas scale(&canvas);
    scale.SetPixelsPerMMX(float(dpi / MMPerInch));
    scale.SetPixelsPerMMY(float(dpi / MMPerInch));
    design.RenderAll(scale);
    canvas.end();
    return image;
}

// |area| (pixels at |dpi|) of page |page| of |pdf|.
QImage PdfPageArea(const QString &pdf, int dpi, const QRect &area, int page)
{
    const QString prefix = pdf + QStringLiteral("-area");
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-png"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-x"),
            QString::number(area.x()), QStringLiteral("-y"), QString::number(area.y()), QStringLiteral("-W"),
            QString::number(area.width()), QStringLiteral("-H"), QString::number(area.height()),
            QStringLiteral("-singlefile"), pdf, prefix });
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Saves a picture for a person to look at when RONDISC_PICTURE_DIR is set.
void Keep(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    if (!dir.isEmpty())
        image.save(dir + u'/' + name + QStringLiteral(".png"));
}

class RepeatedPictures : public PrintFixture
{
protected:
    // |sheets| sheets of |document|'s first design.
    void PrintSheets(LabelDocument &document, int sheets, const QString &pdf)
    {
        FixedPrintChoices choices;
        choices.labels = LabelPrintChoice {};
        choices.labels->designs = { 0 };
        choices.labels->byDesignCount = false;
        choices.labels->pageCount = sheets;
        ASSERT_EQ(PrintToPdf(document, choices, pdf), PrintOutcome::Printed);
    }
};

struct GradientCase
{
    const char *name;
    TGradienttyp typ;
    float winkel;
    float abstandX = 0;
    float abstandY = 0;
};

} // namespace

// A business card of 85 x 54 mm, two on a sheet, its box filled with a
// gradient: the first and the hundredth sheet print alike, and both look like
// the design's 300 dpi export.
TEST_F(RepeatedPictures, GradientCardsPrintLikeTheirExport)
{
    const GradientCase cases[] = {
        { "linear", gtLinear, 0 },
        { "linear-30", gtLinear, 30 },
        { "linear-90", gtLinear, 90 },
        { "linear-225", gtLinear, 225 },
        { "mirrored-0", gtLinearDoppelt, 0 },
        { "mirrored-45", gtLinearDoppelt, 45 },
        { "radial", gtRadial, 0 },
        { "radial-off-centre", gtRadial, 0, 0.25f, -0.2f },
        { "rectangular", gtRect, 0 },
        { "rectangular-30-off-centre", gtRect, 30, -0.15f, 0.1f },
        { "conical", gtKegel, 0 },
        { "conical-60", gtKegel, 60, 0.1f, 0 },
    };
    constexpr int Dpi = 300;
    const QSizeF card(85, 54);
    // The first card's box on the page, two pixels in from every edge.
    const auto px = [](double mm) { return int(std::lround(mm / MMPerInch * Dpi)); };
    const QRect box(px(3) + 2, px(3) + 2, px(79) - 4, px(48) - 4);
    const QRect onPage = QRect(px(15), px(15), px(85), px(54));
    for (const GradientCase &c : cases) {
        SCOPED_TRACE(c.name);
        LabelDocument document(GridStock(2, 1, float(card.width()), float(card.height()), 15, 15, 10, 0));
        TEinzelEtikett &design = *document.AddDesign();
        SetGradient(AddBox(design, 3, 3, 79, 48).Fill(), c.typ, c.winkel, c.abstandX, c.abstandY);
        const QString pdf = QStringLiteral("%1.pdf").arg(QLatin1String(c.name));
        PrintSheets(document, 100, pdf);

        const QImage first = PdfPageArea(path(pdf), Dpi, onPage, 1);
        const QImage last = PdfPageArea(path(pdf), Dpi, onPage, 100);
        ASSERT_FALSE(first.isNull()) << "pdftoppm failed";
        EXPECT_EQ(first, last) << "the hundredth sheet prints as the first";
        const QImage exported = Export(design, card, Dpi);
        Keep(first, QStringLiteral("card-%1-printed").arg(QLatin1String(c.name)));
        Keep(exported, QStringLiteral("card-%1-export").arg(QLatin1String(c.name)));

        qint64 total = 0;
        int far = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb a = first.pixel(x, y);
                const QRgb b = exported.pixel(x, y);
                const int d = std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)) });
                total += d;
                far += d > 16;
            }
        const double pixels = double(box.width()) * box.height();
        // The export paints from the screen's gradient cache, in coarser bands
        // (two pixels wide on a 256-pixel square for the radial kinds) than
        // the printed shading: a few levels apart on average, no more.
        EXPECT_LT(total / pixels, 5.0) << "mean colour difference to the export";
        EXPECT_LT(far / pixels, 0.01) << "pixels far from the export";

        // Smooth kinds print as shadings, the conical one as a picture stored once.
        const std::vector<PdfPicture> pictures = PdfPictures(path(pdf));
        if (c.typ == gtKegel) {
            EXPECT_EQ(pictures.size(), 200u);
            const auto stored = StoredPictures(pictures);
            ASSERT_EQ(stored.size(), 1u);
            EXPECT_EQ(stored.begin()->second.encoding, QStringLiteral("image")) << "not JPEG";
            EXPECT_LE(stored.begin()->second.width, px(79) + 1) << "no more pixels than 300 dpi need";
        } else {
            EXPECT_TRUE(pictures.empty());
        }
    }
}

// Everything a label renders as a picture (a conical gradient, a stretched and
// a tiled bitmap fill, a photograph) is stored once for a 100-sheet job, and
// fills are stored without loss; the same with row-by-row gradients.
TEST_F(RepeatedPictures, HundredSheetJobStoresEachPictureOnce)
{
    QImage pattern(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixel(x, y, qRgb(x * 5, y * 7, (x ^ y) * 4));
    const QString photo = PhotoFile(path(QStringLiteral("photo.jpg")), QSize(900, 600));

    for (const bool rowByRow : { false, true }) {
        SCOPED_TRACE(rowByRow ? "row by row" : "stretched");
        LabelDocument document(GridStock(2, 5, 85, 54, 15, 13.5f, 10, 0));
        TEinzelEtikett &design = *document.AddDesign();
        SetGradient(AddBox(design, 3, 3, 38, 22).Fill(), gtKegel, 20);
        TFillData &stretched = AddBox(design, 44, 3, 38, 22).Fill();
        stretched.SetBitmap(pattern);
        stretched.SetKind(fkBitmap);
        TFillData &tiled = AddBox(design, 3, 28, 38, 22).Fill();
        tiled.SetBitmap(pattern);
        tiled.SetBitmapMode(1);
        tiled.SetKind(fkBitmap);
        auto picture = std::make_unique<TBild32>(&design);
        picture->SetLeft(44);
        picture->SetTop(28);
        picture->SetWidth(30);
        picture->SetHeight(20);
        ASSERT_TRUE(picture->LoadFromFile(photo));
        design.AddFigure(std::move(picture), false);

        SetUseBMPScanlines(rowByRow);
        const QString pdf = rowByRow ? QStringLiteral("rows.pdf") : QStringLiteral("stretched.pdf");
        PrintSheets(document, 100, pdf);
        SetUseBMPScanlines(false);

        const std::vector<PdfPicture> pictures = PdfPictures(path(pdf));
        ASSERT_FALSE(pictures.empty()) << "pdfimages failed";
        std::set<int> pages;
        for (const PdfPicture &p : pictures)
            pages.insert(p.page);
        EXPECT_EQ(pages.size(), 100u) << "every sheet shows the pictures";
        const auto stored = StoredPictures(pictures);
        EXPECT_EQ(stored.size(), 4u) << "gradient, stretched bitmap, tile block, photograph";
        for (const auto &[object, p] : stored) {
            // 30 mm of photograph need 355 pixels at 300 dpi; it has 900.
            if (p.width == 355 || p.width == 356)
                continue;
            EXPECT_EQ(p.encoding, QStringLiteral("image")) << p.width << " x " << p.height << " fill, not JPEG";
        }
    }
}

// A photograph on each of the ten labels of 50 sheets is stored once, reduced
// to what its size on paper needs, and never enlarged.
TEST_F(RepeatedPictures, PhotographOnEveryLabelStoredOnceAtPaperResolution)
{
    struct Case
    {
        const char *name;
        QSize pixels;
        QSizeF mm;
        QSize stored;
    };
    const Case cases[] = {
        // 40 x 30 mm at 300 dpi: 473 x 355 pixels.
        { "large", { 2400, 1800 }, { 40, 30 }, { 473, 355 } },
        { "small", { 200, 150 }, { 40, 30 }, { 200, 150 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LabelDocument document(GridStock(2, 5, 85, 54, 15, 13.5f, 10, 0));
        TEinzelEtikett &design = *document.AddDesign();
        auto picture = std::make_unique<TBild32>(&design);
        picture->SetLeft(5);
        picture->SetTop(5);
        picture->SetWidth(c.mm.width());
        picture->SetHeight(c.mm.height());
        ASSERT_TRUE(picture->LoadFromFile(PhotoFile(path(QStringLiteral("%1.jpg").arg(QLatin1String(c.name))), c.pixels)));
        design.AddFigure(std::move(picture), false);
        const QString pdf = QStringLiteral("%1.pdf").arg(QLatin1String(c.name));
        PrintSheets(document, 50, pdf);

        const std::vector<PdfPicture> pictures = PdfPictures(path(pdf));
        EXPECT_EQ(pictures.size(), 500u);
        const auto stored = StoredPictures(pictures);
        ASSERT_EQ(stored.size(), 1u);
        const PdfPicture &p = stored.begin()->second;
        EXPECT_NEAR(p.width, c.stored.width(), 1);
        EXPECT_NEAR(p.height, c.stored.height(), 1);
    }
}

// A CD sheet printed piece by piece, each piece clipped to its round outline:
// every sheet prints alike, inside the outline and not beyond it, and a page
// takes kilobytes (clipped by a rectangle per row of a 117 mm disc at
// 1200 dpi it took half a megabyte).
TEST_F(RepeatedPictures, CdSheetsClipEveryPieceAlikeByItsOutline)
{
    const QList<CatalogueRow> &rows = StockCatalogue::builtIn().rows();
    const auto row = std::find_if(
        rows.begin(), rows.end(), [](const CatalogueRow &r) { return r.stockId == QLatin1String("CDRING3"); });
    ASSERT_NE(row, rows.end());
    LabelDocument document(TEtikett::FromCatalogue(*row));
    const TPYRgnList &outlines = document.Stock().Outlines();
    const TPYRgn *disc = nullptr;
    for (int i = 0; i < outlines.Count() && !disc; ++i)
        if (outlines.Items(i).IsClip() && outlines.Items(i).Kind == TPYRgn::EllipseKind)
            disc = &outlines.Items(i);
    ASSERT_NE(disc, nullptr) << "the CD sheet clips its pieces";
    // A gradient box over the whole disc and beyond: it prints in the disc
    // that holds its centre, clipped to it.
    const QRectF piece = QRectF(QPointF(disc->Left, disc->Top), QPointF(disc->Right, disc->Bottom)).normalized()
                             .adjusted(-disc->Inflate, -disc->Inflate, disc->Inflate, disc->Inflate);
    TEinzelEtikett &design = document.DesignCount() > 0 ? document.Design(0) : *document.AddDesign();
    SetGradient(AddBox(design, piece.left() - 8, piece.top() - 8, piece.width() + 16, piece.height() + 16).Fill(),
        gtLinear, 90);

    FixedPrintChoices choices;
    choices.singleLabel = SingleLabelPrintChoice {};
    choices.singleLabel->copies = 3;
    ASSERT_EQ(PrintToPdf(document, choices, QStringLiteral("cd.pdf"), true), PrintOutcome::Printed);
    EXPECT_LT(QFileInfo(path(QStringLiteral("cd.pdf"))).size(), 3 * 60000) << "bytes for three sheets";

    constexpr int Dpi = 150;
    const QImage first = Page(QStringLiteral("cd.pdf"), Dpi, 1);
    const QImage last = Page(QStringLiteral("cd.pdf"), Dpi, 3);
    ASSERT_FALSE(first.isNull()) << "pdftoppm failed";
    EXPECT_EQ(first, last) << "the third sheet prints as the first";
    Keep(first, QStringLiteral("cd-sheet-printed"));

    // One millimetre inside the disc's edge and one outside, at its middle
    // row and column; the sheet's margins place the label.
    const QPointF origin = document.Stock().LabelOrigin(1);
    const auto pixel = [&](double x, double y) {
        return first.pixel(int((origin.x() + x) / MMPerInch * Dpi), int((origin.y() + y) / MMPerInch * Dpi));
    };
    const QPointF c = piece.center();
    const struct
    {
        QPointF mm;
        bool inked;
    } probes[] = {
        { c, true },
        { { piece.left() + 1, c.y() }, true },
        { { piece.right() - 1, c.y() }, true },
        { { c.x(), piece.top() + 1 }, true },
        { { c.x(), piece.bottom() - 1 }, true },
        { { piece.left() - 1, c.y() }, false },
        { { piece.right() + 1, c.y() }, false },
        { { c.x(), piece.top() - 1 }, false },
        { { c.x(), piece.bottom() + 1 }, false },
        // The box's corner lies outside the disc.
        { { piece.left() + 4, piece.top() + 4 }, false },
    };
    for (const auto &probe : probes)
        EXPECT_EQ(pixel(probe.mm.x(), probe.mm.y()) != qRgb(255, 255, 255), probe.inked)
            << probe.mm.x() << ", " << probe.mm.y() << " mm";
}
