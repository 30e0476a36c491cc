/*
 * Measures text in millimetres by selecting the font into one memory canvas at a fixed virtual
 * resolution and converting pixel results back through 25.4 mm per inch. Each public call
 * reselects the font through CanvasFor first, so calls may pass different fonts in any order.
 * FitText may lower the resolution for very wide boxes.
 */
#include "text/FontHelper.h"

#include "platform/Canvas.h"
#include "platform/MulDiv.h"

#include <cmath>

namespace {

constexpr int kVirtualResolution = 720;
constexpr int kMaxExtent = 32000;
const QString kEllipsis = QStringLiteral("...");

} // namespace

TPYFontHelper::TPYFontHelper()
    : m_surface(1, 1, QImage::Format_ARGB32_Premultiplied)
    , m_canvas(std::make_unique<TCanvas>(&m_surface))
{ }

TPYFontHelper::~TPYFontHelper() = default;

TCanvas &TPYFontHelper::CanvasFor(const TFont &font, int units)
{
    TFont measured = font;
    measured.setPixelsPerInch(units);
    // The point size as a pixel height at |units| per inch, negated: 10 pt at 720 gives
    // -MulDiv(10, 720, 72) = -100.
    measured.setHeight(-MulDiv(font.size(), units, 72));
    measured.setEscapement(0);
    measured.setOrientation(0);
    m_canvas->setFont(measured);
    return *m_canvas;
}

QString TPYFontHelper::FitText(const TFont &font, const QString &text, float widthMM)
{
    int units = kVirtualResolution;
    // e.g. 50 mm at 720 per inch gives 1417.3, truncated to 1417; 2000 mm would give 56692, so the
    // loop halves to 360 per inch (28346).
    double extent = std::trunc(double(widthMM) * units / 25.4);
    while (extent > kMaxExtent && units > 1) {
        units /= 2;
        extent = std::trunc(double(widthMM) * units / 25.4);
    }
    if (!(extent > 0))
        return QString();
    const int ext = int(std::min<double>(extent, kMaxExtent));
    TCanvas &canvas = CanvasFor(font, units);
    const int n = canvas.GetTextExtentExPoint(text, ext);
    if (n >= text.size())
        return text;
    for (int count = n; count >= 2; --count) {
        int cut = count;
        // A trailing high surrogate is dropped so a pair is never split; with count 2 this keeps
        // one character.
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        const QString candidate = text.left(cut) + kEllipsis;
        if (canvas.TextWidth(candidate) <= ext)
            return candidate;
    }
    return QString();
}

float TPYFontHelper::TextHeightMM(const TFont &font, const QString &text)
{
    return float(CanvasFor(font, kVirtualResolution).TextHeight(text) * 25.4 / kVirtualResolution);
}

float TPYFontHelper::TextWidthMM(const TFont &font, const QString &text)
{
    return float(CanvasFor(font, kVirtualResolution).TextWidth(text) * 25.4 / kVirtualResolution);
}

TPYFontHelper &FontHelper()
{
    static TPYFontHelper helper;
    return helper;
}
