#include "disc/DiscFigureKinds.h"

#include "core/fill/FillData.h"
#include "disc/DirOutline.h"
#include "disc/DirOutline2.h"
#include "disc/Tracktabelle.h"
#include "figures/FigureKind.h"
#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"
#include "text/Text.h"

namespace {

// The design window's title-table tool (TChild::ToolTitleTable).
constexpr int kToolTitleTable = ToolTitleTable;

// A track table in the dragged box with the tool bar's pen width, fill and
// font, after its dialog; null when the dialog was cancelled.
std::unique_ptr<TFigure> CreateTrackTable(const FigureCreation &request)
{
    auto table = std::make_unique<TTracktabelle>(request.host);
    const QRect &box = request.box;
    table->SetFromDeviceRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    if (!table->EditTable(request.dialogParent))
        return nullptr;
    table->SetPenWidth(request.defaults.penWidthMM);
    table->SetPenColor(request.defaults.penColor);
    table->SetFillColor(request.defaults.fillColor);
    // Neither fill nor rules would leave only the text.
    if (table->Fill().Kind() == fkNone && table->PenStyle == PenStyle::None) {
        table->SetPenStyle(PenStyle::Solid);
        table->SetPenColor(0);
    }
    const ToolDefaults &defaults = request.defaults;
    table->SetFontName(defaults.fontName.isEmpty() ? QStringLiteral("Arial") : defaults.fontName);
    table->SetFontSize(defaults.fontSize > 0 ? defaults.fontSize : 12);
    table->SetFontColor(defaults.fontColor);
    table->SetFontStyle(defaults.fontStyle & 7);
    return table;
}

// The design window's listing tool (TChild::ToolDirectory).
constexpr int kDirectoryTool = ToolDirectory;

// A listing in the dragged box, filled by the wizard; null when cancelled.
std::unique_ptr<TFigure> CreateDirectoryListing(const FigureCreation &request)
{
    auto listing = std::make_unique<TDirOutline2>(request.host);
    const QRect &box = request.box;
    listing->SetFromDeviceRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    listing->SetPenColor(request.defaults.penColor);
    if (!listing->EditProperties(request.dialogParent))
        return nullptr;
    return listing;
}

} // namespace

void RegisterDiscFigureKinds()
{
    RegisterFigureClass(FigureTag::OfKind(fkTracktabelle),
        [](FigureHost *host) { return std::make_unique<TTracktabelle>(host); });
    RegisterFigureTool(kToolTitleTable, CreateTrackTable);
    RegisterFigureClass(FigureTag::OfKind(fkDirOutline), [](FigureHost *host) { return std::make_unique<TDirOutline>(host); });
    RegisterFigureClass(FigureTag::OfKind(fkDirOutline2), [](FigureHost *host) { return std::make_unique<TDirOutline2>(host); });
    RegisterFigureTool(kDirectoryTool, CreateDirectoryListing);
}
