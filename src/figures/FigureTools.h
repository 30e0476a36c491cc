#pragma once

#include "platform/Color.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class FigureHost;
class QWidget;
class TFigure;

// The drawing tools by number: the design window's tools, the buttons of the
// main window's tool panel and the keys of the creation rules below.
enum ToolId : int {
    ToolSelect = 0,
    ToolLine = 1,
    ToolRectangle = 2,
    ToolEllipse = 3,
    ToolPicture = 7,
    ToolDirectory = 9,
    ToolZoom = 10,
    ToolRichText = 12,
    ToolCircularText = 13,
    ToolAutoShape = 14,
    ToolWordArt = 15,
    ToolBarcode = 16,
    ToolSymbol = 17,
    ToolTitleTable = 18,
};

// The tool bar's current values: the defaults of new figures and the values
// the tool bar applies to a selection.
struct ToolDefaults
{
    TColor penColor = 0;
    float penWidthMM = 0.1f;
    // 1 is "no colour": no fill.
    TColor fillColor = 1;
    QString fontName = QStringLiteral("Arial");
    int fontSize = 10;
    TColor fontColor = 0;
    // Bold 1, italic 2, underline 4.
    int fontStyle = 0;
    // Left 0, centre 1, right 2, justified 3 / top 0, middle 1, bottom 2.
    int horizontalAlign = 0;
    int verticalAlign = 0;
};

// What a drawing tool is given when the user has dragged (or clicked) on the
// design: the box and the two ends of the drag in the view's pixels, the
// tool bar's defaults, the auto-shape class picked in the fly-out, and the
// window a creation dialog is shown over.
struct FigureCreation
{
    FigureHost *host = nullptr;
    QRect box;
    QPoint start;
    QPoint end;
    ToolDefaults defaults;
    QString autoShapeClass;
    QWidget *dialogParent = nullptr;
};

// Makes the new figure of a tool, or null when the user cancelled its
// creation dialog. The design adds it as one undo step.
using FigureCreator = std::function<std::unique_ptr<TFigure>(const FigureCreation &request)>;

// The creation rules of the drawing tools by tool number (ToolId). Each figure subsystem registers its tools when the
// program starts (RegisterAllFigureKinds); a tool without a rule stays
// disabled in the main window.
void RegisterFigureTool(int tool, FigureCreator creator);
// The rule of |tool|, or null.
const FigureCreator *FigureToolCreator(int tool);
