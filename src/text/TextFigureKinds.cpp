#include "text/TextFigureKinds.h"

#include "figures/FigureRegistry.h"
#include "text/FieldText.h"
#include "text/RichTextFigureKinds.h"
#include "text/RotateText.h"
#include "text/Text.h"
#include "text/TextAlignDialogPreview.h"

namespace {

// File tags of the plain text figures.
constexpr quint8 kTextTag = 7;
constexpr quint8 kRotateTextTag = 10;
constexpr quint8 kFieldTextTag = 12;

} // namespace

void RegisterTextFigureKinds()
{
    InstallAlignDialogPreview();

    RegisterFigureClass(kTextTag, [](FigureHost *host) { return std::make_unique<TText>(host); });
    RegisterFigureClass(kRotateTextTag, [](FigureHost *host) { return std::make_unique<TRotateText>(host); });
    RegisterFigureClass(kFieldTextTag, [](FigureHost *host) { return std::make_unique<TFieldText>(host); });

    // Rich text last: it reads the plain texts of older files (tags 7 and 10)
    // and upgrades them, and its circular text takes the circular-text tool.
    RegisterRichTextFigureKinds();
}
