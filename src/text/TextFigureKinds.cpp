#include "text/TextFigureKinds.h"

#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"
#include "text/FieldText.h"
#include "text/RotateText.h"
#include "text/Text.h"
#include "text/TextAlignDialogPreview.h"

namespace {

// File tags of the plain text figures.
constexpr quint8 kTextTag = 7;
constexpr quint8 kRotateTextTag = 10;
constexpr quint8 kFieldTextTag = 12;

// The design window's circular-text tool.
constexpr int kCircularTextTool = 13;

void ApplyToolFont(TText &text, const ToolDefaults &defaults)
{
    text.Font.setName(defaults.fontName.isEmpty() ? QStringLiteral("Arial") : defaults.fontName);
    text.Font.setSize(defaults.fontSize > 0 ? defaults.fontSize : 12);
    text.Font.setColor(defaults.fontColor);
    ApplyFontStyleSet(text.Font, defaults.fontStyle & 7);
}

} // namespace

void RegisterTextFigureKinds()
{
    InstallAlignDialogPreview();

    RegisterFigureClass(kTextTag, [](FigureHost *host) { return std::make_unique<TText>(host); });
    RegisterFigureClass(kRotateTextTag, [](FigureHost *host) { return std::make_unique<TRotateText>(host); });
    RegisterFigureClass(kFieldTextTag, [](FigureHost *host) { return std::make_unique<TFieldText>(host); });

    // Until the circular rich text takes over this tool, it makes the plain
    // circular text: only when its dialog is confirmed.
    RegisterFigureTool(kCircularTextTool, [](const FigureCreation &request) -> std::unique_ptr<TFigure> {
        auto figure = std::make_unique<TRotateText>(request.host);
        const QRect box = request.box.normalized();
        figure->SetFromDeviceRect(box.left(), box.top(), box.right() + 1, box.bottom() + 1);
        ApplyToolFont(*figure, request.defaults);
        if (!figure->EditText())
            return nullptr;
        return figure;
    });
}
