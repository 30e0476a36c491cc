/*
 * Turns a valid EAN-13 or EAN-8 number into a width pattern and a laid-out figure. SetText checks
 * the data, GetHumanText appends the check digit and GetPattern builds the widths, optionally
 * followed by a two- or five-digit add-on. Layout resizes the common linear layout, lengthens the
 * guard bars and places the digit groups under the bars. The subclasses give the main pattern, the
 * check digit, the guard and add-on element numbers and the positions of the digit texts. Width
 * patterns alternate bar and space, starting with a bar, and each digit is one module count.
 */
#include "barcode/BarcodeSymbologies.h"
#include "barcode/BarcodeLayout.h"

#include "barcode/BarcodeRenderer.h"
#include "barcode/SymbologyText.h"

#include <algorithm>

namespace {

// Four widths per digit. Set A (odd parity) begins with a space, set B (even
// parity) too; set C (right half) begins with a bar and holds set A's widths.
constexpr const char *kSetA[10]
    = { "3211", "2221", "2122", "1411", "1132", "1231", "1114", "1312", "1213", "3112" };
constexpr const char *kSetB[10]
    = { "1123", "1222", "2212", "1141", "2311", "1321", "4111", "2131", "3121", "2113" };

// The sets of EAN-13's digits 2 to 7 by its first digit.
constexpr const char *kFirstDigitParity[10]
    = { "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB", "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA" };

// The sets of a five-digit add-on by its check value.
constexpr const char *kAddOn5Parity[10]
    = { "BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA", "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB" };
constexpr const char *kAddOn2Parity[4] = { "AA", "AB", "BA", "BB" };


// Needs i in range and a decimal digit at i; every caller checks size and AllDigits before it gets
// here.
int Digit(const QString &text, qsizetype i)
{
    return text[i].unicode() - '0';
}

// Any letter other than 'B' gives set A, so the right half can pass set A's widths directly.
const char *DigitIn(char set, int digit)
{
    return set == 'B' ? kSetB[digit] : kSetA[digit];
}

} // namespace

// Returns an empty pattern unless the add-on has exactly two or five digits; callers use that
// empty result as the add-on's validity test.
std::string EanAddOnPattern(const QString &addOn)
{
    if (!AllDigits(addOn) || (addOn.size() != 2 && addOn.size() != 5))
        return std::string();
    const char *sets = nullptr;
    if (addOn.size() == 2) {
        // The two-digit add-on's sets come from its value modulo 4. For example "12" gives 12 % 4
        // = 0, so both digits use "AA".
        sets = kAddOn2Parity[(Digit(addOn, 0) * 10 + Digit(addOn, 1)) % 4];
    } else {
        // The five-digit check value weights digits 1, 3 and 5 by 3 and digits 2 and 4 by 9. For
        // example "52495" gives 3*(5+4+5) + 9*(2+9) = 141, and 141 % 10 = 1 picks the second
        // parity entry.
        const int c = (3 * (Digit(addOn, 0) + Digit(addOn, 2) + Digit(addOn, 4)) + 9 * (Digit(addOn, 1) + Digit(addOn, 3)))
            % 10;
        sets = kAddOn5Parity[c];
    }
    // The start "112" is followed by the digits, each after the first separated by "11". That
    // gives 3 + 4 + 2 + 4 = 13 elements for two digits and 31 for five.
    std::string pattern = "112";
    for (qsizetype i = 0; i < addOn.size(); ++i) {
        if (i > 0)
            pattern += "11";
        pattern += DigitIn(sets[i], Digit(addOn, i));
    }
    return pattern;
}

// --- shared EAN rules ------------------------------------------------------------

void TNZBarcodeEANImpl::SetText(const QString &text)
{
    TCustomNZBarcodeImpl::SetText(text);
    // Valid only for exactly DataLength() digits; the check digit is not typed, it is computed.
    SetValid(text.size() == DataLength() && AllDigits(text));
}

void TNZBarcodeEANImpl::SetAddOn(const QString &addOn)
{
    TCustomNZBarcodeImpl::SetAddOn(addOn);
    m_addOnValid = !EanAddOnPattern(addOn).empty();
}

// The data and its check digit, always; nothing for invalid data.
QString TNZBarcodeEANImpl::GetHumanText() const
{
    if (!Valid())
        return QString();
    return Text() + GetCheckDigit(Text());
}

std::string TNZBarcodeEANImpl::GetPattern(const QString &humanText) const
{
    // The expected input is the data plus its check digit. Anything else yields no pattern, and
    // Layout then shows the IDS_BARCODE8 placeholder.
    if (humanText.size() != DataLength() + 1 || !AllDigits(humanText))
        return std::string();
    std::string pattern = MainPattern(humanText);
    if (m_addOnValid) {
        // A gap of ten modules that keeps the alternation: space, empty
        // bar, space.
        pattern += "505";
        pattern += EanAddOnPattern(AddOn());
    }
    return pattern;
}

TBarcodeMetrics TNZBarcodeEANImpl::Metrics() const
{
    return TBarcodeMetrics { 10, 0.27, 0.66, 12, 0, 0.1 };
}

TBarcodeLayout TNZBarcodeEANImpl::Layout(int dotsPerInch) const
{
    if (Text().isEmpty())
        return TBarcodeLayout();
    const QString human = GetHumanText();
    const std::string pattern = GetPattern(human);
    if (pattern.empty())
        return PlaceholderLayout("IDS_BARCODE8");

    // The common layout gives unit, width and bars without text; the EAN
    // layout puts text and guards in itself.
    TBarcodeLayout layout = LinearLayout(pattern, QString(), dotsPerInch);
    const TBarcodeMetrics metrics = Metrics();
    const int units = PatternUnits(pattern);
    const double x = layout.UnitMM;
    const Geometry g = LayoutGeometry();

    double textHeight = 0;
    if (ShowText()) {
        // Room is the width left for the digit text. It is the pattern's units less 15, less the
        // add-on's share when the add-on is valid.
        int room = units - 15;
        if (m_addOnValid)
            room -= AddOn().size() == 2 ? 30 : 56;
        layout.FontPoints = metrics.FontPoints;
        // The font shrinks one point at a time until the text fits the room or reaches the
        // smallest size, so long texts get smaller but never unreadable.
        while (layout.FontPoints > BarcodeUnits::kSmallestPoints
            && BarcodeRenderer::TextWidthMM(human, layout.FontPoints) > room * x)
            layout.FontPoints -= 1;
        textHeight = BarcodeRenderer::TextHeightMM(layout.FontPoints);
    }
    // The figure is at least 30 modules plus 2 mm tall, plus text and gap when text is shown.
    // Without text and with a 0.33 mm module that is 11.9 mm, so a 10 mm Height() still gives 11.9
    // mm.
    const double least = 30 * x + 2 + (ShowText() ? textHeight + metrics.TextGapMM : 0);
    layout.HeightMM = std::max(least, double(Height()));
    // The bar length is the height less the 1 mm above and below and less the text line.
    const double h = layout.HeightMM - 2 - textHeight;

    layout.Bars.clear();
    int left = metrics.QuietUnits;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const int element = int(i) + 1;
        const int width = pattern[i] - '0';
        // Even indices are bars and odd ones spaces. The zero-width bar in the add-on gap only
        // keeps the alternation, so it is skipped while its width still advances left.
        if (i % 2 == 0 && width > 0) {
            TBarcodeBar bar { left, width, 1, 1 + h };
            if (ShowText()) {
                // Guard bars are the first elements, the five around the centre and everything
                // from the end guard on. They reach half a text line lower than the digit bars.
                const bool guard = element <= 4 || (element >= g.CentreGuardFirst && element <= g.CentreGuardFirst + 4)
                    || element >= g.EndGuardFirst;
                if (guard)
                    bar.BottomMM += textHeight / 2;
                // Add-on bars start a text line lower, which leaves room for the add-on's digits
                // printed above them.
                if (element > g.AddOnFirst)
                    bar.TopMM += textHeight;
            }
            layout.Bars.push_back(bar);
        }
        left += width;
    }

    if (ShowText()) {
        AddDigitTexts(layout, human, 1.1 + h);
        if (m_addOnValid) {
            const double centre = AddOn().size() == 2 ? g.AddOnCentre2 : g.AddOnCentre5;
            layout.Texts.push_back(TBarcodeText { AddOn(), centre * x, 0.8, TBarcodeText::Anchor::Centre });
        }
    }
    return layout;
}

// --- EAN-13 -----------------------------------------------------------------------

// Weights 1, 3, 1, ... from the leftmost of the twelve digits.
QString TNZBarcodeImplCodeEAN13::GetCheckDigit(const QString &text) const
{
    if (text.size() != 12 || !AllDigits(text))
        return QString();
    return QString::number(DecimalCheckDigit(text, 3, 1));
}

std::string TNZBarcodeImplCodeEAN13::MainPattern(const QString &digits) const
{
    // The first digit is not drawn as bars. It selects set A or B for digits 2 to 7; for example a
    // leading 0 gives "AAAAAA".
    const char *parity = kFirstDigitParity[Digit(digits, 0)];
    std::string pattern = "111";
    for (int i = 1; i <= 6; ++i)
        pattern += DigitIn(parity[i - 1], Digit(digits, i));
    pattern += "11111";
    // The right half always uses set A's widths, as the set C of the note above.
    for (int i = 7; i <= 12; ++i)
        pattern += kSetA[Digit(digits, i)];
    pattern += "111";
    return pattern;
}

TNZBarcodeEANImpl::Geometry TNZBarcodeImplCodeEAN13::LayoutGeometry() const
{
    return Geometry { 28, 56, 60, 125, 138 };
}

void TNZBarcodeImplCodeEAN13::AddDigitTexts(TBarcodeLayout &layout, const QString &digits, double top) const
{
    const double x = layout.UnitMM;
    // The first digit ends 0.3 mm before the start guard, in the quiet zone.
    layout.Texts.push_back(TBarcodeText { digits.left(1), 10 * x - 0.3, top, TBarcodeText::Anchor::Right });
    // The two groups of six digits are centred under the left and right halves, at fixed module
    // offsets.
    layout.Texts.push_back(TBarcodeText { digits.mid(1, 6), 34.5 * x, top, TBarcodeText::Anchor::Centre });
    layout.Texts.push_back(TBarcodeText { digits.mid(7, 6), 80.5 * x, top, TBarcodeText::Anchor::Centre });
}

// --- EAN-8 -------------------------------------------------------------------------

// Weights 3, 1, 3, ... from the leftmost of the seven digits.
QString TNZBarcodeImplCodeEAN8::GetCheckDigit(const QString &text) const
{
    if (text.size() != 7 || !AllDigits(text))
        return QString();
    return QString::number(DecimalCheckDigit(text, 3, 1));
}

std::string TNZBarcodeImplCodeEAN8::MainPattern(const QString &digits) const
{
    std::string pattern = "111";
    // EAN-8 has no parity digit, so both halves use set A: 3 + 16 + 5 + 16 + 3 = 43 elements.
    for (int i = 0; i < 4; ++i)
        pattern += kSetA[Digit(digits, i)];
    pattern += "11111";
    for (int i = 4; i < 8; ++i)
        pattern += kSetA[Digit(digits, i)];
    pattern += "111";
    return pattern;
}

TNZBarcodeEANImpl::Geometry TNZBarcodeImplCodeEAN8::LayoutGeometry() const
{
    return Geometry { 20, 41, 44, 98, 111 };
}

void TNZBarcodeImplCodeEAN8::AddDigitTexts(TBarcodeLayout &layout, const QString &digits, double top) const
{
    const double x = layout.UnitMM;
    layout.Texts.push_back(TBarcodeText { digits.left(4), 27.5 * x, top, TBarcodeText::Anchor::Centre });
    layout.Texts.push_back(TBarcodeText { digits.mid(4, 4), 60.5 * x, top, TBarcodeText::Anchor::Centre });
}
