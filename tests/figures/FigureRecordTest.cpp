/*
 * Checks the tagged binary records that figures write with SaveToFiler and read back through
 * ReadFigure. The tests cover exact byte offsets, round trips for rectangles, lines and nested
 * groups, and legacy rectangle records. They also check that unknown tags and damaged or
 * over-nested input throw StreamError, and that registered upgrades replace kinds while reading.
 * Two helpers turn a figure into bytes and bytes back into a figure, and most tests compare the
 * results with Record.
 */
#include "core/fill/FillData.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "figures/FigureGroup.h"
#include "figures/FigureRegistry.h"
#include "support/QtPrinters.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Writes the figure's full record, tag included, into a byte array through a write-only buffer.
QByteArray Record(const TFigure &figure)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TypedValueWriter writer(buffer);
    figure.SaveToFiler(writer);
    return bytes;
}

// Reads one figure from the bytes with no host. Damaged input is left to ReadFigure, which throws.
std::unique_ptr<TFigure> Read(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TypedValueReader reader(buffer);
    return ReadFigure(reader, nullptr);
}

// A 30 x 12 rectangle centred at (20, 10) with a solid fill, used as the common reference figure.
std::unique_ptr<TRechteck> RedBox()
{
    auto box = std::make_unique<TRechteck>(nullptr);
    box->SetCenterX(20);
    box->SetCenterY(10);
    box->SetWidth(30);
    box->SetHeight(12);
    box->SetFillColor(0x0000FF);
    return box;
}

// The offsets follow from the layout. The one-byte tag plus seven Doubles of 9 bytes each (a tag
// and 8 bytes) ends at 64. A 2-byte field follows, then one tagged Double at 66..74, then two
// 5-byte integer fields. Four more 9-byte Doubles follow the 17 bytes at 85.
TEST(FigureRecord, RectangleWithSolidFillHasTheStoredLayout)
{
    const QByteArray bytes = Record(*RedBox());
    ASSERT_EQ(bytes.at(0), char(5)); // the rectangle's tag
    // Seven tagged Doubles, then direction, pen width, style and colour.
    EXPECT_EQ(bytes.at(1), char(5));
    EXPECT_EQ(bytes.mid(64, 2), QByteArray::fromHex("0000"));
    EXPECT_EQ(bytes.at(66), char(5));
    EXPECT_EQ(bytes.mid(75, 5), QByteArray::fromHex("0200000000"));
    EXPECT_EQ(bytes.mid(80, 5), QByteArray::fromHex("030000ff00")); // the default blue pen
    EXPECT_EQ(bytes.mid(85, 17),
        QByteArray::fromHex("039cffffff"
                            "65000000"
                            "01000000"
                            "ff000000"));
    EXPECT_EQ(bytes.size(), 102 + 4 * 9);
}

// The figure gets a non-default angle, pen, pen style and text margin, so the round trip checks
// more than defaults. It must also reproduce the exact bytes.
TEST(FigureRecord, FiguresRoundTripThroughTheirRecords)
{
    auto box = RedBox();
    box->SetAngle(30);
    box->PenWidth = 0.7f;
    box->PenStyle = PenStyle::Dot;
    box->TextMarginLeft = 2.5;
    const std::unique_ptr<TFigure> read = Read(Record(*box));
    ASSERT_TRUE(read);
    const auto &copy = dynamic_cast<const TRechteck &>(*read);
    EXPECT_EQ(copy.Kind(), fkRechteck);
    EXPECT_DOUBLE_EQ(copy.CenterX(), 20);
    EXPECT_DOUBLE_EQ(copy.Angle(), 30);
    EXPECT_FLOAT_EQ(copy.PenWidth, 0.7f);
    EXPECT_EQ(copy.PenStyle, PenStyle::Dot);
    EXPECT_EQ(copy.Fill().Kind(), fkSolid);
    EXPECT_EQ(copy.Fill().Color(), 0x0000FFu);
    EXPECT_DOUBLE_EQ(copy.TextMarginLeft, 2.5);
    EXPECT_EQ(Record(copy), Record(*box));
}

// A line 20 x 10 mm at (30, 20), falling or rising, whose record carries an
// angle: it reads back unturned, its end points turned about the centre
// (x' = x cos a - y sin a, y' = x sin a + y cos a, y down), and the size and
// direction that gives survive a second save and load.
TEST(FigureRecord, TurnedLinesReadBackWithTheirEndPointsTurned)
{
    // Each angle is patched into an unturned record, so the reader has to fold it into the line's
    // box. Both line directions are tried.
    for (const bool falling : { true, false }) {
        for (const double degrees : { 0.0, 15.0, 90.0, 200.0 }) {
            TLinie line(nullptr);
            line.SetCenterX(30);
            line.SetCenterY(20);
            line.SetWidth(20);
            line.SetHeight(10);
            line.Falling = falling;
            QByteArray bytes = Record(line);
            // Offset 55 is 1 + 6 * 9, which makes the angle the seventh tagged Double. Its 8
            // payload bytes start at 56.
            ASSERT_EQ(bytes.at(55), char(5)); // the angle's Double tag
            const double angle = degrees;
            std::memcpy(bytes.data() + 56, &angle, sizeof angle);

            const double a = degrees * M_PI / 180;
            const double x = 20;
            // A rising line goes up to the right, so its end vector has a negative y in y-down
            // coordinates.
            const double y = falling ? 10 : -10;
            const double turnedX = x * std::cos(a) - y * std::sin(a);
            const double turnedY = x * std::sin(a) + y * std::cos(a);
            const std::string what = (falling ? "falling at " : "rising at ") + std::to_string(degrees);

            std::unique_ptr<TFigure> read = Read(bytes);
            // The second pass saves the loaded line (now at angle 0) and reads it again, which
            // shows the folded size and direction are stable.
            for (int pass = 0; pass < 2; ++pass) {
                auto *loaded = dynamic_cast<TLinie *>(read.get());
                ASSERT_NE(loaded, nullptr) << what;
                EXPECT_NEAR(loaded->CenterX(), 30, 1e-9) << what;
                EXPECT_NEAR(loaded->CenterY(), 20, 1e-9) << what;
                EXPECT_NEAR(loaded->Width(), std::fabs(turnedX), 1e-9) << what;
                EXPECT_NEAR(loaded->Height(), std::fabs(turnedY), 1e-9) << what;
                EXPECT_EQ(loaded->Angle(), 0) << what;
                // When either side is zero the line has no direction, so that check is skipped.
                if (std::fabs(turnedX) > 1e-9 && std::fabs(turnedY) > 1e-9) {
                    EXPECT_EQ(loaded->Falling, (turnedX > 0) == (turnedY > 0)) << what;
                }
                read = Read(Record(*loaded));
            }
        }
    }
    // The case that was seen: 15 degrees turn the falling line into
    // 16.730 x 14.836 mm, still falling.
    TLinie line(nullptr);
    line.SetWidth(20);
    line.SetHeight(10);
    line.Falling = true;
    QByteArray bytes = Record(line);
    const double fifteen = 15;
    std::memcpy(bytes.data() + 56, &fifteen, sizeof fifteen);
    const std::unique_ptr<TFigure> read = Read(bytes);
    EXPECT_NEAR(read->Width(), 16.730, 5e-4);
    EXPECT_NEAR(read->Height(), 14.836, 5e-4);
    EXPECT_TRUE(dynamic_cast<TLinie &>(*read).Falling);
}

// The older layout is the line's data, then a Longint colour, then an integer flag. Flag 0 reads
// as a solid fill and flag 1 as no fill, and the colour is kept in both cases. The missing top
// text margin defaults to 1.
TEST(FigureRecord, OlderRectangleRecordHoldsABrushColour)
{
    for (const auto &[flag, kind] : { std::pair { 0, fkSolid }, std::pair { 1, fkNone } }) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        TypedValueWriter writer(buffer);
        TLinie(nullptr).WriteData(writer); // the line part is the same
        writer.WriteLongint(0x00FF00);
        writer.WriteInteger(flag);
        // The rectangle tag 5 is added in front, because WriteData writes only the body.
        const std::unique_ptr<TFigure> read = Read(QByteArray(1, char(5)) + bytes);
        const auto &box = dynamic_cast<const TRechteck &>(*read);
        EXPECT_EQ(box.Fill().Kind(), kind);
        EXPECT_EQ(box.Fill().Color(), 0x00FF00u);
        EXPECT_EQ(box.TextMarginTop, 1);
    }
}

// The inner group has FreeRotation off and the outer group has SecondFlag on, so both per-group
// flags are checked along with child order. The outer record must then re-save to the same bytes.
TEST(FigureRecord, GroupInAGroupRoundTripsInOrder)
{
    TFigureGroup outer(nullptr);
    auto inner = std::make_unique<TFigureGroup>(nullptr);
    inner->Children.Add(std::make_unique<TLinie>(nullptr));
    inner->Children.Add(RedBox());
    inner->FreeRotation = false;
    outer.Children.Add(std::move(inner));
    outer.Children.Add(RedBox());
    outer.SecondFlag = true;

    const QByteArray bytes = Record(outer);
    const std::unique_ptr<TFigure> read = Read(bytes);
    const auto &group = dynamic_cast<const TFigureGroup &>(*read);
    ASSERT_EQ(group.Children.Count(), 2);
    EXPECT_TRUE(group.SecondFlag);
    const auto &readInner = dynamic_cast<const TFigureGroup &>(*group.Children.Figure(0));
    EXPECT_FALSE(readInner.FreeRotation);
    ASSERT_EQ(readInner.Children.Count(), 2);
    EXPECT_EQ(readInner.Children.Figure(0)->Kind(), fkLinie);
    EXPECT_EQ(readInner.Children.Figure(1)->Kind(), fkRechteck);
    EXPECT_EQ(Record(group), bytes);
}

// Tags 0 and 2 give no figure, while 3, 13, 23 and 255 throw. Tag 4 makes a line and tag 9 makes a
// group.
TEST(FigureRecord, TagsOutsideTheTableAreRefused)
{
    EXPECT_EQ(CreateFigure(0, nullptr), nullptr);
    EXPECT_EQ(CreateFigure(2, nullptr), nullptr);
    for (const quint8 tag : { quint8(3), quint8(13), quint8(23), quint8(255) })
        EXPECT_THROW(CreateFigure(tag, nullptr), StreamError) << int(tag);
    EXPECT_EQ(CreateFigure(4, nullptr)->Kind(), fkLinie);
    EXPECT_EQ(CreateFigure(9, nullptr)->Kind(), fkFigureGroup);
}

TEST(FigureRecord, DamagedRecordsFailCleanly)
{
    const QByteArray bytes = Record(*RedBox());
    // Each cut, from just after the tag to one byte short, must throw rather than return a partial
    // figure.
    for (const int cut : { 1, 30, 90, int(bytes.size()) - 1 })
        EXPECT_THROW(Read(bytes.left(cut)), StreamError) << cut;

    // Groups nested deeper than any real design.
    TFigureGroup group(nullptr);
    // This is a group body declaring one child. Putting tag 9 before each of 200 copies makes
    // every group's child another group, 200 levels deep, with no end.
    QByteArray head;
    {
        QBuffer buffer(&head);
        buffer.open(QIODevice::WriteOnly);
        TypedValueWriter writer(buffer);
        group.TRechteck::WriteData(writer);
        writer.WriteBoolean(true);
        writer.WriteBoolean(false);
        writer.WriteInteger(1);
    }
    QByteArray nested;
    for (int i = 0; i < 200; ++i)
        nested += char(9) + head;
    EXPECT_THROW(Read(nested), StreamError);
}

TEST(FigureRecord, UpgradesReplaceOldKinds)
{
    // The upgrade table is global. The read line is copied into a rectangle through Assign.
    RegisterFigureUpgrade(fkLinie, [](std::unique_ptr<TFigure> old) -> std::unique_ptr<TFigure> {
        auto box = std::make_unique<TRechteck>(nullptr);
        box->Assign(*old);
        return box;
    });
    TLinie line(nullptr);
    line.SetCenterX(12);
    const std::unique_ptr<TFigure> read = Read(Record(line));
    // The upgrade is unregistered right after the read and before any check, so later tests read
    // lines as lines again.
    RegisterFigureUpgrade(fkLinie, nullptr);
    EXPECT_EQ(read->Kind(), fkRechteck);
    EXPECT_DOUBLE_EQ(read->CenterX(), 12);
}

// The stream snapshot has to carry the angle and the fill, and re-recording the copy must match
// the source byte for byte. A snapshot missing its last 3 bytes throws.
TEST(FigureSnapshot, StreamRoundTripAndTruncation)
{
    auto box = RedBox();
    box->SetAngle(45);
    QByteArray snapshot;
    {
        QBuffer buffer(&snapshot);
        buffer.open(QIODevice::WriteOnly);
        box->WriteToStream(buffer);
    }
    TRechteck copy(nullptr);
    QBuffer buffer(&snapshot);
    buffer.open(QIODevice::ReadOnly);
    copy.ReadFromStream(buffer);
    EXPECT_DOUBLE_EQ(copy.Angle(), 45);
    EXPECT_EQ(copy.Fill().Color(), 0x0000FFu);
    EXPECT_EQ(Record(copy), Record(*box));

    QByteArray cut = snapshot.left(snapshot.size() - 3);
    QBuffer short_(&cut);
    short_.open(QIODevice::ReadOnly);
    EXPECT_THROW(copy.ReadFromStream(short_), StreamError);
}

} // namespace
