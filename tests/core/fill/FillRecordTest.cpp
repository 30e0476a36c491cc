/*
 * Tests that check how TFillData writes and reads its stream record. Each test either builds a
 * fill and compares the bytes that record() gives, or feeds hand-made bytes from Bytes to load()
 * and checks the fields that result. Every record begins with a version int and a kind int. The
 * rest depends on the kind: nothing, a colour, a gradient block or a picture block. Damaged
 * records must throw StreamError and leave the palette with at least two entries.
 */
#include "core/fill/FillData.h"
#include "core/stream/RawStream.h"
#include "core/stream/StreamError.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstring>

using namespace FillColor;

namespace {


// Saves the fill into a write-only in-memory buffer and returns every byte that SaveToStream
// wrote.
QByteArray record(const TFillData &fill)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    fill.SaveToStream(buffer);
    return buffer.data();
}

// The bytes are taken by value so that the QBuffer can wrap its own copy. The atEnd check makes
// each caller also assert that LoadFromStream read the whole record and left no bytes over.
void load(TFillData &fill, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    fill.LoadFromStream(buffer);
    EXPECT_TRUE(buffer.atEnd());
}

// A little-endian writer for hand-made records.
class Bytes
{
public:
    // Appends the four bytes of v in memory order and returns *this, so a record can be written as
    // one chain of calls.
    Bytes &i(qint32 v)
    {
        m_bytes.append(reinterpret_cast<const char *>(&v), 4);
        return *this;
    }
    // Same as i() but for a float, so the angle and offset fields can be written as they are
    // stored.
    Bytes &f(float v)
    {
        m_bytes.append(reinterpret_cast<const char *>(&v), 4);
        return *this;
    }
    // Lets a chain such as Bytes().i(101).i(0) be passed wherever a QByteArray is expected.
    operator QByteArray() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace

// An empty fill writes only version 101 and kind 0. A solid fill adds one int holding its colour.
TEST(FillRecord, LayoutOfTheKinds)
{
    TFillData none;
    EXPECT_EQ(record(none), QByteArray(Bytes().i(101).i(0)));

    TFillData solid;
    solid.SetKind(fkSolid);
    solid.SetColor(0x123456);
    EXPECT_EQ(record(solid), QByteArray(Bytes().i(101).i(1).i(0x123456)));

    TFillData gradient;
    gradient.SetKind(fkGradient);
    gradient.SetGradientTyp(gtRadial);
    gradient.Palette().AddEntry(30, clRed);
    gradient.SetAbstandX(0.25f);
    gradient.SetAbstandY(-0.5f);
    gradient.SetWinkel(45);
    gradient.Palette().SetCount(64);
    // Kind 2 is followed by the gradient type int and a stop count of 3. That count is the default
    // stops at 0 and 100 plus the one added at 30. The position/colour pairs come next, in
    // position order, then the four floats (X offset, Y offset, angle, margin) and finally the
    // palette count 64.
    const QByteArray expected = Bytes()
                                    .i(101)
                                    .i(2)
                                    .i(1)
                                    .i(3)
                                    .i(0)
                                    .i(0)
                                    .i(30)
                                    .i(int(clRed))
                                    .i(100)
                                    .i(0xFFFFFF)
                                    .f(0.25f)
                                    .f(-0.5f)
                                    .f(45)
                                    .f(0)
                                    .i(64);
    EXPECT_EQ(record(gradient), expected);
}

TEST(FillRecord, GradientRoundTrip)
{
    TFillData source;
    source.SetKind(fkGradient);
    source.SetGradientTyp(gtRect);
    source.Palette().AddEntry(60, clRed);
    source.SetAbstandX(-0.2f);
    source.SetWinkel(300);
    source.SetRandabstand(0.1f);
    source.Palette().SetCount(12);

    TFillData copy;
    // Dirty is cleared first so that the check below proves loading sets it again.
    copy.Dirty = false;
    load(copy, record(source));
    EXPECT_TRUE(copy.Dirty);
    EXPECT_EQ(copy.Kind(), fkGradient);
    EXPECT_EQ(copy.GradientTyp(), gtRect);
    EXPECT_EQ(copy.AbstandX(), -0.2f);
    EXPECT_EQ(copy.Winkel(), 300.0f);
    EXPECT_EQ(copy.Randabstand(), 0.1f);
    EXPECT_EQ(copy.Palette().Count(), 12);
    // Three entries: the default stops at 0 and 100 plus the added stop at 60, which sorts into
    // the middle at index 1.
    ASSERT_EQ(copy.Palette().EntryCount(), 3);
    EXPECT_EQ(copy.Palette().Entry(1)->Position(), 60);
    EXPECT_EQ(copy.Palette().Entry(1)->Color(), clRed);
}

// A version 100 record ends after the four floats and has no palette count. The count set before
// loading must therefore survive.
TEST(FillRecord, Version100KeepsTheColourCount)
{
    TFillData fill;
    fill.Palette().SetCount(77);
    // The fields are version 100, kind 2, type 0, 2 stops ((0, red) and (100, black)), then
    // offsets 0 and 0, angle 90 and margin 0.
    load(fill, Bytes().i(100).i(2).i(0).i(2).i(0).i(clRed).i(100).i(0).f(0).f(0).f(90).f(0));
    EXPECT_EQ(fill.Kind(), fkGradient);
    EXPECT_EQ(fill.Palette().Count(), 77);
    EXPECT_EQ(fill.Winkel(), 90.0f);
    EXPECT_EQ(fill.Palette().Entry(0)->Color(), clRed);
}

TEST(FillRecord, PaletteBlocksAreNormalised)
{
    TFillData empty;
    // A stop count of 0 is repaired into two black stops, at 0 and 100.
    load(empty, Bytes().i(101).i(2).i(0).i(0).f(0).f(0).f(0).f(0).i(256));
    ASSERT_EQ(empty.Palette().EntryCount(), 2);
    EXPECT_EQ(empty.Palette().Entry(0)->Position(), 0);
    EXPECT_EQ(empty.Palette().Entry(1)->Position(), 100);
    EXPECT_EQ(empty.Palette().Entry(0)->Color(), Black);
    EXPECT_EQ(empty.Palette().Entry(1)->Color(), Black);

    TFillData inner;
    // The stops arrive as (80, red) then (10, green). They come back sorted, with the outermost
    // ones moved out to positions 0 and 100.
    load(inner, Bytes().i(101).i(2).i(0).i(2).i(80).i(clRed).i(10).i(0x00FF00).f(0).f(0).f(0).f(0).i(256));
    ASSERT_EQ(inner.Palette().EntryCount(), 2);
    EXPECT_EQ(inner.Palette().Entry(0)->Position(), 0);
    EXPECT_EQ(inner.Palette().Entry(0)->Color(), 0x00FF00u);
    EXPECT_EQ(inner.Palette().Entry(1)->Position(), 100);
    EXPECT_EQ(inner.Palette().Entry(1)->Color(), clRed);
}

TEST(FillRecord, DamagedRecordsFailCleanly)
{
    // Each record ends before a field it needs, or holds a count that is negative or larger than
    // the bytes that follow.
    const QByteArray damaged[] = {
        Bytes().i(101), // no kind
        Bytes().i(101).i(1), // no colour
        Bytes().i(101).i(2).i(0).i(0x7FFFFFFF), // stop count beyond the data
        Bytes().i(101).i(2).i(0).i(-3), // negative stop count
        Bytes().i(101).i(2).i(0).i(1).i(50), // half a stop
        Bytes().i(101).i(3).i(0).i(0x40000000), // picture block beyond the data
    };
    for (const QByteArray &bytes : damaged) {
        TFillData fill;
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        // The hex dump of the record is streamed into the failure message, so a failing case can
        // be told apart from the others.
        EXPECT_THROW(fill.LoadFromStream(buffer), StreamError) << bytes.toHex().constData();
        // Whatever was read, the palette stays usable.
        EXPECT_GE(fill.Palette().EntryCount(), 2);
    }
}

TEST(FillRecord, BitmapTravelsAsABmpFile)
{
    // A 3×2 picture, green except for a red top-left pixel, so that orientation and both colours
    // can be checked after the round trip.
    QImage picture(3, 2, QImage::Format_RGB888);
    picture.fill(Qt::green);
    picture.setPixelColor(0, 0, Qt::red);
    TFillData source;
    source.SetKind(fkBitmap);
    source.SetBitmapMode(1);
    source.SetBitmap(picture);
    const QByteArray bytes = record(source);
    // version, kind, mode, block length, then "BM".
    ASSERT_GT(bytes.size(), 20);
    // Offset 16 is four 4-byte ints, so the block's first bytes must be the BMP signature.
    EXPECT_EQ(bytes.mid(16, 2), QByteArray("BM"));

    TFillData copy;
    // Bytes appended after the record show that loading stops exactly at the end of the picture
    // block and does not read to the end of the stream.
    QByteArray withTail = bytes + QByteArray("tail");
    QBuffer buffer(&withTail);
    buffer.open(QIODevice::ReadOnly);
    copy.LoadFromStream(buffer);
    EXPECT_EQ(buffer.pos(), bytes.size()); // left right after the picture block
    EXPECT_EQ(copy.Kind(), fkBitmap);
    EXPECT_EQ(copy.BitmapMode(), 1);
    ASSERT_EQ(copy.Bitmap().size(), QSize(3, 2));
    EXPECT_EQ(copy.Bitmap().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(copy.Bitmap().pixelColor(2, 1), QColor(Qt::green));
}
