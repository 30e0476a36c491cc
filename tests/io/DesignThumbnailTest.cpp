// Previews of design files for the open dialog and the file managers: drawn
// by the design-file reader in its forgiving mode, first design only, field
// texts left out, figures clipped to their label, cached by file time.
#include "io/DesignThumbnail.h"

#include "DesignFileFixture.h"
#include "core/stream/TypedValueWriter.h"
#include "imaging/ThumbManager.h"
#include "io/EtikettFiler.h"
#include "io/ThumbCacheFile.h"
#include "support/ImageProbe.h"
#include "support/TempDir.h"
#include "text/FieldText.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

#include <gtest/gtest.h>

using namespace DesignFileFixture;

namespace {

QByteArray Bytes(const LabelDocument &document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TEtikettFiler::WriteDocument(document, buffer);
    return bytes;
}

QImage Preview(const QByteArray &bytes, QSize box = QSize(200, 200))
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return DrawDesignPreview(buffer, box);
}

// A 117 mm disc label with a red box of 30 x 12 mm at (20, 10).
std::unique_ptr<LabelDocument> DiscWithBox(int labels = 1)
{
    TEtikett stock;
    stock.SetStockId(QStringLiteral("CDRING1"));
    stock.SetLabelWidth(117);
    stock.SetLabelHeight(117);
    stock.SetColumns(labels);
    auto document = std::make_unique<LabelDocument>(stock);
    document->AddDesign();
    document->Design(0).AddFigure(RedBox(&document->Design(0), 58.5, 30), false);
    return document;
}

bool IsRed(const QImage &image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// The same document in the compact encoding of older versions.
QByteArray CompactBytes(const LabelDocument &document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TypedValueWriter writer(buffer, TypedEncoding::Compact);
    buffer.write("voxa_0196");
    writer.WriteDouble(2.0);
    writer.WriteRaw(3);
    document.Stock().WriteTo(writer);
    writer.WriteLongint(1);
    writer.WriteRaw(1);
    writer.WriteString(QStringLiteral("Alt"));
    for (int i = 0; i < document.Design(0).FigureCount(); ++i)
        document.Design(0).FigureAt(i)->SaveToFiler(writer);
    writer.WriteRaw(0);
    return bytes;
}

TEST(DesignPreview, TheLongerLabelSideSpansTheBoxAndFiguresLieWhereTheyBelong)
{
    const auto document = DiscWithBox();
    const QImage preview = Preview(Bytes(*document));
    ASSERT_EQ(preview.size(), QSize(200, 200));
    // 199 pixels for 117 mm: the box's centre (58.5, 30) mm is at (99.5, 51).
    EXPECT_TRUE(IsRed(preview, 100, 51));
    EXPECT_FALSE(IsRed(preview, 100, 80));
    const QRect red = [&] {
        QRect bounds;
        for (int y = 0; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x)
                if (IsRed(preview, x, y))
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }();
    EXPECT_NEAR(red.width(), 30 * 199 / 117.0, 2);
    EXPECT_NEAR(red.height(), 12 * 199 / 117.0, 2);

    // A wide box: the width decides; a landscape business card is 85 x 54.
    TEtikett card;
    card.SetLabelWidth(85);
    card.SetLabelHeight(54);
    LabelDocument cards(card);
    cards.AddDesign();
    const QImage wide = Preview(Bytes(cards), QSize(170, 300));
    EXPECT_EQ(wide.width(), 170);
    EXPECT_NEAR(wide.height(), 169 * 54 / 85.0 + 1, 1);
}

TEST(DesignPreview, ACompactFilePreviewsLikeACurrentOne)
{
    const auto document = DiscWithBox();
    const QImage current = Preview(Bytes(*document));
    const QImage compact = Preview(CompactBytes(*document));
    ASSERT_FALSE(compact.isNull());
    EXPECT_EQ(compact, current);
}

TEST(DesignPreview, FiguresAreClippedToTheirLabelAndFieldTextsDrawNothing)
{
    // A stock whose label is a fixed circle of 117 mm about (64.5, 74) mm.
    TEtikett stock;
    stock.SetStockId(QStringLiteral("CDKOMBI"));
    stock.SetLabelWidth(130);
    stock.SetLabelHeight(150);
    LabelDocument document(stock);
    TEinzelEtikett &design = *document.AddDesign();
    auto big = RedBox(&design, 64.5, 74); // a square larger than the disc, centred on it
    big->SetWidth(125);
    big->SetHeight(145);
    design.AddFigure(std::move(big), false);
    design.AddFigure(RedBox(&design, 122, 143), false); // centred on no label: not clipped
    const QImage clipped = Preview(Bytes(document));
    ASSERT_FALSE(clipped.isNull());
    const double scale = 199.0 / 150;
    const auto at = [&](double x, double y) { return IsRed(clipped, int(x * scale), int(y * scale)); };
    EXPECT_TRUE(at(64.5, 74));
    EXPECT_TRUE(at(64.5, 74 - 55)); // inside the circle
    EXPECT_FALSE(at(64.5 - 55, 74 - 55)); // inside the square, outside the circle
    EXPECT_FALSE(at(125, 10));
    EXPECT_TRUE(at(122, 143));

    auto plain = DiscWithBox();
    const QImage without = Preview(Bytes(*plain));
    auto withField = DiscWithBox();
    TEinzelEtikett &fields = withField->Design(0);
    const QString id = fields.FieldList().Add(QStringLiteral("Titel"), QStringLiteral("WWWWWWWWWW"));
    auto field = std::make_unique<TFieldText>(&fields);
    field->SetFieldId(id);
    field->SetCenterX(58.5);
    field->SetCenterY(80);
    field->SetWidth(80);
    field->SetHeight(20);
    fields.AddFigure(std::move(field), false);
    EXPECT_EQ(Preview(Bytes(*withField)), without);
}

TEST(DesignPreview, OnlyTheFirstDesignIsDrawnAndDamageKeepsWhatWasRead)
{
    auto document = DiscWithBox(2);
    TEinzelEtikett *second = document->AddDesign();
    ASSERT_TRUE(second);
    second->AddFigure(RedBox(second, 58.5, 90), false);
    const QByteArray bytes = Bytes(*document);
    const QImage preview = Preview(bytes);
    EXPECT_TRUE(IsRed(preview, 100, 51));
    EXPECT_FALSE(IsRed(preview, 100, 153)); // the second design's box

    // The second design cut off: the first still previews in full.
    const auto single = DiscWithBox(2);
    const QByteArray first = Bytes(*single);
    EXPECT_EQ(Preview(bytes.left(first.size() + 3)), Preview(first));

    // Garbage after the first figure: that figure is drawn, nothing more.
    auto two = DiscWithBox();
    two->Design(0).AddFigure(RedBox(&two->Design(0), 58.5, 90), false);
    QByteArray damaged = Bytes(*two);
    const qsizetype secondRecord = first.size() - 1; // where the end byte was
    damaged.truncate(secondRecord + 20);
    damaged += QByteArray(40, '\xEE');
    const QImage partial = Preview(damaged);
    ASSERT_FALSE(partial.isNull());
    EXPECT_TRUE(IsRed(partial, 100, 51));
    EXPECT_FALSE(IsRed(partial, 100, 153));
}

TEST(DesignPreview, FilesWithoutMagicStockOrDesignHaveNone)
{
    const auto document = DiscWithBox();
    const QByteArray bytes = Bytes(*document);
    const LabelDocument noDesign(document->Stock());
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        { "empty", QByteArray() },
        { "foreign magic", QByteArray("PK\x03\x04 not a design") + bytes.mid(9) },
        { "magic only", bytes.left(9) },
        { "stock cut short", bytes.left(40) },
        { "no design", Bytes(noDesign) },
    };
    for (const auto &c : cases)
        EXPECT_TRUE(Preview(c.bytes).isNull()) << c.what;
    EXPECT_TRUE(Preview(bytes, QSize(1, 1)).isNull());
    EXPECT_TRUE(Preview(bytes, QSize(100000, 100000)).isNull());
}

class DesignThumbnailCache : public TempDirTest
{
protected:
    TThumbManager m_cache { std::make_unique<CompoundThumbStore>(path(QStringLiteral("KVTHUMB.DAT"))) };
};

TEST_F(DesignThumbnailCache, ThePreviewIsCachedUntilTheFileChanges)
{
    const QString file = path(QStringLiteral("disc.rdk"));
    ASSERT_TRUE(WriteAll(file, Bytes(*DiscWithBox())));
    QImage bitmap(180, 120, QImage::Format_RGB32);
    ASSERT_TRUE(DesignThumbnail(bitmap, file, m_cache));
    // The square label fitted into 180 x 120 and centred: its round outline
    // lies within a pixel of the 120 x 120 square at x = 30.
    const QRect inked = ImageProbe::inkedBounds(bitmap);
    EXPECT_NEAR(inked.left(), 30, 1);
    EXPECT_NEAR(inked.right(), 149, 1);
    EXPECT_LE(std::abs((inked.left() + inked.right()) - 179), 1);
    EXPECT_TRUE(IsRed(bitmap, 90, 31));
    QImage stored;
    ASSERT_TRUE(m_cache.ReadThumb(file, stored, QFileInfo(file).lastModified()));
    EXPECT_EQ(stored.size(), QSize(120, 120));

    // The file changes (another box place) and gets a new time: drawn again.
    auto moved = DiscWithBox();
    moved->Design(0).FigureAt(0)->SetCenterY(90);
    ASSERT_TRUE(WriteAll(file, Bytes(*moved)));
    QFile touched(file);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(QFileInfo(file).lastModified().addSecs(5), QFileDevice::FileModificationTime));
    touched.close();
    ASSERT_TRUE(DesignThumbnail(bitmap, file, m_cache));
    EXPECT_FALSE(IsRed(bitmap, 90, 31));
    EXPECT_TRUE(IsRed(bitmap, 90, 92));

    ASSERT_TRUE(WriteAll(file, QByteArray("not a design file")));
    EXPECT_FALSE(DesignThumbnail(bitmap, path(QStringLiteral("missing.rdk")), m_cache));
    EXPECT_EQ(ImageProbe::inkedCount(bitmap), 0); // left white
}

} // namespace
