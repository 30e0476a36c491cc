#include "disc/DiscFigureKinds.h"

#include "disc/DirOutline.h"
#include "disc/DirOutline2.h"
#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"

namespace {

constexpr quint8 kDirOutlineTag = 11;
constexpr quint8 kDirOutline2Tag = 20;
// The design window's listing tool (TChild::ToolDirectory).
constexpr int kDirectoryTool = 9;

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
    RegisterFigureClass(kDirOutlineTag, [](FigureHost *host) { return std::make_unique<TDirOutline>(host); });
    RegisterFigureClass(kDirOutline2Tag, [](FigureHost *host) { return std::make_unique<TDirOutline2>(host); });
    RegisterFigureTool(kDirectoryTool, CreateDirectoryListing);
}
