#include "text/TextFigureKinds.h"

#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"
#include "text/FieldText.h"
#include "text/RichTextFigureKinds.h"
#include "text/RotateText.h"
#include "text/Text.h"
#include "text/TextAlignDialogPreview.h"
#include "text/Wordart.h"

namespace {

// File tags of the plain text figures.
constexpr quint8 kTextTag = 7;
constexpr quint8 kRotateTextTag = 10;
constexpr quint8 kFieldTextTag = 12;
// The design window's word-art tool (TChild::ToolWordArt).
constexpr int kWordArtTool = ToolWordArt;

// A word art in the dragged box with the tool bar's pen and fill, after its
// dialog; null when cancelled.
std::unique_ptr<TFigure> CreateWordart(const FigureCreation &request)
{
    auto wordart = std::make_unique<TWordart>(request.host);
    const QRect &box = request.box;
    wordart->SetFromDeviceRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    wordart->SetPenColor(request.defaults.penColor);
    wordart->SetPenWidth(request.defaults.penWidthMM);
    wordart->SetFillColor(request.defaults.fillColor);
    if (!wordart->EditProperties(request.dialogParent))
        return nullptr;
    return wordart;
}

} // namespace

void RegisterTextFigureKinds()
{
    InstallAlignDialogPreview();

    RegisterFigureClass(kTextTag, [](FigureHost *host) { return std::make_unique<TText>(host); });
    RegisterFigureClass(kRotateTextTag, [](FigureHost *host) { return std::make_unique<TRotateText>(host); });
    RegisterFigureClass(kFieldTextTag, [](FigureHost *host) { return std::make_unique<TFieldText>(host); });
    RegisterFigureClass(FigureTag::OfKind(fkWordart), [](FigureHost *host) { return std::make_unique<TWordart>(host); });
    RegisterFigureTool(kWordArtTool, CreateWordart);

    // Rich text last: it reads the plain texts of older files (tags 7 and 10)
    // and upgrades them, and its circular text takes the circular-text tool.
    RegisterRichTextFigureKinds();
}
