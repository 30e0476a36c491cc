/*
 * Encodes the base symbology into a device-independent TBarcodeLayout and hands it to
 * BarcodeRenderer for drawing, bounds and hit areas. Layout chooses between nothing, a placeholder
 * and a symbol. LinearLayout turns a pattern of digit widths into bars: UnitDots picks a whole
 * number of printer dots per unit, and the human text shrinks until it fits. Draw, GetBounds and
 * GetRegion each lay the symbol out afresh at the dots per inch they are given, so their results
 * agree only when they are passed the same value. Draw also keeps the drawn area for LastRegion.
 */
#include "barcode/BarcodeImpl.h"
#include "barcode/BarcodeLayout.h"

#include "barcode/BarcodeRenderer.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/localisation/Localizer.h"

#include <algorithm>
#include <cmath>

int PatternUnits(const std::string &pattern)
{
    // Each character is one element width in units, so "2112" gives 6.
    int units = 0;
    for (const char c : pattern)
        units += c - '0';
    return units;
}

int UnitDots(int totalUnits, double figureWidthMM, const TBarcodeMetrics &metrics, int dotsPerInch)
{
    if (dotsPerInch <= 0)
        dotsPerInch = BarcodeUnits::kFallbackDotsPerInch;
    // Both limits are in dots. At 600 dpi, 0.15 mm is 3.54 dots, so lo is 4; 0.5 mm is 11.81 dots,
    // so hi is 11.
    const int lo = int(std::trunc(dotsPerInch * metrics.MinUnitMM / BarcodeUnits::kMMPerInch)) + 1;
    const int hi = int(std::trunc(dotsPerInch * metrics.MaxUnitMM / BarcodeUnits::kMMPerInch));
    const double symbolMM = double(std::max(totalUnits, 1)) / dotsPerInch * BarcodeUnits::kMMPerInch;
    // How many dots per unit fit in the figure. At one dot per unit, 135 units at 600 dpi are
    // 5.715 mm, so a 50 mm figure gives 8, which the lines below then clamp to 4..11.
    const double fit = std::trunc(std::max(0.0, figureWidthMM) / symbolMM);
    // On a device too coarse for any whole number of dots between the two
    // limits the symbol keeps the smallest readable unit.
    const int upper = std::max(lo, hi);
    // A figure wide enough for upper dots or more gets upper. At 40 dpi lo is 1 and hi 0, so upper
    // is 1 and every figure gets 1 dot.
    if (!(fit < upper))
        return upper;
    return std::max(lo, int(fit));
}

QString TCustomNZBarcodeImpl::GetCheckDigit(const QString &) const
{
    return QString();
}

void TCustomNZBarcodeImpl::SetText(const QString &text)
{
    // Any new text counts as unproven until a symbology's SetText marks it valid; the base never
    // does.
    m_text = text;
    m_valid = false;
}

QString TCustomNZBarcodeImpl::TextWithOptionalCheck() const
{
    if (!m_checkDigit || !m_valid)
        return m_text;
    return m_text + GetCheckDigit(m_text);
}

std::string TCustomNZBarcodeImpl::GetPattern(const QString &) const
{
    return std::string();
}

void TCustomNZBarcodeImpl::FilterKey(QChar &key, bool controlHeld) const
{
    // The base rejects every printable key, so nothing can be typed for an unknown kind.
    if (controlHeld || key.unicode() < 32)
        return;
    key = QChar(0);
}

TBarcodeLayout TCustomNZBarcodeImpl::PlaceholderLayout(const char *messageKey) const
{
    TBarcodeLayout layout;
    layout.Shape = TBarcodeLayout::Kind::Placeholder;
    layout.WidthMM = Width();
    layout.HeightMM = Height();
    // The key is looked up through GetText, and the placeholder box takes the figure's own size.
    layout.Message = GetText(QString::fromLatin1(messageKey));
    return layout;
}

TBarcodeLayout TCustomNZBarcodeImpl::Layout(int dotsPerInch) const
{
    // Order matters: empty text draws nothing at all, an unknown kind shows the not-implemented
    // message, and only then is validity checked. An invalid text never reaches GetPattern.
    if (m_text.isEmpty())
        return TBarcodeLayout();
    if (!Encodes())
        return PlaceholderLayout("IDS_BARCODENOTIMPL");
    const QString human = GetHumanText();
    const std::string pattern = m_valid ? GetPattern(human) : std::string();
    if (pattern.empty())
        return PlaceholderLayout("IDS_BARCODE8");
    return LinearLayout(pattern, human, dotsPerInch);
}

TBarcodeLayout TCustomNZBarcodeImpl::LinearLayout(
    const std::string &pattern, const QString &humanText, int dotsPerInch) const
{
    if (dotsPerInch <= 0)
        dotsPerInch = BarcodeUnits::kFallbackDotsPerInch;
    const TBarcodeMetrics metrics = Metrics();
    const int units = PatternUnits(pattern);
    TBarcodeLayout layout;
    layout.Shape = TBarcodeLayout::Kind::Symbol;
    layout.DotsPerInch = dotsPerInch;
    layout.TotalUnits = units + 2 * metrics.QuietUnits;
    // For example, 95 pattern units with quiet zones of 20 give 135 units. At 600 dpi with 6 dots,
    // a unit is 0.254 mm and the box is 34.29 mm wide, whatever the figure's own width.
    layout.Dots = UnitDots(layout.TotalUnits, Width(), metrics, dotsPerInch);
    layout.UnitMM = layout.Dots * BarcodeUnits::kMMPerInch / dotsPerInch;
    layout.WidthMM = layout.TotalUnits * layout.UnitMM;

    double textHeight = 0;
    const bool withText = m_showText && !humanText.isEmpty();
    if (withText) {
        layout.FontPoints = metrics.FontPoints;
        // The text must fit within the bars, not the quiet zones. It shrinks one point at a time
        // and stops at kSmallestPoints even if it is still too wide.
        const double room = units * layout.UnitMM;
        while (layout.FontPoints > BarcodeUnits::kSmallestPoints
            && BarcodeRenderer::TextWidthMM(humanText, layout.FontPoints) > room)
            layout.FontPoints -= 1;
        textHeight = BarcodeRenderer::TextHeightMM(layout.FontPoints);
    }
    const double least = MinimumHeightMM(units, layout.UnitMM) + (withText ? textHeight + metrics.TextGapMM : 0);
    // The box is never lower than the symbology needs; a taller figure gives its extra height to
    // the bars.
    layout.HeightMM = std::max(least, double(Height()));

    // The bars always take the used height: a figure lower than the
    // symbology's least height still gets bars of that least height.
    const double barTop = 1;
    // 1 mm is kept above the bars, and the text's height plus 1 mm below them.
    const double barBottom = layout.HeightMM - 1 - textHeight;
    int x = metrics.QuietUnits;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const int width = pattern[i] - '0';
        // Even positions are bars and odd ones spaces; a zero width still advances x but adds no
        // bar.
        if (i % 2 == 0 && width > 0)
            layout.Bars.push_back(TBarcodeBar { x, width, barTop, barBottom });
        x += width;
    }
    if (withText) {
        // Centred on the middle of the bars: the quiet zone plus half the pattern, converted to
        // millimetres.
        layout.Texts.push_back(TBarcodeText { humanText, (metrics.QuietUnits + units / 2.0) * layout.UnitMM,
            barBottom + metrics.TextGapMM, TBarcodeText::Anchor::Centre });
    }
    return layout;
}

void TCustomNZBarcodeImpl::Draw(TScaleCanvas &canvas, int dotsPerInch)
{
    const TBarcodeLayout layout = Layout(dotsPerInch);
    const TBarcodePlacement placement { X(), Y(), m_angle };
    // The region is taken from the same canvas and layout as the drawing, so LastRegion matches
    // what was painted.
    m_region = BarcodeRenderer::HitRegion(canvas, layout, placement);
    BarcodeRenderer::Draw(canvas, layout, placement);
}

QRect TCustomNZBarcodeImpl::GetBounds(const TCustomScaler &scaler, int dotsPerInch) const
{
    const TBarcodeLayout layout = Layout(dotsPerInch);
    // An empty text has no bounds; a placeholder does.
    if (layout.Shape == TBarcodeLayout::Kind::Empty)
        return QRect();
    return BarcodeRenderer::Bounds(scaler, layout, TBarcodePlacement { X(), Y(), m_angle });
}

Region TCustomNZBarcodeImpl::GetRegion(const TCustomScaler &scaler, int dotsPerInch) const
{
    return BarcodeRenderer::HitRegion(scaler, Layout(dotsPerInch), TBarcodePlacement { X(), Y(), m_angle });
}
