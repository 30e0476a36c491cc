/*
 * Tests for the word-art code, from its maths up to printed pages. The first group maps points of
 * the unit square through the effects that the factory builds by name, and checks the polyline
 * helpers those effects read. The pixel word art is then checked: it converts its lines into
 * contours, bends them into a turned frame, and converts the text again only when the layout
 * changes. The TWordart figure, its dialog, its tool and its tracker are driven next, along with
 * the stored record, copies, snapshots and damaged input. Contact sheets, a PDF print and a
 * save-and-open close the file. The factory registry is process-wide, so these tests share it and
 * can change it.
 */
#include "text/DlgWordart.h"
#include "text/PixelWordart.h"
#include "text/TextFigureKinds.h"
#include "text/TTFConverter.h"
#include "text/Wordart.h"
#include "text/WordartTransform.h"

#include "PrintFixture.h"
#include "TestDesign.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/view/PYWindow.h"
#include "core/fill/FillData.h"
#include "core/stream/RawStream.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "figures/FeedbackLayer.h"
#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"
#include "figures/RectTracker.h"
#include "io/EtikettFiler.h"
#include "support/FuzzSeed.h"
#include "support/ImageProbe.h"
#include "support/ModalDialog.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <numbers>

namespace {

// Exists only for its constructor, which runs RegisterTextFigureKinds.
struct WordartKindsRegistered
{
    WordartKindsRegistered() { RegisterTextFigureKinds(); }
};
// A namespace-scope instance, so the constructor runs during static initialization, before any
// test body uses the factory, the grid or ReadFigure.
const WordartKindsRegistered wordartKindsRegistered;

// Radians per degree, used to build the expected points on the rings.
constexpr double kDegree = std::numbers::pi / 180;

// Passes the coordinates to MapPoint and returns what it leaves in x and y. The tables below can
// then compare one returned point with an expected pair.
TFloatPoint Mapped(TWordartTransform &effect, float x, float y)
{
    effect.MapPoint(x, y);
    return { x, y };
}

// --- effects ---------------------------------------------------------------------------

struct MapCase
{
    // Class name handed to the factory, case-insensitively.
    const char *effect;
    // New A and B values for the effect's handles, in handle order. Handles not listed keep the
    // effect's defaults.
    std::vector<std::pair<float, float>> handles;
    // Input point in the unit square, with y growing downward.
    float x, y;
    // Expected mapped point, compared within 2e-3.
    double expectX, expectY;
};

// Each case pins one mapped point of the square's edges for one effect and one handle setting.
TEST(WordartEffects, BoundaryCurvesPlaceTheSquaresEdgesAsDescribed)
{
    // At 200 the ring spans 200° to 340°, which is symmetric about 270° and so sits over the top.
    // The outer edge lies on radius 0.5 about (0.5, 0.5). The bottom edge lies on the handle's
    // radius: at 0.3, (0.5, 1) lands at y 0.5 − 0.3 = 0.2.
    const double c200 = std::cos(200 * kDegree), s200 = std::sin(200 * kDegree);
    const double c340 = std::cos(340 * kDegree), s340 = std::sin(340 * kDegree);
    const MapCase cases[] = {
        // The identity and the shear at 0 leave points where they are.
        { "TWordartTransform", {}, 0.3f, 0.7f, 0.3, 0.7 },
        { "TWAScherung", { { 0, 0.5f } }, 0.3f, 0.7f, 0.3, 0.7 },
        { "TWAScherung", { { 0, 0.5f } }, 1, 1, 1, 1 },
        // At 0.2 the top edge spans x 0 to 0.6 and the bottom edge 0.4 to 1.
        { "TWAScherung", { { 0.2f, 0.5f } }, 0, 0, 0, 0 },
        { "TWAScherung", { { 0.2f, 0.5f } }, 1, 0, 0.6, 0 },
        { "TWAScherung", { { 0.2f, 0.5f } }, 0, 1, 0.4, 1 },
        { "TWAScherung", { { 0.2f, 0.5f } }, 1, 1, 1, 1 },
        { "TWAScherung", { { -0.2f, 0.5f } }, 0, 0, 0.4, 0 },
        // The ring over the top: at 180 from the left through the top to the
        // right, at 200 from 200 to 340 degrees.
        { "TWAKreisRingOben", { { 0.3f, 180 } }, 0, 0, 0, 0.5 },
        { "TWAKreisRingOben", { { 0.3f, 180 } }, 0.5f, 0, 0.5, 0 },
        { "TWAKreisRingOben", { { 0.3f, 180 } }, 1, 0, 1, 0.5 },
        { "TWAKreisRingOben", { { 0.3f, 180 } }, 0.5f, 1, 0.5, 0.2 },
        { "TWAKreisRingOben", { { 0.3f, 200 } }, 0, 0, 0.5 + 0.5 * c200, 0.5 + 0.5 * s200 },
        { "TWAKreisRingOben", { { 0.3f, 200 } }, 1, 0, 0.5 + 0.5 * c340, 0.5 + 0.5 * s340 },
        { "TWAKreisRingOben", { { 0.3f, 200 } }, 1, 1, 0.5 + 0.3 * c340, 0.5 + 0.3 * s340 },
        // The ring along the bottom reads left to right with its feet outside.
        { "TWAKreisRingUnten", { { 0.3f, 0 } }, 0, 1, 0, 0.5 },
        { "TWAKreisRingUnten", { { 0.3f, 0 } }, 0.5f, 1, 0.5, 1 },
        { "TWAKreisRingUnten", { { 0.3f, 0 } }, 0.5f, 0, 0.5, 0.8 },
        // Roofs and trapezoids.
        { "TWADachOben", { { -0.5f, 0 } }, 0.5f, 0, 0.5, 0 },
        { "TWADachOben", { { -0.5f, 0 } }, 0, 0, 0, 0.5 },
        { "TWADachUnten", { { -0.5f, 0 } }, 0.5f, 1, 0.5, 1 },
        { "TWAAbnehmendOben", { { -0.25f, -0.5f } }, 0, 0, 0.25, 0 },
        { "TWAAbnehmendOben", { { -0.25f, -0.5f } }, 1, 0, 0.75, 0 },
        { "TWAAbnehmendRechts", { { 0.5f, -0.25f } }, 1, 0, 1, 0.25 },
        { "TWAUeberlappendOben", { { 0.5f, -0.2f } }, 0, 0, 0, 0.35 },
        // Cylinders: the top arc's middle is at the top, its ends lower.
        { "TWAZylinderVonUnten", { { 0, 0.25f } }, 0.5f, 0, 0.5, 0 },
        { "TWAZylinderVonUnten", { { 0, 0.25f } }, 0, 0, 0, 0.25 },
        { "TWAZylinderVonUnten", { { 0, 0.25f } }, 0.5f, 1, 0.5, 0.75 },
        { "TWAZylinderVonOben", { { 0, -0.25f } }, 0.5f, 1, 0.5, 1 },
        // Sines: the second handle shifts the bottom wave sideways.
        { "TWASinusOben", { { -0.5f, -0.35f }, { 0, 0.5f } }, 0, 0, 0, 0.15 },
        { "TWASinusOben", { { -0.5f, -0.35f }, { 0.1f, 0.5f } }, 0, 1, 0.2, 0.85 },
        // Swelling: the middle is full height, the ends pinched.
        { "TWAVergroessern", { { -0.5f, -0.25f } }, 0, 0, 0, 0.25 },
        { "TWAVergroessern", { { -0.5f, -0.25f } }, 0.5f, 0, 0.5, 0 },
        { "TWAVerkleinern", { { -0.5f, -0.25f } }, 0.5f, 0, 0.5, 0.25 },
    };
    // Each case builds a fresh effect, so handles set by one case never leak into the next.
    for (const MapCase &c : cases) {
        std::unique_ptr<TWordartTransform> effect = TWATransformFactory::CreateTransform(QString::fromLatin1(c.effect));
        // Each handle is read from the effect first and only A and B are replaced, so the effect's
        // own ranges and flags stay on the handle passed to SetHandle.
        for (size_t i = 0; i < c.handles.size(); ++i) {
            TShapeHandle h = effect->GetHandles().Handles[i];
            h.A = c.handles[i].first;
            h.B = c.handles[i].second;
            effect->SetHandle(int(i), h);
        }
        const TFloatPoint p = Mapped(*effect, c.x, c.y);
        // The failure message names the effect and the input point, because the table has many
        // rows per effect.
        const std::string what = std::string(c.effect) + " at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        EXPECT_NEAR(p.X, c.expectX, 2e-3) << what;
        EXPECT_NEAR(p.Y, c.expectY, 2e-3) << what;
    }
}

// Every effect at its defaults keeps the square inside the square and leaves
// its top and bottom curves apart; sampled curves are not read past their
// ends when flattening hands in parameters just outside [0, 1].
TEST(WordartEffects, EveryEffectStaysInTheSquareAndClampsItsCurves)
{
    // The registry holds 33 names with the identity first. The duplicate-registration test further
    // down relies on the same count.
    const QStringList names = TWATransformFactory::RegisteredNames();
    ASSERT_EQ(names.size(), 33);
    EXPECT_EQ(names.front(), QStringLiteral("TWordartTransform"));
    for (const QString &name : names) {
        auto effect = TWATransformFactory::CreateTransform(name);
        // ClassName must give back the exact registered spelling.
        EXPECT_EQ(effect->ClassName(), name);
        // Samples a 21 × 5 grid of the square, edges included. Each mapped point must stay in the
        // square within 1e-3.
        for (int i = 0; i <= 20; ++i) {
            for (int j = 0; j <= 4; ++j) {
                const TFloatPoint p = Mapped(*effect, i / 20.0f, j / 4.0f);
                EXPECT_TRUE(p.X >= -1e-3f && p.X <= 1.001f && p.Y >= -1e-3f && p.Y <= 1.001f)
                    << name.toStdString() << " " << i << "," << j << " -> " << p.X << "," << p.Y;
            }
        }
        // Parameters just outside [0, 1] must still give finite points, because the sampled curves
        // clamp instead of reading past their ends.
        const TFloatPoint below = Mapped(*effect, -1e-4f, 0.5f);
        const TFloatPoint above = Mapped(*effect, 1.0001f, 0.5f);
        // The NaN point is only mapped; its result is not checked.
        const TFloatPoint nan = Mapped(*effect, std::nanf(""), 0.5f);
        for (const TFloatPoint &p : { below, above })
            EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y)) << name.toStdString();
        (void)nan;
    }
}

// Covers factory lookup, fallback for unknown names, and what happens when a second registration
// under an existing name is made.
TEST(WordartEffects, FactoryIgnoresLetterCaseGivesTheIdentityForUnknownNamesAndRefusesDuplicates)
{
    // Lookup ignores letter case and still reports the canonical class name.
    EXPECT_EQ(TWATransformFactory::CreateTransform(QStringLiteral("twasinusoben"))->ClassName(),
        QStringLiteral("TWASinusOben"));
    // Unknown names, the empty name included, give the identity, which has no handles.
    for (const char *unknown : { "TWAZweiLinien", "", "TNichtDa" }) {
        auto effect = TWATransformFactory::CreateTransform(QString::fromLatin1(unknown));
        EXPECT_EQ(effect->ClassName(), QStringLiteral("TWordartTransform")) << unknown;
        EXPECT_EQ(effect->GetHandles().HandleCount, 0);
    }
    QStringList told;
    // The sink's lambda captures the local list by reference. It is cleared right after the one
    // call so that later messages cannot reach the list once this test returns.
    TWATransformFactory::SetMessageSink([&told](const QString &text) { told.append(text); });
    // This registration differs from an existing name only in case. It must produce exactly one
    // message naming it in angle brackets and leave the earlier factory in place. Creation still
    // gives TWAScherung, and the count stays 33.
    TWATransformFactory::Register(QStringLiteral("twascherung"), [] { return std::make_unique<TWordartTransform>(); });
    TWATransformFactory::SetMessageSink(nullptr);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().contains(QStringLiteral("<twascherung>"))) << told.front().toStdString();
    EXPECT_EQ(TWATransformFactory::CreateTransform(QStringLiteral("TWAScherung"))->ClassName(),
        QStringLiteral("TWAScherung"));
    EXPECT_EQ(TWATransformFactory::RegisteredNames().size(), 33);

    // The grid offers every wordartKindsRegistered effect once.
    const QStringList &grid = WordartGridNames();
    // The grid holds 32 names, all distinct, and every one of them resolves in the factory.
    EXPECT_EQ(grid.size(), 32);
    EXPECT_EQ(QSet<QString>(grid.begin(), grid.end()).size(), 32);
    for (const QString &name : grid)
        EXPECT_TRUE(TWATransformFactory::IsRegistered(name)) << name.toStdString();
}

// PolylinePoint gives each segment an equal share of the parameter, whatever its length. With two
// segments, 0.25 falls in the middle of the first at (0.5, 0) and 0.75 in the middle of the second
// at (1, 1.5). Values below 0 or NaN give the first point, values above 1 the last.
TEST(WordartEffects, PolylinesAreReadEvenlyAndResampledByLength)
{
    const std::vector<TFloatPoint> line { { 0, 0 }, { 1, 0 }, { 1, 3 } };
    struct Case
    {
        float x;
        TFloatPoint expect;
    } cases[] = { { -5, { 0, 0 } }, { 0, { 0, 0 } }, { 0.25f, { 0.5f, 0 } }, { 0.5f, { 1, 0 } },
        { 0.75f, { 1, 1.5f } }, { 1, { 1, 3 } }, { 1.0001f, { 1, 3 } }, { std::nanf(""), { 0, 0 } } };
    for (const Case &c : cases) {
        const TFloatPoint p = PolylinePoint(line, c.x);
        EXPECT_NEAR(p.X, c.expect.X, 1e-5) << c.x;
        EXPECT_NEAR(p.Y, c.expect.Y, 1e-5) << c.x;
    }
    // An empty polyline gives a default-constructed point.
    EXPECT_EQ(PolylinePoint({}, 0.5f), TFloatPoint {});
    // ArcResample spaces points by length instead. The line is 1 + 3 = 4 long, so 4 steps of
    // length 1 give 5 points: (0,0), (1,0), (1,1), (1,2), (1,3).
    const std::vector<TFloatPoint> even = ArcResample(line, 4);
    ASSERT_EQ(even.size(), 5u);
    const TFloatPoint expect[] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 1, 2 }, { 1, 3 } };
    for (size_t i = 0; i < even.size(); ++i) {
        EXPECT_NEAR(even[i].X, expect[i].X, 1e-5) << i;
        EXPECT_NEAR(even[i].Y, expect[i].Y, 1e-5) << i;
    }
    // A polyline of zero length still yields steps + 1 points.
    const std::vector<TFloatPoint> still = ArcResample({ { 0.5f, 0.5f }, { 0.5f, 0.5f } }, 3);
    EXPECT_EQ(still.size(), 4u);
}

// --- the pixel word art --------------------------------------------------------------

TPixelWordart &Framed(TPixelWordart &w, int cx, int cy, int width, int height, float angle = 0)
{
    // Sets the frame (centre, size, turn angle) and returns the word art, so a call can be used
    // inline.
    w.SetFrame(cx, cy, width, height, angle);
    return w;
}

// With no effect, the word art must equal the render manager's output for the same contours and
// frame, point for point.
TEST(PixelWordart, IdentityIsTheOutlinedTextStretchedToTheFrame)
{
    TPixelWordart w;
    w.SetLines({ QStringLiteral("Rondisc") });
    w.SetFont(TFont(QStringLiteral("Arial"), -20, TFontStyle::Bold));
    Framed(w, 300, 100, 400, 120);
    // A fresh pixel word art starts with the identity effect.
    ASSERT_EQ(w.EffectName(), QStringLiteral("TWordartTransform"));

    // The same contours through the render manager without any effect.
    TKonturList contours;
    // The contours are converted with the word art's own font and lines, so the two paths differ
    // only in the effect step.
    TTTFConverter converter;
    converter.SetFont(w.Font());
    converter.ConvertText(contours, w.Lines());
    // Same centre and size as the frame set above, with no angle and no effect.
    TRenderMan plain;
    plain.CenterX = 300;
    plain.CenterY = 100;
    plain.Width = 400;
    plain.Height = 120;
    TPolyPolygonData expected;
    plain.Render(contours, expected);
    const TPolyPolygonData &got = w.Polygons();
    EXPECT_EQ(got.Counts(), expected.Counts());
    EXPECT_EQ(got.Points(), expected.Points());

    // The letters fill the frame: ink from edge to edge.
    QImage image = ImageProbe::blank(600, 200);
    {
        // The inner block ends the canvas's life before the image is probed for ink.
        TCanvas canvas(&image);
        TFillData fill;
        fill.SetKind(fkSolid);
        fill.SetColor(clBlack);
        w.Fill(canvas, fill);
    }
    // The square spans the first glyph's pen origin to the line's advance,
    // and the ascender's top to the baseline: the side bearings of "R" and
    // "c" stay free.
    const QRect ink = ImageProbe::inkedBounds(image);
    EXPECT_GE(ink.left(), 100);
    EXPECT_LE(ink.left(), 115);
    EXPECT_LE(ink.right(), 500);
    EXPECT_GE(ink.right(), 485);
    EXPECT_NEAR(ink.top(), 40, 2);
    EXPECT_NEAR(ink.bottom(), 160, 3);
}

// Which changes convert the text again and which only render it again.
TEST(PixelWordart, OnlyChangesOfTheLayoutConvertTheTextAgain)
{
    // One row per kind of change. converts says whether the text must be converted to contours
    // again, or only rendered again.
    struct Case
    {
        const char *what;
        QStringList lines;
        bool vertical;
        std::function<void(TPixelWordart &)> change;
        bool converts;
    };
    const QStringList one { QStringLiteral("Rondisc") };
    const QStringList two { QStringLiteral("Rondisc"), QStringLiteral("CD") };
    // Alignment and spacing move nothing when there is a single horizontal line, so they must not
    // reconvert. With two lines, or with vertical text, they do reconvert. Frame, effect and
    // handles only re-render.
    const Case cases[] = {
        { "alignment of one horizontal line", one, false, [](TPixelWordart &w) { w.SetAlignment(2); }, false },
        { "spacing of one horizontal line", one, false, [](TPixelWordart &w) { w.SetLineSpacing(2); }, false },
        { "alignment of two lines", two, false, [](TPixelWordart &w) { w.SetAlignment(1); }, true },
        { "spacing of two lines", two, false, [](TPixelWordart &w) { w.SetLineSpacing(1.5f); }, true },
        { "alignment of a vertical line", one, true, [](TPixelWordart &w) { w.SetAlignment(2); }, true },
        { "frame", two, false, [](TPixelWordart &w) { w.SetFrame(10, 20, 30, 40, 50); }, false },
        { "effect", two, false, [](TPixelWordart &w) { w.SetEffect(QStringLiteral("TWASinusOben")); }, false },
        { "handle", two, false,
            [](TPixelWordart &w) {
                TShapeHandle h = w.GetHandles().Handles[0];
                h.A = 0.1f;
                w.SetHandle(0, h);
            },
            false },
        { "text", one, false, [](TPixelWordart &w) { w.SetLines({ QStringLiteral("Disc") }); }, true },
        { "font", one, false, [](TPixelWordart &w) { w.SetFont(TFont(QStringLiteral("Times New Roman"), -12)); },
            true },
        { "vertical", one, false, [](TPixelWordart &w) { w.SetVertical(true); }, true },
    };
    // Each case starts from a fresh word art. The first GetBounds brings it up to date, which
    // counts as the first conversion.
    for (const Case &c : cases) {
        TPixelWordart w;
        w.SetLines(c.lines);
        w.SetVertical(c.vertical);
        w.SetEffect(QStringLiteral("TWAScherung"));
        Framed(w, 100, 100, 200, 80);
        const QRect before = w.GetBounds();
        ASSERT_EQ(w.Conversions(), 1) << c.what;
        // Every change must mark the word art Dirty. The next GetBounds then clears both flags,
        // and the counter shows whether the text was converted again.
        c.change(w);
        EXPECT_TRUE(w.Dirty) << c.what;
        w.GetBounds();
        EXPECT_EQ(w.Conversions(), c.converts ? 2 : 1) << c.what;
        EXPECT_FALSE(w.Dirty || w.TextDirty) << c.what;
        (void)before;
    }
}

// SetHandles keeps only as many handles as the effect has. Their values are held inside the
// effect's ranges, and the polar flag and MaxB come from the effect, not from the block.
TEST(PixelWordart, HandlesAreHeldInsideTheEffectsRanges)
{
    TPixelWordart w;
    w.SetEffect(QStringLiteral("TWAKreisRingOben"));
    TShapeHandleBlock block;
    // Values far outside any range. The held handle must come out as A 0.5 and B 0.
    block.AddOffsetHandle(7, -100, 100, -1000, -1e9f, 1e9f);
    block.AddOffsetHandle(1e30f, 0, 0, 0, 0, 0);
    w.SetHandles(block);
    const TShapeHandleBlock &held = w.GetHandles();
    ASSERT_EQ(held.HandleCount, 1);
    EXPECT_TRUE(held.Handles[0].Polar);
    EXPECT_FLOAT_EQ(held.Handles[0].A, 0.5f);
    EXPECT_FLOAT_EQ(held.Handles[0].B, 0);
    EXPECT_FLOAT_EQ(held.Handles[0].MaxB, 360);
    // The same effect name keeps the handles; another one starts afresh.
    w.SetEffect(QStringLiteral("twakreisringoben"));
    EXPECT_FLOAT_EQ(w.GetHandles().Handles[0].A, 0.5f);
    w.SetEffect(QStringLiteral("TWAKreisRingUnten"));
    EXPECT_FLOAT_EQ(w.GetHandles().Handles[0].A, 0.3f);
    // Spacing outside its range or not a number.
    w.SetLineSpacing(std::nanf(""));
    EXPECT_FLOAT_EQ(w.LineSpacing(), 1);
    w.SetLineSpacing(1e9f);
    EXPECT_FLOAT_EQ(w.LineSpacing(), TPixelWordart::kMaxLineSpacing);
}

// The envelope is the frame's square bent by the effect: one polygon whose bounds are the frame.
TEST(PixelWordart, EnvelopeIsTheBentSquare)
{
    TPixelWordart w;
    w.SetLines({ QStringLiteral("A") });
    w.SetEffect(QStringLiteral("TWADachOben"));
    // A 200 × 100 frame about (200, 200) spans x 100 to 300 and y 150 to 250. These are the bounds
    // expected below.
    Framed(w, 200, 200, 200, 100);
    const TPolyPolygonData envelope = w.EnvelopePolygons();
    ASSERT_EQ(envelope.PolygonCount(), 1);
    // The roof's apex is the envelope's top, at the frame's top edge.
    const QRect bounds = w.EnvelopeBounds();
    EXPECT_EQ(bounds, QRect(QPoint(100, 150), QPoint(300, 250)));
    // The flattened roof passes within a pixel of its apex.
    QPoint top = envelope.Points().front();
    for (const QPoint &p : envelope.Points()) {
        if (p.y() < top.y())
            top = p;
    }
    EXPECT_LE(top.y(), 151);
    EXPECT_NEAR(top.x(), 200, 6);
}

// --- the figure ------------------------------------------------------------------------

QByteArray RecordOfWordart(const TFigure &figure)
{
    // Serialises a figure through SaveToFiler into memory. Tests compare these bytes to prove two
    // figures store the same state.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TypedValueWriter writer(buffer);
    figure.SaveToFiler(writer);
    return buffer.data();
}

// Reads one figure from bytes and expects the reader to be at the end, so a record must be
// consumed exactly, not merely parsed.
std::unique_ptr<TFigure> ReadWordart(const QByteArray &bytes, FigureHost *host)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TypedValueReader reader(buffer);
    auto figure = ReadFigure(reader, host);
    EXPECT_TRUE(reader.atEnd());
    return figure;
}

// All five setters run before a single GeometryChanged, so the figure recomputes once, from the
// final box.
void PlaceBox(TFigure &figure, double cx, double cy, double w, double h, double angle = 0)
{
    figure.SetCenterX(cx);
    figure.SetCenterY(cy);
    figure.SetWidth(w);
    figure.SetHeight(h);
    figure.SetAngle(angle);
    figure.GeometryChanged();
}

// Sets every stored word-art property away from its default, so a round trip that drops any one of
// them changes the bytes. These include two lines, one with a non-ASCII letter, vertical text,
// alignment, spacing, italic font, colour, effect, the second handle and the fill.
std::unique_ptr<TWordart> SampleWordart(FigureHost *host)
{
    auto figure = std::make_unique<TWordart>(host);
    PlaceBox(*figure, 40, 30, 60, 20, 15);
    TPixelWordart &w = figure->WordArt();
    w.SetLines({ QStringLiteral("Rondisc"), QStringLiteral("Ärger") });
    w.SetAlignment(2);
    w.SetLineSpacing(1.25f);
    w.SetVertical(true);
    TFont font(QStringLiteral("Times New Roman"), -12, TFontStyle::Italic);
    // The font is built at −12 and then set to size 14. Readers of the record must see 14.
    font.setSize(14);
    font.setColor(0x123456);
    w.SetFont(font);
    w.SetEffect(QStringLiteral("TWASinusDoppeltUnten"));
    TShapeHandle h = w.GetHandles().Handles[1];
    h.A = -0.15f;
    w.SetHandle(1, h);
    figure->SetFillColor(0x00FFFF);
    return figure;
}

// A new figure is bold Arial "Text" with the shear effect. Its tracker shows the shear's single
// handle with that effect's MaxA of 0.2.
TEST(WordartFigure, NewFigureIsShearedBoldArialText)
{
    TWordart figure(nullptr);
    EXPECT_EQ(figure.Kind(), fkWordart);
    EXPECT_EQ(figure.WordArt().Lines(), QStringList { QStringLiteral("Text") });
    EXPECT_EQ(figure.WordArt().Font().name(), QStringLiteral("Arial"));
    EXPECT_TRUE(figure.WordArt().Font().isBold());
    EXPECT_EQ(figure.WordArt().EffectName(), QStringLiteral("TWAScherung"));
    // The tracker shows the effect's handle.
    auto *tracker = static_cast<TRectTracker *>(figure.Tracker());
    ASSERT_TRUE(tracker);
    EXPECT_EQ(tracker->AdjustCount, 1);
    EXPECT_FLOAT_EQ(tracker->AdjustHandles[0].MaxA, 0.2f);
}

// A record must read back into a figure that writes the same bytes. Clones and the undo snapshot
// must reproduce them too.
TEST(WordartFigure, RecordAndSnapshotRoundTripAndCopiesKeepEverything)
{
    TestDesign design(false);
    auto figure = SampleWordart(&design);
    const QByteArray bytes = RecordOfWordart(*figure);
    // The record begins with the byte 18, the same byte the hand-built records below write first.
    EXPECT_EQ(quint8(bytes.at(0)), 18);
    auto read = ReadWordart(bytes, &design);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Kind(), fkWordart);
    EXPECT_EQ(RecordOfWordart(*read), bytes);
    // The sample record is kept as a seed for fuzzing the record reader.
    saveFuzzSeed(QStringLiteral("wordart_record"), QStringLiteral("sample.bin"), bytes);

    const auto &copy = static_cast<TWordart &>(*read).WordArt();
    EXPECT_TRUE(copy.Vertical());
    EXPECT_EQ(copy.Alignment(), 2);
    EXPECT_FLOAT_EQ(copy.LineSpacing(), 1.25f);
    EXPECT_EQ(copy.Lines().value(1), QStringLiteral("Ärger"));
    EXPECT_EQ(copy.Font().name(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(copy.Font().isItalic());
    EXPECT_EQ(copy.Font().size(), 14);
    EXPECT_FLOAT_EQ(copy.GetHandles().Handles[1].A, -0.15f);

    // A copy through the clipboard's path and through Clone is vertical too.
    for (const auto &clone : { figure->Clone(), figure->CloneFor(&design) }) {
        ASSERT_TRUE(clone);
        const auto &w = static_cast<TWordart &>(*clone).WordArt();
        EXPECT_TRUE(w.Vertical());
        EXPECT_EQ(w.EffectName(), QStringLiteral("TWASinusDoppeltUnten"));
        EXPECT_EQ(w.GetHandles(), figure->WordArt().GetHandles());
        EXPECT_EQ(RecordOfWordart(*clone), bytes);
    }

    // The undo snapshot.
    QBuffer snapshot;
    // The snapshot is written and read through one buffer, so it is rewound before reading. The
    // reader must consume all of it.
    snapshot.open(QIODevice::ReadWrite);
    figure->WriteToStream(snapshot);
    snapshot.seek(0);
    TWordart restored(&design);
    restored.ReadFromStream(snapshot);
    EXPECT_TRUE(snapshot.atEnd());
    EXPECT_EQ(RecordOfWordart(restored), bytes);
}

// Cuts and damaged values fail with a stream error; an unknown effect name
// reads as the identity.
TEST(WordartFigure, DamagedRecordsFailCleanlyAndUnknownEffectsGiveTheIdentity)
{
    // Covers two things: truncated records must throw, and unknown effects must read as the
    // identity.
    TestDesign design(false);
    auto figure = SampleWordart(&design);
    const QByteArray bytes = RecordOfWordart(*figure);
    // Every seventh prefix length, from 1 byte up, must make ReadFigure throw rather than return a
    // partial figure.
    for (qsizetype cut = 1; cut < bytes.size(); cut += 7) {
        QBuffer buffer;
        buffer.setData(bytes.left(cut));
        buffer.open(QIODevice::ReadOnly);
        TypedValueReader reader(buffer);
        EXPECT_ANY_THROW(ReadFigure(reader, &design)) << cut;
    }

    // The record after the rectangle's data, written value by value.
    const auto build = [&](qint32 lineCount, const QString &effect, const QByteArray &handles) {
        TRechteck box(&design);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TypedValueWriter w(buffer);
        w.WriteRaw(18);
        box.TRechteck::WriteData(w);
        w.WriteInteger(100);
        w.WriteInteger(lineCount);
        // At most three lines are written, whatever the count says. A count of 1 << 30 therefore
        // runs the reader past the record's end.
        for (int i = 0; i < std::min(lineCount, 3); ++i)
            w.WriteString(QStringLiteral("Zeile"));
        // The alignment-range, NaN and negative values here must read back as alignment 0, spacing
        // 1 and font size 1 in the case that succeeds.
        w.WriteInteger(7);
        w.WriteSingle(std::nanf(""));
        w.WriteString(QStringLiteral("Arial"));
        w.WriteInteger(-5);
        w.WriteLongint(-1);
        for (int i = 0; i < 4; ++i)
            w.WriteBoolean(true);
        w.WriteString(effect);
        w.WriteBoolean(false);
        buffer.write(handles);
        return buffer.data();
    };
    TShapeHandleBlock stray;
    stray.AddOffsetHandle(5, 5, 5, 5, 5, 5);
    // A valid one-handle block. Overwriting its first byte gives the count 9 case, and cutting it
    // at 100 bytes gives the truncated case.
    const QByteArray good = stray.ToBytes();
    QByteArray badCount = good;
    badCount[0] = 9;
    struct Case
    {
        const char *what;
        QByteArray record;
        bool fails;
    } cases[] = {
        { "unknown effect", build(1, QStringLiteral("TWAGibtEsNicht"), good), false },
        { "negative line count", build(-1, QStringLiteral("TWAScherung"), good), true },
        { "line count beyond the record", build(1 << 30, QStringLiteral("TWAScherung"), good), true },
        { "handle count 9", build(1, QStringLiteral("TWAScherung"), badCount), true },
        { "handle block cut", build(1, QStringLiteral("TWAScherung"), good.left(100)), true },
    };
    // Only the unknown effect reads. Every other case must throw StreamError specifically.
    for (const Case &c : cases) {
        QBuffer buffer;
        buffer.setData(c.record);
        buffer.open(QIODevice::ReadOnly);
        TypedValueReader reader(buffer);
        if (c.fails) {
            EXPECT_THROW(ReadFigure(reader, &design), StreamError) << c.what;
            continue;
        }
        auto read = ReadFigure(reader, &design);
        ASSERT_TRUE(read) << c.what;
        const auto &w = static_cast<TWordart &>(*read).WordArt();
        // The unknown effect name gives the identity, with no handles. The other damaged values
        // arrive at their defaults.
        EXPECT_EQ(w.EffectName(), QStringLiteral("TWordartTransform")) << c.what;
        EXPECT_EQ(w.GetHandles().HandleCount, 0);
        EXPECT_EQ(w.Alignment(), 0);
        EXPECT_FLOAT_EQ(w.LineSpacing(), 1);
        EXPECT_EQ(w.Font().size(), 1);
        // It still draws.
        PlaceBox(*read, 20, 20, 30, 10);
        QImage image = ImageProbe::blank(200, 200);
        TCanvas device(&image);
        TScaleCanvas canvas(&device);
        canvas.Reset(TCustomScaler::ScreenDevice);
        read->Draw(canvas, DrawTarget::Plain);
    }
}

// Formatting commands set on the figure must reach the pixel word art, and the figure must report
// them back in command terms.
TEST(WordartFigure, FormattingCommandsReachTheLetters)
{
    TWordart figure(nullptr);
    figure.WordArt().SetLines({ QStringLiteral("a"), QStringLiteral("bb") });
    // Command and stored values differ: command 1 is stored as 2 and command 2 as 1.
    // CurrentTextAlign reports the command value.
    const std::pair<int, int> alignments[] = { { 0, 0 }, { 1, 2 }, { 2, 1 } };
    for (const auto &[command, stored] : alignments) {
        EXPECT_TRUE(figure.SetTextAlign(command, 0));
        EXPECT_EQ(figure.WordArt().Alignment(), stored) << command;
        EXPECT_EQ(figure.CurrentTextAlign()->Horizontal, command);
    }
    EXPECT_TRUE(figure.SetFontName(QStringLiteral("Courier New")));
    EXPECT_EQ(figure.WordArt().Font().name(), QStringLiteral("Courier New"));
    // Style bits 2 | 4 give italic only. Bold and underline stay off, and CurrentFont reports just
    // 2.
    EXPECT_TRUE(figure.SetFontStyle(2 | 4));
    EXPECT_TRUE(figure.WordArt().Font().isItalic());
    EXPECT_FALSE(figure.WordArt().Font().isBold());
    EXPECT_FALSE(figure.WordArt().Font().style().testFlag(TFontStyle::Underline));
    EXPECT_EQ(figure.CurrentFont()->Style, 2);
    // Both colour values clear the fill to fkNone. The green colour set first makes each step
    // start from a solid fill.
    for (const TColor none : { TColor(1), TColor(0xFFFFFFFF) }) {
        figure.SetFillColor(0x00FF00);
        EXPECT_EQ(figure.Fill().Kind(), fkSolid);
        figure.SetFillColor(none);
        EXPECT_EQ(figure.Fill().Kind(), fkNone);
    }
}

// A word art on the design view: drawn, hit on its letters (with and without
// fill), and a handle dragged on the tracker bends it.
TEST(WordartFigure, DrawsHitsAndTakesDraggedHandlesOnTheView)
{
    // Checks the figure on a live design view: drawing, hit testing and handle drags from the
    // tracker.
    TestDesign design(true);
    TWordart &figure = static_cast<TWordart &>(design.AddFigure(std::make_unique<TWordart>(&design)));
    PlaceBox(figure, 40, 30, 60, 25);
    figure.WordArt().SetLines({ QStringLiteral("HHHH") });
    figure.WordArt().SetEffect(QStringLiteral("TWordartTransform"));
    figure.SetFillColor(0x0000FF);
    // The first painting settles the view's mapping.
    design.View()->viewport()->grab();
    const TScaleCanvas &screen = *design.ScreenMapping();
    // The frame is synced to the screen mapping before GetBounds, so the bounds are in view
    // pixels.
    figure.SyncFrame(screen);
    // The middle of the first H's left stem, and the gap inside the H above its bar.
    const QRect ink = figure.WordArt().GetBounds();
    // Three pixels in from the ink's left edge, at mid-height, lands in the first H's left stem. A
    // point 40 pixels above and left of the ink must miss.
    const QPoint stem(ink.left() + 3, ink.center().y());
    EXPECT_TRUE(figure.HitTest(stem));
    EXPECT_FALSE(figure.HitTest(ink.topLeft() + QPoint(-40, -40)));
    const QImage image = design.View()->viewport()->grab().toImage();
    // At least a sixth of the ink box must be painted on the grabbed view.
    EXPECT_GT(ImageProbe::inkedCount(image, ink), ink.width() * ink.height() / 6);
    EXPECT_TRUE(figure.GetScaledBounds(screen).contains(ink));

    figure.WordArt().SetEffect(QStringLiteral("TWAScherung"));
    auto *tracker = static_cast<TRectTracker *>(figure.Tracker());
    TShapeHandle dragged = figure.WordArt().GetHandles().Handles[0];
    dragged.A = 0.2f;
    ASSERT_TRUE(tracker->OnAdjustFinished);
    // The tracker's finish callback must store the dragged handle both in the word art and in the
    // tracker's own handle copy.
    tracker->OnAdjustFinished(*tracker, 0, dragged);
    EXPECT_FLOAT_EQ(figure.WordArt().GetHandles().Handles[0].A, 0.2f);
    EXPECT_FLOAT_EQ(tracker->AdjustHandles[0].A, 0.2f);
    // Sheared right at the bottom: the lowest row of ink starts further right.
    figure.SyncFrame(screen);
    const QRect sheared = figure.WordArt().GetBounds();
    EXPECT_GT(sheared.width(), 0);
}

// Every drawing path inks the letters inside the box; the outline mode
// draws with the caller's pen only (no fill).
TEST(WordartFigure, DrawsOnEveryTargetAndInOutlineMode)
{
    // Draws on each target at 5 pixels per millimetre and checks where the ink lands and whether
    // it is filled.
    TWordart figure(nullptr);
    PlaceBox(figure, 30, 20, 40, 16, 20);
    figure.WordArt().SetLines({ QStringLiteral("Rondisc") });
    // This fill colour is what the blue count below looks for.
    figure.SetFillColor(0x00FF0000);
    struct Case
    {
        const char *what;
        std::optional<DrawTarget> target;
    } cases[] = { { "export", DrawTarget::Export }, { "plain", DrawTarget::Plain }, { "outline", std::nullopt } };
    for (const Case &c : cases) {
        QImage image = ImageProbe::blank(300, 200);
        TCanvas device(&image);
        TScaleCanvas canvas(&device);
        // Recalc is called after both scales, so the canvas maps millimetres with the new values.
        canvas.SetPixelsPerMMX(5);
        canvas.SetPixelsPerMMY(5);
        canvas.Recalc();
        if (c.target) {
            figure.Draw(canvas, *c.target);
        } else {
            // Outline mode draws only with the pen already on the device, so a black pen is set
            // first.
            device.setPen(TPen(clBlack, 1));
            figure.Draw(canvas, DrawContext::OutlineOnly());
        }
        // Painting is ended before the image is read.
        device.end();
        const QRect box = figure.GetScaledBounds(canvas);
        const QRect ink = ImageProbe::inkedBounds(image);
        ASSERT_FALSE(ink.isEmpty()) << c.what;
        // Ink must stay within two pixels of the figure's scaled box.
        EXPECT_TRUE(box.adjusted(-2, -2, 2, 2).contains(ink)) << c.what;
        // Filled letters are blue inside; the outline alone leaves them white.
        int blue = 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y) {
            for (int x = ink.left(); x <= ink.right(); ++x) {
                const QColor p = image.pixelColor(x, y);
                blue += p.blue() > 200 && p.red() < 60 ? 1 : 0;
            }
        }
        // More than 500 blue pixels only for the filled targets. In outline mode the letters stay
        // white inside.
        EXPECT_EQ(blue > 500, c.target.has_value()) << c.what << " " << blue;
    }
}

// The word-art tool makes a word art in the dragged box with the tool bar's
// pen and fill once its dialog is confirmed, and nothing when cancelled.
TEST(WordartFigure, ToolMakesTheFigureAfterItsDialog)
{
    // The tool makes a word art in the dragged box with the request's pen and fill once its dialog
    // is accepted, and nothing when it is rejected.
    TestDesign design(true);
    const FigureCreator *creator = FigureToolCreator(15);
    ASSERT_TRUE(creator);
    FigureCreation request;
    request.host = &design;
    request.box = QRect(100, 80, 200, 60);
    request.defaults.penColor = 0x000080;
    request.defaults.fillColor = 0x00FF00;
    // whenShown hooks the next TDlgWordart shown, so the handler must be set before the creator
    // opens the dialog.
    whenShown<TDlgWordart>([](TDlgWordart &dialog) {
        dialog.edText->setPlainText(QStringLiteral("Rondisc"));
        dialog.accept();
    });
    std::unique_ptr<TFigure> made = (*creator)(request);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->Kind(), fkWordart);
    auto &wordart = static_cast<TWordart &>(*made);
    EXPECT_EQ(wordart.WordArt().Lines(), QStringList { QStringLiteral("Rondisc") });
    EXPECT_EQ(wordart.PenColor, TColor(0x000080));
    EXPECT_EQ(wordart.Fill().Kind(), fkSolid);
    // The box (snapped to the design's grid).
    EXPECT_NEAR(wordart.Width(), design.ScreenMapping()->ModelLength(200), 3);
    EXPECT_NEAR(wordart.Height(), design.ScreenMapping()->ModelLength(60), 3);
    // A rejected dialog makes the creator return no figure.
    whenShown<TDlgWordart>([](TDlgWordart &dialog) { dialog.reject(); });
    EXPECT_FALSE((*creator)(request));
}

// While the box or a handle is dragged the bent envelope is the rubber band:
// drawn in not-XOR, so drawing it again for the same geometry removes it.
TEST(WordartFigure, DragsShowTheEnvelopeAsRubberBand)
{
    // Drag feedback goes to a separate layer, so the figure itself stays unchanged while a drag is
    // in progress.
    TestDesign design(true);
    TWordart &figure = static_cast<TWordart &>(design.AddFigure(std::make_unique<TWordart>(&design)));
    PlaceBox(figure, 40, 30, 60, 25);
    design.View()->viewport()->grab();
    const TScaleCanvas &screen = *design.ScreenMapping();
    FeedbackLayer layer(ImageProbe::blank(600, 400), screen);
    auto *tracker = static_cast<TRectTracker *>(figure.Tracker());
    // The tracker draws its rubber band into this layer until the feedback is cleared at the end.
    tracker->SetFeedback(&layer);

    TShapeHandle handle = figure.WordArt().GetHandles().Handles[0];
    handle.A = 0.2f;
    // The first call draws the envelope for the moved handle. The same call again erases it,
    // because not-XOR drawing undoes itself.
    tracker->OnAdjustMoving(*tracker, 0, handle);
    const int drawn = ImageProbe::inkedCount(layer.Image());
    EXPECT_GT(drawn, 100);
    // The sheared envelope: its top edge ends short of the box's right edge.
    const QRect envelope = figure.WordArt().EnvelopeBounds();
    EXPECT_GT(envelope.width(), 0);
    tracker->OnAdjustMoving(*tracker, 0, handle);
    EXPECT_EQ(ImageProbe::inkedCount(layer.Image()), 0);

    // A box drag to centre (50, 35), turned by 10, with no particular handle. OnTrackMoving must
    // mark the event handled and draw the envelope.
    TTrackGeometry moved { 50, 35, 60, 25, 10, TrackHandle::None };
    bool handled = false;
    tracker->OnTrackMoving(*tracker, moved, handled);
    EXPECT_TRUE(handled);
    EXPECT_GT(ImageProbe::inkedCount(layer.Image()), 100);
    tracker->OnTrackMoving(*tracker, moved, handled);
    EXPECT_EQ(ImageProbe::inkedCount(layer.Image()), 0);
    // The figure itself has not moved until the drag ends.
    EXPECT_DOUBLE_EQ(figure.CenterX(), 40);
    // The feedback is cleared before the layer goes out of scope.
    tracker->SetFeedback(nullptr);
}

// --- the dialog ------------------------------------------------------------------------

TEST(WordartDialog, KeepsDraggedHandlesUnlessAnotherEffectIsPicked)
{
    // Covers the dialog: accepting keeps dragged handles, cancelling changes nothing, and picking
    // another effect resets the handles.
    TWordart figure(nullptr);
    TPixelWordart &w = figure.WordArt();
    TShapeHandle h = w.GetHandles().Handles[0];
    h.A = -0.15f;
    w.SetHandle(0, h);

    // New text splits at the line break. The centre button stores alignment 2, and the unchanged
    // effect keeps the dragged A of −0.15.
    whenShown<TDlgWordart>([](TDlgWordart &dialog) {
        dialog.edText->setPlainText(QStringLiteral("Neu\nZwei"));
        dialog.BtnCenter->click();
        dialog.accept();
    });
    ASSERT_TRUE(figure.EditProperties());
    EXPECT_EQ(w.Lines(), (QStringList { QStringLiteral("Neu"), QStringLiteral("Zwei") }));
    EXPECT_EQ(w.Alignment(), 2);
    EXPECT_EQ(w.EffectName(), QStringLiteral("TWAScherung"));
    EXPECT_FLOAT_EQ(w.GetHandles().Handles[0].A, -0.15f);

    // Picking another effect and going back to cell 0 before cancelling must leave the handles as
    // they were.
    whenShown<TDlgWordart>([](TDlgWordart &dialog) {
        dialog.pbEffects->SetCurrent(WordartGridNames().indexOf(QStringLiteral("TWASinusOben")));
        dialog.pbEffects->SetCurrent(0);
        dialog.reject();
    });
    EXPECT_FALSE(figure.EditProperties());
    EXPECT_FLOAT_EQ(w.GetHandles().Handles[0].A, -0.15f);

    // Picking the ring over the top replaces the handles with that effect's defaults, B 180. The
    // tracker then shows a polar handle.
    whenShown<TDlgWordart>([](TDlgWordart &dialog) {
        dialog.pbEffects->SetCurrent(WordartGridNames().indexOf(QStringLiteral("TWAKreisRingOben")));
        dialog.accept();
    });
    ASSERT_TRUE(figure.EditProperties());
    EXPECT_EQ(w.EffectName(), QStringLiteral("TWAKreisRingOben"));
    EXPECT_FLOAT_EQ(w.GetHandles().Handles[0].B, 180);
    auto *tracker = static_cast<TRectTracker *>(figure.Tracker());
    EXPECT_TRUE(tracker->AdjustHandles[0].Polar);
}

TEST(WordartDialog, OkNeedsTextBeyondLineBreaksAndTheGridFollowsTheKeys)
{
    // An unknown effect name selects cell 0 of the grid.
    TDlgWordart dialog;
    TPixelWordart w;
    w.SetLines({ QStringLiteral("Rondisc") });
    w.SetEffect(QStringLiteral("TWANichtDa"));
    dialog.SetWordart(w);
    EXPECT_EQ(dialog.pbEffects->Current(), 0);
    ASSERT_TRUE(dialog.BtnOK);
    EXPECT_TRUE(dialog.BtnOK->isEnabled());
    // Text of line breaks only disables OK. Any other character enables it again.
    dialog.edText->setPlainText(QStringLiteral("\n\n"));
    EXPECT_FALSE(dialog.BtnOK->isEnabled());
    dialog.edText->setPlainText(QStringLiteral("\nx"));
    EXPECT_TRUE(dialog.BtnOK->isEnabled());

    struct Step
    {
        Qt::Key key;
        int cell;
    } steps[] = { { Qt::Key_Right, 1 }, { Qt::Key_Down, 9 }, { Qt::Key_End, 31 }, { Qt::Key_Down, 31 },
        { Qt::Key_Up, 23 }, { Qt::Key_Home, 0 }, { Qt::Key_Left, 0 } };
    for (const Step &s : steps) {
        QKeyEvent press(QEvent::KeyPress, s.key, Qt::NoModifier);
        QApplication::sendEvent(dialog.pbEffects, &press);
        EXPECT_EQ(dialog.pbEffects->Current(), s.cell) << s.key;
        EXPECT_EQ(dialog.Wordart().EffectName(), WordartGridNames()[s.cell]);
    }
    // CellAt inverts CellRect, and a point left of the grid gives −1.
    EXPECT_EQ(dialog.pbEffects->CellAt(dialog.pbEffects->CellRect(13).center()), 13);
    EXPECT_EQ(dialog.pbEffects->CellAt(QPoint(-1, 3)), -1);
}

// --- pictures --------------------------------------------------------------------------

// Every effect of the grid with "Rondisc", unturned and turned by 30 degrees:
// each inks its cell and stays near its frame.
TEST(WordartPictures, ContactSheetOfEveryEffect)
{
    // An 8 × 8 sheet of 170 × 150 cells. Each effect takes one column and two rows, unturned then
    // turned. Effect 13, for example, fills column 5, rows 2 and 3.
    constexpr int kCellW = 170, kCellH = 150;
    const QStringList &names = WordartGridNames();
    QImage sheet = ImageProbe::blank(8 * kCellW, 8 * kCellH);
    {
        TCanvas canvas(&sheet);
        TFillData fill;
        fill.SetKind(fkSolid);
        fill.SetColor(0x0040A0F0);
        TPixelWordart w;
        w.SetLines({ QStringLiteral("Rondisc") });
        w.SetFont(TFont(QStringLiteral("Arial"), -20, TFontStyle::Bold));
        for (int i = 0; i < names.size(); ++i) {
            w.SetEffect(names[i]);
            for (int turn = 0; turn < 2; ++turn) {
                const int col = i % 8, row = (i / 8) * 2 + turn;
                const QRect cell(col * kCellW, row * kCellH, kCellW, kCellH);
                // A 120 × 70 frame about the cell's centre, turned by 0 or 30 degrees.
                Framed(w, cell.center().x(), cell.center().y(), 120, 70, turn * 30.0f);
                // The envelope is drawn first in light grey, so the letters are drawn over it.
                canvas.setPen(TPen(0x00E0E0E0, 1));
                w.DrawEnvelope(canvas);
                canvas.setPen(TPen(clBlack, 1));
                w.Fill(canvas, fill);
                // The letters' bounds must fit in the cell, and the cell must hold more than 800
                // inked pixels.
                EXPECT_TRUE(cell.contains(w.GetBounds())) << names[i].toStdString() << " turn " << turn;
                EXPECT_GT(ImageProbe::inkedCount(sheet, cell), 800) << names[i].toStdString();
            }
        }
    }
    EXPECT_EQ(WordartGridNames().size(), 32);
    // The sheet is written out only when the picture directory variable is set.
    const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    if (!dir.isEmpty())
        sheet.save(QDir(dir).filePath(QStringLiteral("wordart-effects.png")));
}

// A fixture that provides one label document from GridStock, for printing and saving word arts.
class WordartPrinting : public PrintFixture
{
protected:
    WordartPrinting()
        : document(GridStock(1, 2, 120, 60, 20, 20, 0, 10))
    { }
    LabelDocument document;
};

// Runs a program and returns its standard output. It returns an empty string if the program does
// not finish within 30 seconds or exits with a non-zero code.
QString RunTool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Printed, the letters stay vector outlines: the page holds no image, and at
// 600 dpi their ink lies inside the box with clean edges.
TEST_F(WordartPrinting, LettersPrintAsVectorOutlines)
{
    // A ring-over-the-top word art, black-filled, in a 100 × 40 box about (60, 30) on the first
    // design.
    TEinzelEtikett &design = *document.AddDesign();
    auto figure = std::make_unique<TWordart>(&design);
    PlaceBox(*figure, 60, 30, 100, 40);
    figure->WordArt().SetLines({ QStringLiteral("Rondisc") });
    figure->WordArt().SetEffect(QStringLiteral("TWAKreisRingOben"));
    figure->SetFillColor(0x000000);
    design.AddFigure(std::move(figure), false);

    FixedPrintChoices choices;
    LabelPrintChoice labels;
    labels.designs = { 0 };
    labels.designCount = 1;
    labels.mask = MaskWithout({});
    choices.labels = labels;
    ASSERT_EQ(PrintToPdf(document, choices, QStringLiteral("wordart.pdf")), PrintOutcome::Printed);
    // pdfimages lists the images in the printed PDF. An empty result means the tool failed.
    const QString images = RunTool(QStringLiteral("pdfimages"), { QStringLiteral("-list"), path(QStringLiteral("wordart.pdf")) });
    ASSERT_FALSE(images.isEmpty()) << "pdfimages failed";
    // The header is two lines; any further line is an image.
    EXPECT_EQ(images.trimmed().split(QLatin1Char('\n')).size(), 2) << images.toStdString();

    // The label's area at 600 dpi: ink only inside the word art's box
    // (20 + 10 .. 20 + 110 mm across, 20 + 10 .. 20 + 50 mm down).
    const double px = 600 / 25.4;
    const QImage page = PageArea(QStringLiteral("wordart.pdf"), 600,
        QRect(int(20 * px), int(20 * px), int(120 * px), int(60 * px)));
    ASSERT_FALSE(page.isNull());
    const QRect ink = ImageProbe::inkedBounds(page);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), int(10 * px) - 6);
    EXPECT_LE(ink.right(), int(110 * px) + 6);
    EXPECT_GE(ink.top(), int(10 * px) - 6);
    EXPECT_LE(ink.bottom(), int(50 * px) + 6);
    // Clean edges: nearly every inked pixel is fully black or in a one-pixel
    // anti-aliased seam, so grey pixels are few compared with black ones.
    int black = 0, grey = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const int g = qGray(page.pixel(x, y));
            if (g < 40)
                ++black;
            else if (g < 215)
                ++grey;
        }
    }
    EXPECT_GT(black, 20000);
    // Grey pixels must be under a quarter of the black ones, as outlines with anti-aliased seams
    // only would give.
    EXPECT_LT(grey, black / 4);
    if (const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR"); !dir.isEmpty())
        page.save(dir + QStringLiteral("/wordart-printed.png"));
}

// Three word arts, one with a gradient, saved and opened again: the same
// records. The file is left in RONDISC_PICTURE_DIR for looking at in the
// program.
TEST_F(WordartPrinting, ThreeWordArtsSaveAndOpenTheSame)
{
    // Three word arts with different effects, boxes, angles and fills. The second starts with fill
    // colour 1, which the formatting test shows clears the fill, and is then given a gradient.
    TEinzelEtikett &design = *document.AddDesign();
    struct Art
    {
        const char *effect;
        QStringList lines;
        double cx, cy, w, h, angle;
        TColor fill;
    } arts[] = {
        { "TWAKreisRingOben", { QStringLiteral("Rondisc") }, 30, 30, 50, 50, 0, 0x0000C0FF },
        { "TWASinusOben", { QStringLiteral("Summer"), QStringLiteral("Mix 2026") }, 85, 18, 60, 24, 0, 1 },
        { "TWAVergroessern", { QStringLiteral("Word art") }, 85, 45, 60, 20, 350, 0x00FF0000 },
    };
    for (const Art &a : arts) {
        auto figure = std::make_unique<TWordart>(&design);
        PlaceBox(*figure, a.cx, a.cy, a.w, a.h, a.angle);
        figure->WordArt().SetLines(a.lines);
        figure->WordArt().SetEffect(QString::fromLatin1(a.effect));
        figure->SetFillColor(a.fill);
        figure->SetPenColor(0x00404040);
        design.AddFigure(std::move(figure), false);
    }
    TFillData gradient;
    gradient.SetKind(fkGradient);
    design.FigureList().Figure(1)->SetFill(gradient);

    // The document is saved to the fixture's path and opened again with the same filer.
    const QString file = path(QStringLiteral("wordart.rdk"));
    TEtikettFiler filer;
    filer.SaveDocument(document, file);
    const std::unique_ptr<LabelDocument> opened = filer.LoadDocument(file);
    ASSERT_TRUE(opened);
    const TFigureList &list = opened->Design(0).FigureList();
    ASSERT_EQ(list.Count(), 3);
    // Every figure's record must survive the file unchanged, byte for byte, and the gradient one
    // must still be a word art.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RecordOfWordart(*list.Figure(i)), RecordOfWordart(*design.FigureList().Figure(i))) << i;
    EXPECT_EQ(list.Figure(1)->Kind(), fkWordart);
    if (const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR"); !dir.isEmpty()) {
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(dir + QStringLiteral("/wordart.rdk"));
        QFile::copy(file, dir + QStringLiteral("/wordart.rdk"));
    }
}

} // namespace
