/*
 * Compares the player's upright renderings with reference renderings from other software: standard
 * metafiles against libwmf output kept as SVG, and enhanced ones against LibreOffice output kept
 * as PNG. Drawing cuts both images to their ink and scales them to one size. ShareNear then
 * checks, in each direction, that over 90 per cent of one image's ink lies within 3 pixels of the
 * other's. With RONDISC_PICTURE_DIR set, the cut images are also saved for looking at.
 */
#include "imaging/NZMetaFile.h"

#include "platform/Canvas.h"
#include "support/ImageProbe.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace {

// Ink of |image| grown by |radius| pixels in every direction.
std::vector<bool> Grown(const QImage &image, int radius)
{
    // Each inked pixel marks the (2r + 1)-square around it, clipped to the image; radius 3 gives a
    // 7 x 7 square.
    const int w = image.width();
    const int h = image.height();
    std::vector<bool> out(std::size_t(w) * h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ImageProbe::isInked(image, x, y))
                for (int dy = -radius; dy <= radius; ++dy)
                    for (int dx = -radius; dx <= radius; ++dx)
                        if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h)
                            out[std::size_t(y + dy) * w + x + dx] = true;
    return out;
}

// The share of |image|'s ink that lies near ink of |other|.
double ShareNear(const QImage &image, const QImage &other, int radius)
{
    // |image| and |other| must be the same size, because |near| is indexed with |image|'s width.
    // No ink gives 0, which fails any threshold.
    const std::vector<bool> near = Grown(other, radius);
    qint64 inked = 0;
    qint64 matched = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ImageProbe::isInked(image, x, y)) {
                ++inked;
                matched += near[std::size_t(y) * image.width() + x] ? 1 : 0;
            }
    return inked == 0 ? 0.0 : double(matched) / inked;
}

// The drawing cut to its ink and scaled to |size|: libwmf fits the drawing
// itself into its picture, the player the placeable bounds.
QImage Drawing(const QImage &image, QSize size)
{
    // IgnoreAspectRatio lets both drawings fill the same box, and FastTransformation avoids
    // blended edge pixels.
    return image.copy(ImageProbe::inkedBounds(image)).scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

class MetafileReference : public ::testing::TestWithParam<const char *>
{
};

// Our rendering at 0 degrees and libwmf's agree on where ink is, within a
// few pixels, both ways.
TEST_P(MetafileReference, AgreesWithLibwmf)
{
    const QString name = QString::fromLatin1(GetParam());
    QSvgRenderer reference(QStringLiteral(RONDISC_SOURCE_DIR "/tests/imaging/references/") + name + ".svg");
    ASSERT_TRUE(reference.isValid());
    // Both images share the reference's default size, fitted into 400 x 400.
    const QSize size = reference.defaultSize().scaled(400, 400, Qt::KeepAspectRatio);
    QImage theirs = ImageProbe::blank(size.width(), size.height());
    {
        QPainter painter(&theirs);
        reference.render(&painter);
    }
    TNZMetaFile metafile;
    metafile.LoadFromFile(QStringLiteral(RONDISC_SAMPLES_DIR "/metafiles/wmf/") + name + ".wmf");
    QImage ours = ImageProbe::blank(size.width(), size.height());
    {
        TCanvas canvas(&ours);
        metafile.Draw(canvas, size.width() / 2, size.height() / 2, size.width(), size.height(), 0);
    }
    // The reference's ink size becomes the size that both drawings are scaled to.
    const QSize common = ImageProbe::inkedBounds(theirs).size();
    ASSERT_FALSE(common.isEmpty());
    ours = Drawing(ours, common);
    theirs = Drawing(theirs, common);
    if (!qEnvironmentVariableIsEmpty("RONDISC_PICTURE_DIR")) {
        theirs.save(qEnvironmentVariable("RONDISC_PICTURE_DIR") + "/ref-" + name + "-libwmf.png");
        ours.save(qEnvironmentVariable("RONDISC_PICTURE_DIR") + "/ref-" + name + "-ours.png");
    }
    // Checking both ways fails on extra ink as well as on missing ink.
    EXPECT_GT(ShareNear(ours, theirs, 3), 0.9);
    EXPECT_GT(ShareNear(theirs, ours, 3), 0.9);
}

INSTANTIATE_TEST_SUITE_P(Samples, MetafileReference,
    ::testing::Values("2doorvan", "ant", "arrow01", "sample", "sample2", "Eg", "anim0002", "cell"));

class EnhancedMetafileReference : public ::testing::TestWithParam<const char *>
{
};

// Our rendering at 0 degrees and LibreOffice's agree on where ink is,
// within a few pixels, both ways: outlines, fills, text and pictures.
TEST_P(EnhancedMetafileReference, AgreesWithLibreOffice)
{
    const QString name = QString::fromLatin1(GetParam());
    const QString sample = QStringLiteral(RONDISC_SAMPLES_DIR "/metafiles/emf/") + name + ".emf";
    // Without the sample files the test is skipped rather than failed.
    if (!QFile::exists(sample))
        GTEST_SKIP() << "no sample metafiles at " << RONDISC_SAMPLES_DIR;
    const QImage page(QStringLiteral(RONDISC_SOURCE_DIR "/tests/imaging/references/") + name + "-libreoffice.png");
    ASSERT_FALSE(page.isNull());
    // LibreOffice places the drawing on a transparent page.
    QImage theirs = ImageProbe::blank(page.width(), page.height());
    {
        QPainter painter(&theirs);
        painter.drawImage(0, 0, page);
    }
    const QRect drawn = ImageProbe::inkedBounds(theirs);
    ASSERT_FALSE(drawn.isEmpty());
    theirs = theirs.copy(drawn);

    TNZMetaFile metafile;
    metafile.LoadFromFile(sample);
    ASSERT_FALSE(metafile.IsEmpty());
    // Ours is drawn at 1.2 times the reference's drawn size with a 2-pixel border all round, then
    // cut to its ink and scaled to that size.
    const QSize size = QSize(metafile.Width(), metafile.Height()).scaled(drawn.size() * 1.2, Qt::KeepAspectRatio);
    QImage ours = ImageProbe::blank(size.width() + 4, size.height() + 4);
    {
        TCanvas canvas(&ours);
        metafile.Draw(canvas, ours.width() / 2, ours.height() / 2, size.width(), size.height(), 0);
    }
    ours = Drawing(ours, drawn.size());
    if (!qEnvironmentVariableIsEmpty("RONDISC_PICTURE_DIR")) {
        theirs.save(qEnvironmentVariable("RONDISC_PICTURE_DIR") + "/ref-" + name + "-libreoffice.png");
        ours.save(qEnvironmentVariable("RONDISC_PICTURE_DIR") + "/ref-" + name + "-ours.png");
    }
    EXPECT_GT(ShareNear(ours, theirs, 3), 0.9);
    EXPECT_GT(ShareNear(theirs, ours, 3), 0.9);
}

INSTANTIATE_TEST_SUITE_P(Samples, EnhancedMetafileReference,
    ::testing::Values("test_mm_himetric_ref", "test_mm_twips_ref", "test_mm_isotropic_ref", "test_mm_text_ref",
        "test-000", "test-013", "test-014", "test-060", "test-092", "test-131", "test-142", "test-186"));
