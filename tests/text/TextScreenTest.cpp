/*
 * Draws text figures onto a QImage through a view's scale canvas, then checks the result by pixels
 * and hit tests. ScreenView supplies the DocumentView the document needs: a 600 by 400 window
 * showing a 210 by 297 template, with hooks that do nothing. The TextOnScreen fixture links
 * document, design, image and canvas so that every Draw lands in image. Tests place figures with
 * Add, map their boxes to device pixels with DeviceBox, and probe the image by colour or by ink
 * bounds.
 */
#include "text/FieldText.h"
#include "text/RotateText.h"
#include "text/Text.h"

#include "core/fill/FillData.h"
#include "core/view/PYWindow.h"
#include "document/DocumentView.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/DrawContext.h"
#include "support/ImageProbe.h"

#include <gtest/gtest.h>

namespace {

class ScreenView : public DocumentView
{
public:
    ScreenView()
    {
        view.resize(600, 400);
        view.SetTemplateWidth(210);
        view.SetTemplateHeight(297);
    }
    TPYWindow *View() const override { return &view; }
    const TScaleCanvas *ScreenMapping() const override { return &view.Scaler(); }
    bool LabelClipActive() const override { return false; }
    QList<Region> ScreenClipRegions() const override { return {}; }
    void RefreshTools() override { }
    void SelectArrowTool() override { }
    void DocumentModified() override { }
    void FieldListChanged() override { }
    const TFillData &CurrentFill() const override { return fill; }
    TColor CurrentPenColor() const override { return clBlack; }

    // Mutable, so the const View() override can hand out a non-const pointer to it.
    mutable TPYWindow view;
    TFillData fill;
};

// A design on a view whose scale canvas draws into an image.
class TextOnScreen : public ::testing::Test
{
protected:
    TextOnScreen()
    {
        // The view is set on the document before the design is created, and the canvas wraps
        // image, so whatever the scaler draws ends up in image.
        document.SetView(&window);
        design = std::make_unique<TEinzelEtikett>(&document);
        image.fill(Qt::white);
        canvas = std::make_unique<TCanvas>(&image);
        window.view.Scaler().SetCanvas(canvas.get());
        // ZoomAt(50, 45, 1) fixes the starting mapping; tests that change the zoom call it again.
        window.view.ZoomAt(50, 45, 1);
    }
    ~TextOnScreen() override
    {
        // The design goes first, then the scaler lets go of the canvas; the canvas is destroyed
        // with the members right after this body because it is declared last.
        design.reset();
        window.view.Scaler().SetCanvas(nullptr);
    }

    template<typename T> T &Add(double x, double y, double w, double h)
    {
        auto figure = std::make_unique<T>(design.get());
        figure->SetWidth(w);
        figure->SetHeight(h);
        figure->SetLeft(x);
        figure->SetTop(y);
        // AddFigure hands back the stored figure as a TFigure reference, which is cast back to T;
        // from here the design owns the figure.
        return static_cast<T &>(design->AddFigure(std::move(figure), false));
    }

    // The two corners are mapped separately, so the rectangle spans left/top to right/bottom in
    // device pixels at the current zoom.
    QRect DeviceBox(const TFigure &f) const
    {
        const TScaleCanvas &s = window.view.Scaler();
        return QRect(QPoint(s.DeviceX(float(f.GetLeft())), s.DeviceY(float(f.GetTop()))),
            QPoint(s.DeviceX(float(f.GetRight())), s.DeviceY(float(f.GetBottom()))));
    }

    // Counts the pixels of one RGB colour in an inclusive area clamped to the image, ignoring
    // alpha through the 0xFFFFFF mask.
    int CountColour(QRgb colour, QRect area) const
    {
        int count = 0;
        for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
            for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
                count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
        return count;
    }

    void SavePicture(const QString &name) const
    {
        if (const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR"); !dir.isEmpty())
            image.save(dir + QLatin1Char('/') + name);
    }

    ScreenView window;
    LabelDocument document;
    std::unique_ptr<TEinzelEtikett> design;
    QImage image { 600, 400, QImage::Format_ARGB32_Premultiplied };
    std::unique_ptr<TCanvas> canvas;
};

TEST_F(TextOnScreen, PlaceholdersExpandOnTheScreenAndHitTestsFollowTheText)
{
    TText &text = Add<TText>(20, 20, 60, 20);
    text.Text = QStringLiteral("No. {lfdNr}");
    // Drawing to the screen expands the placeholder into ShownText, where {lfdNr} gives 1.
    text.Draw(window.view.Scaler(), DrawTarget::Screen);
    EXPECT_EQ(text.ShownText, QStringLiteral("No. 1"));
    const QRect box = DeviceBox(text);
    const QRect ink = ImageProbe::inkedBounds(image);
    // All ink must lie inside the box grown by one pixel, and it must be more than 10 pixels wide
    // once a 2-pixel border is cut away.
    EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(ink));
    const QRect textInk = ImageProbe::inkedBounds(image.copy(box.adjusted(2, 2, -2, -2)));
    EXPECT_GT(textInk.width(), 10);
    // Hit tests go by the text, not the box: the centre hits, while a point 3 pixels inside the
    // top-left corner does not.
    EXPECT_TRUE(text.HitTest(box.center()));
    EXPECT_FALSE(text.HitTest(QPoint(box.left() + 3, box.top() + 3))); // in the box, off the text
}

TEST_F(TextOnScreen, EmptyFieldShowsADottedRedFrameAndFieldNamesOnRequest)
{
    const QString empty = design->FieldList().Add(QStringLiteral("Leer"), QString());
    const QString full = design->FieldList().Add(QStringLiteral("Interpret"), QStringLiteral("Band"));
    TFieldText &blank = Add<TFieldText>(20, 20, 60, 20);
    blank.SetFieldId(empty);
    TFieldText &named = Add<TFieldText>(20, 50, 60, 20);
    named.SetFieldId(full);
    // Field names are on only for these two draws and are switched off again, so other tests start
    // without them.
    SetShowFieldNames(true);
    blank.Draw(window.view.Scaler(), DrawTarget::Screen);
    named.Draw(window.view.Scaler(), DrawTarget::Screen);
    SetShowFieldNames(false);
    SavePicture(QStringLiteral("fieldtexts.png"));
    // The blank field's frame gives more than 20 pure red pixels within one pixel around its box;
    // the filled field gives none.
    EXPECT_GT(CountColour(qRgb(255, 0, 0), DeviceBox(blank).adjusted(-1, -1, 1, 1)), 20);
    EXPECT_EQ(CountColour(qRgb(255, 0, 0), DeviceBox(named).adjusted(-1, -1, 1, 1)), 0);
    // The field name in light blue ($FF8080), in the corner opposite the
    // centred text: top left.
    const QRect namedBox = DeviceBox(named);
    int blue = 0;
    // Scans the top-left quarter of the named box for pixels with blue above 200 and red between
    // 60 and 230.
    for (int y = namedBox.top(); y < namedBox.center().y(); ++y)
        for (int x = namedBox.left(); x < namedBox.center().x(); ++x) {
            const QColor c = image.pixelColor(x, y);
            blue += c.blue() > 200 && c.red() < 230 && c.red() > 60 ? 1 : 0;
        }
    EXPECT_GT(blue, 5);
}

TEST_F(TextOnScreen, CircularTextIsSquareAndHitOnItsArc)
{
    const TScaleCanvas &s = window.view.Scaler();
    TRotateText &circle = Add<TRotateText>(0, 0, 10, 10);
    const int x1 = s.DeviceX(20), y1 = s.DeviceY(20);
    // The device rect spans 40 by 30 document units, and the figure becomes 30 by 30, the size of
    // the shorter side.
    circle.SetFromDeviceRect(x1, y1, s.DeviceX(60), s.DeviceY(50));
    EXPECT_NEAR(circle.Width(), 30, 0.01);
    EXPECT_NEAR(circle.Height(), 30, 0.01);
    circle.Text = QStringLiteral("CD TITLE 2026");
    circle.Font.setSize(20);
    circle.Draw(window.view.Scaler(), DrawTarget::Screen);
    SavePicture(QStringLiteral("circle-screen.png"));
    const QRect box = DeviceBox(circle);
    // Halfway across the ring's band below the box top, using the radii from the last Draw.
    const QPoint topOfRing(box.center().x(), box.top() + (circle.ArcInfo.OuterRadius - circle.ArcInfo.InnerRadius) / 2);
    EXPECT_TRUE(circle.HitTest(topOfRing));
    EXPECT_FALSE(circle.HitTest(box.center()));
    // With the text at the top, neither the centre nor the bottom edge hits; after switching to
    // kCircleTextBottom and drawing again, the bottom hits and the top no longer does.
    EXPECT_FALSE(circle.HitTest(QPoint(box.center().x(), box.bottom() - 2)));
    circle.Direction = kCircleTextBottom;
    circle.Draw(window.view.Scaler(), DrawTarget::Screen);
    EXPECT_TRUE(circle.HitTest(QPoint(box.center().x(), box.bottom() - 3)));
    EXPECT_FALSE(circle.HitTest(topOfRing));
}

} // namespace

#include "text/FieldDrop.h"

#include <QMimeData>

namespace {

TEST_F(TextOnScreen, DroppedFieldNameMakesAFieldTextAtTheDropPoint)
{
    const QString id = design->FieldList().Add(QStringLiteral("Interpret"), QStringLiteral("The Band"));
    // The drag data carries the id there and back, while data of the right MIME type without a
    // valid id, and empty data, both give an empty id.
    const std::unique_ptr<QMimeData> data = FieldDragData(id);
    EXPECT_EQ(DraggedFieldId(*data), id);
    QMimeData foreign;
    foreign.setData(QString::fromLatin1(kFieldMimeType), "no id");
    EXPECT_TRUE(DraggedFieldId(foreign).isEmpty());
    EXPECT_TRUE(DraggedFieldId(QMimeData()).isEmpty());

    ToolDefaults defaults;
    defaults.fontName = QStringLiteral("Times New Roman");
    defaults.fontSize = 14;
    defaults.horizontalAlign = 2;
    const QPoint drop(300, 200);
    // The dropped figure is centred on the drop point within one device pixel; it takes the
    // field's value as its text, and its font and alignment from the defaults.
    auto figure = CreateDroppedFieldText(*design, id, drop, defaults);
    ASSERT_TRUE(figure);
    const TScaleCanvas &s = window.view.Scaler();
    EXPECT_NEAR(s.DeviceX(float(figure->CenterX())), drop.x(), 1);
    EXPECT_NEAR(s.DeviceY(float(figure->CenterY())), drop.y(), 1);
    EXPECT_EQ(figure->FieldId(), id);
    EXPECT_EQ(figure->Text, QStringLiteral("The Band"));
    EXPECT_EQ(figure->Font.name(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(figure->HAlign, 2);
    // An id that is not in the field list gives no figure.
    EXPECT_FALSE(CreateDroppedFieldText(*design, QStringLiteral("999999"), drop, defaults));
}

} // namespace

namespace {

TEST_F(TextOnScreen, DesignWithBoxCircularAndFieldTextsAtZoomOneAndFour)
{
    const QString id = design->FieldList().Add(QStringLiteral("Interpret"), QStringLiteral("The Band {lfdNr}"));
    design->FieldList().Add(QStringLiteral("Leer"), QString());
    TText &box = Add<TText>(10, 10, 50, 25);
    box.Text = QStringLiteral("Summer holidays {DatumKurz}\r\nBeach party with friends");
    box.HAlign = 3;
    box.SetAngle(350);
    TRotateText &circle = Add<TRotateText>(45, 20, 50, 50);
    circle.Text = QStringLiteral("CD TITLE 2026");
    TFieldText &field = Add<TFieldText>(10, 50, 40, 12);
    field.SetFieldId(id);
    TFieldText &blank = Add<TFieldText>(55, 72, 35, 10);
    // The last id added belongs to the empty "Leer" field.
    blank.SetFieldId(design->FieldList().Ids().last());
    // Each zoom starts from a white image, centres the view on a different point and paints the
    // whole design; more than 2000 inked pixels are expected each time.
    for (const float zoom : { 1.0f, 4.0f }) {
        SCOPED_TRACE(zoom);
        image.fill(Qt::white);
        window.view.ZoomAt(zoom == 1 ? 50 : 35, zoom == 1 ? 45 : 20, zoom);
        design->PaintAll(window.view.Scaler());
        SavePicture(QStringLiteral("design-zoom%1.png").arg(zoom));
        EXPECT_GT(ImageProbe::inkedCount(image), 2000);
    }
}

} // namespace
