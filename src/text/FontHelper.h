#pragma once

#include "platform/Font.h"

#include <QImage>
#include <QString>

#include <memory>

class TCanvas;

// Text metrics in millimetres, independent of any screen or printer: the
// font is measured at a virtual resolution of 720 pixels per inch on a
// memory surface. Used by the track table and the directory listings.
class TPYFontHelper
{
public:
    TPYFontHelper();
    ~TPYFontHelper();
    TPYFontHelper(const TPYFontHelper &) = delete;
    TPYFontHelper &operator=(const TPYFontHelper &) = delete;

    // |text| when it fits into |widthMM| at the font's point size; else the
    // longest start of it (at least two characters) followed by "..." that
    // fits; else the empty string.
    QString FitText(const TFont &font, const QString &text, float widthMM);
    float TextHeightMM(const TFont &font, const QString &text);
    float TextWidthMM(const TFont &font, const QString &text);

private:
    // Selects |font| at |units| pixels per inch into the memory canvas.
    TCanvas &CanvasFor(const TFont &font, int units);

    QImage m_surface;
    std::unique_ptr<TCanvas> m_canvas;
};

// The one helper of the program, made on first use.
TPYFontHelper &FontHelper();
