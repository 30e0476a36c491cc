// Pictures of the controls: each shows its texts and the colours it was
// given. Set RONDISC_PICTURE_DIR to a folder to keep one PNG per control there
// for looking at them.
#include "app/controls/AlignmentGroup.h"
#include "app/controls/ColorColumn.h"
#include "app/controls/ColorPopupButton.h"
#include "app/controls/FontNameCombo.h"
#include "app/controls/FontSizeCombo.h"
#include "app/controls/FontStyleButtons.h"
#include "app/controls/GridStepButton.h"
#include "app/controls/KVLineal.h"
#include "app/controls/PMTTabSet.h"
#include "app/controls/PenWidthButton.h"
#include "app/controls/ToolPanel.h"
#include "app/controls/ZoomBar.h"
#include "support/WidgetPicture.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Flushes posted events so layout and texts are settled before the picture is taken and checked
// under the given name.
QImage keep(QWidget &widget, const QString &name)
{
    QCoreApplication::sendPostedEvents();
    return WidgetPicture::Check(widget, name);
}

// The two rulers around an empty view, with the zero mark 40 pixels in.
QWidget *rulerPair(QWidget *parent, double zoom)
{
    auto *box = new QWidget(parent);
    auto *grid = new QGridLayout(box);
    grid->setSpacing(0);
    // No spacing or margins, so the rulers meet the view's edges exactly.
    grid->setContentsMargins(0, 0, 0, 0);
    auto *horizontal = new TKVLineal(Qt::Horizontal, box);
    auto *vertical = new TKVLineal(Qt::Vertical, box);
    for (TKVLineal *ruler : { horizontal, vertical }) {
        // 96.0 / 25.4 is 96 per inch expressed per millimetre, about 3.78.
        ruler->SetZoom(zoom, 96.0 / 25.4);
        ruler->SetZeroPosition(40);
    }
    horizontal->SetMarker(140);
    auto *view = new QWidget(box);
    view->setFixedSize(420, 200);
    view->setAutoFillBackground(true);
    // The horizontal ruler sits above the view and the vertical one to its left; grid cell (0, 0)
    // stays empty.
    grid->addWidget(horizontal, 0, 1);
    grid->addWidget(vertical, 1, 0);
    grid->addWidget(view, 1, 1);
    return box;
}

TEST(Gallery, Controls)
{
    QWidget rulers;
    auto *rulerLayout = new QVBoxLayout(&rulers);
    rulerLayout->addWidget(rulerPair(&rulers, 1.0));
    rulerLayout->addWidget(rulerPair(&rulers, 2.0));
    rulers.show();
    keep(rulers, QStringLiteral("rulers-zoom-1-and-2"));

    ToolPanel panel;
    panel.SetToolAvailable(ToolLine, true);
    panel.SetToolAvailable(ToolRectangle, true);
    panel.resize(panel.sizeHint());
    panel.show();
    keep(panel, QStringLiteral("tool-panel"));

    ColorColumn column;
    column.resize(column.sizeHint());
    column.show();
    keep(column, QStringLiteral("colour-column"));

    // Set before the palette opens, so it is listed as a custom colour. More than 20 pixels of it
    // show that its cell is drawn.
    QColorDialog::setCustomColor(0, QColor(0x12, 0x80, 0x70));
    ColorPopupButton fill(ColorPopupButton::Kind::Fill);
    fill.SetColor(ColorRef::fromRgb(0xFF, 0x99, 0x00));
    fill.show();
    fill.PopupMenu()->popup(QPoint(0, 0));
    const QImage palette = keep(*fill.PopupMenu(), QStringLiteral("fill-palette-open"));
    EXPECT_GT(WidgetPicture::ColorCount(palette, QColor(0x12, 0x80, 0x70)), 20) << "the custom colour";
    fill.PopupMenu()->close();

    QWidget bar;
    auto *row = new QHBoxLayout(&bar);
    // Widgets made with new and a parent are deleted together with that parent at the end of the
    // test.
    auto *pen = new ColorPopupButton(ColorPopupButton::Kind::Pen, &bar);
    pen->SetColor(ColorRef::fromRgb(0, 0, 0xFF));
    row->addWidget(pen);
    row->addWidget(new ColorPopupButton(ColorPopupButton::Kind::Fill, &bar));
    auto *font = new ColorPopupButton(ColorPopupButton::Kind::Font, &bar);
    font->SetColor(ColorRef::fromRgb(0xFF, 0, 0));
    row->addWidget(font);
    auto *width = new PenWidthButton(&bar);
    width->SetPenWidth(0.7);
    row->addWidget(width);
    row->addWidget(new GridStepButton(&bar));
    auto *name = new FontNameCombo(&bar);
    name->SetFontName(QStringLiteral("Arial"));
    row->addWidget(name);
    row->addWidget(new FontSizeCombo(&bar));
    auto *styles = new FontStyleButtons(&bar);
    styles->SetFontStyle(FontStyleButtons::Bold);
    row->addWidget(styles);
    auto *horizontal = new AlignmentGroup(Qt::Horizontal, &bar);
    horizontal->SetAlignment(1);
    row->addWidget(horizontal);
    row->addWidget(new AlignmentGroup(Qt::Vertical, &bar));
    bar.show();
    const QImage controls = keep(bar, QStringLiteral("tool-bar-controls"));
    // The pen's blue and the font's red, both set above, must each cover more than 10 pixels of
    // the bar.
    EXPECT_GT(WidgetPicture::ColorCount(controls, QColor(0, 0, 0xFF)), 10) << "the pen colour";
    EXPECT_GT(WidgetPicture::ColorCount(controls, QColor(0xFF, 0, 0)), 10) << "the font colour";

    // The menu is opened for its picture and closed straight after.
    width->WidthMenu()->popup(QPoint(0, 0));
    keep(*width->WidthMenu(), QStringLiteral("pen-widths-open"));
    width->WidthMenu()->close();

    QWidget bottom;
    auto *bottomRows = new QVBoxLayout(&bottom);
    auto *tabs = new TPMTTabSet(&bottom);
    for (const QString &design :
        { QStringLiteral("Design 1"), QStringLiteral("Design 2"), QStringLiteral("Back") })
        tabs->addTab(design);
    // The second of three tabs is current, so the picture shows a selected tab that is not the
    // first one.
    tabs->setCurrentIndex(1);
    bottomRows->addWidget(tabs);
    auto *zoom = new ZoomBar(&bottom);
    zoom->SetTargets({ QStringLiteral("Ring 1"), QStringLiteral("Ring 2"), QStringLiteral("Label") });
    bottomRows->addWidget(zoom);
    bottom.show();
    keep(bottom, QStringLiteral("design-tabs-and-zoom-bar"));

    name->showPopup();
    // The open list is shown in its own popup window, so that window is pictured rather than the
    // combo box.
    keep(*name->view()->window(), QStringLiteral("font-names-open"));
    name->hidePopup();
}

} // namespace
