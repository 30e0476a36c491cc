/*
 * Builds a CD label document from the built-in stock catalogue. It carries two texts laid along
 * the ring and a framed rich-text track box under the hole. The test saves the document as a
 * design file through TEtikettFiler and loads it back. It then checks the figure count, the figure
 * kinds, and that the track box's RTF comes back unchanged. Text figure kinds are registered
 * before the filer is used.
 */
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "document/LabelDocument.h"
#include "document/StockCatalogue.h"
#include "io/EtikettFiler.h"
#include "text/RTFText.h"
#include "text/RTFWriter.h"
#include "text/TextFigureKinds.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Style defaults to none and colour to 0.
TRTFFormat Format(const char *name, int size, TFontStyles style = {}, TColor color = 0)
{
    TRTFFormat f;
    f.FontName = QLatin1String(name);
    f.Size = size;
    f.Style = style;
    f.Color = color;
    return f;
}

// A CD label: the title around the top of the ring, the artist along the
// bottom, a framed track list under the hole.
std::unique_ptr<LabelDocument> CDLabel()
{
    const QList<CatalogueRow> &rows = StockCatalogue::builtIn().rows();
    const auto row = std::find_if(rows.begin(), rows.end(), [](const CatalogueRow &r) {
        return r.stockId == QLatin1String("CDRING3");
    });
    auto document = std::make_unique<LabelDocument>(TEtikett::FromCatalogue(*row));
    // Takes the document's first design when it has one; otherwise it adds a design and uses that.
    TEinzelEtikett &design = document->DesignCount() > 0 ? document->Design(0) : *document->AddDesign();
    // Ring 1 of the stock: centre (62, 67) mm, 113 mm across, a 37 mm hole.
    const double cx = 62, cy = 67;

    // Every figure gets its centre and size first, then GeometryChanged, and only after that its
    // RTF.
    auto title = std::make_unique<TRotateRTFText>(&design);
    title->SetCenterX(cx);
    title->SetCenterY(cy);
    title->SetWidth(112);
    title->SetHeight(112);
    title->GeometryChanged();
    title->SetRTF(RTFWriter::Write({ { QStringLiteral("Greatest Hits \u2014 Summer Tour"),
        Format("Arial", 20, TFontStyle::Bold, makeColor(180, 0, 0)), false } }));
    design.AddFigure(std::move(title), false);

    auto artist = std::make_unique<TRotateRTFText>(&design);
    artist->SetCenterX(cx);
    artist->SetCenterY(cy);
    artist->SetWidth(112);
    artist->SetHeight(112);
    // Placement 1 puts this text along the bottom of the ring; the title keeps the default.
    artist->Placement = 1;
    artist->Kerning = 1.2;
    artist->GeometryChanged();
    artist->SetRTF(RTFWriter::Write({ { QStringLiteral("The Stra\u00DFe Band \u2022 Live in Berlin"),
        Format("Times New Roman", 14, TFontStyle::Italic, makeColor(0, 0, 150)), false } }));
    design.AddFigure(std::move(artist), false);

    auto tracks = std::make_unique<TRTFText>(&design);
    tracks->SetCenterX(cx);
    // The box is centred 28 mm below the ring centre and measures 56 by 20 mm.
    tracks->SetCenterY(cy + 28);
    tracks->SetWidth(56);
    tracks->SetHeight(20);
    tracks->HAlign = 0;
    tracks->VAlign = 1;
    tracks->PenStyle = PenStyle::Solid;
    tracks->PenColor = makeColor(0, 90, 0);
    tracks->FrameShape = RTFFrameShape::Rounded;
    tracks->CornerSize = 3;
    tracks->TextMarginLeft = tracks->TextMarginRight = 2;
    tracks->TextMarginTop = tracks->TextMarginBottom = 1;
    tracks->GeometryChanged();
    std::vector<TRTFRun> runs;
    const char *names[] = { "Intro", "Summer Nights", "\u041C\u043E\u0441\u043A\u0432\u0430 Calling", "Encore" };
    for (int i = 0; i < 4; ++i) {
        // Before every track except the first, an empty run with its third field set is added,
        // which separates the tracks.
        if (i > 0)
            runs.push_back({ QString(), Format("Arial", 9), true });
        runs.push_back({ QStringLiteral("%1  ").arg(i + 1), Format("Arial", 9, TFontStyle::Bold), false });
        // Track i gets the time (3 + i):(10 + 7i); the fourth track (i = 3) reads 6:31.
        runs.push_back({ QString::fromUtf8(names[i]) + QStringLiteral(" \u2014 %1:%2").arg(3 + i).arg(10 + 7 * i),
            Format("Arial", 9), false });
    }
    tracks->SetRTF(RTFWriter::Write(runs));
    design.AddFigure(std::move(tracks), false);
    return document;
}

} // namespace

// The label as a design file, for looking at it in the program (kept when
// RONDISC_PICTURE_DIR is set), and read back with its three rich texts.
TEST(RTFLabel, CDLabelRoundTripsThroughADesignFile)
{
    RegisterTextFigureKinds();
    const QTemporaryDir dir;
    const QString pictures = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    // The file goes into a temporary folder, or into RONDISC_PICTURE_DIR when that is set, so that
    // it is kept.
    const QString file = pictures.isEmpty() ? dir.path() + QStringLiteral("/cd.rdk")
                                            : QDir(pictures).filePath(QStringLiteral("rtf-cd-label.rdk"));
    const std::unique_ptr<LabelDocument> document = CDLabel();
    TEtikettFiler filer;
    filer.SaveDocument(*document, file);
    const std::unique_ptr<LabelDocument> read = filer.LoadDocument(file);
    ASSERT_TRUE(read);
    // The last design is the one CDLabel filled in when it had to add a design.
    const TEinzelEtikett &design = read->Design(read->DesignCount() - 1);
    ASSERT_EQ(design.FigureCount(), 3);
    EXPECT_EQ(design.FigureAt(0)->Kind(), fkRotateRTFText);
    EXPECT_EQ(design.FigureAt(2)->Kind(), fkRTFText);
    // Only the track box's RTF is compared with the original; the ring texts are checked by kind
    // only.
    EXPECT_EQ(dynamic_cast<const TRTFText &>(*design.FigureAt(2)).RTF(),
        dynamic_cast<const TRTFText &>(*document->Design(document->DesignCount() - 1).FigureAt(2)).RTF());
}
