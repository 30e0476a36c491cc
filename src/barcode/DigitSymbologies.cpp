/*
 * Provides the shared digit-only validation and key filtering, the weighted decimal check digit,
 * and the two 2-of-5 symbologies. Standard 2 of 5 puts each digit's five widths into bars
 * separated by narrow spaces. Interleaved 2 of 5 takes digits in pairs, the first in the bars and
 * the second in the spaces, so its human text is padded to an even length, and GetPattern refuses
 * odd ones. AllDigits and PassesAlways are also called by the other symbology files.
 */
#include "barcode/BarcodeSymbologies.h"

#include "barcode/SymbologyText.h"
#include "core/localisation/Localizer.h"

namespace {

// The five widths of each digit, bars or spaces: narrow 2, wide 5 units.
constexpr const char *kTwoOfFive[10]
    = { "22552", "52225", "25225", "55222", "22525", "52522", "25522", "22255", "52252", "25252" };

const TBarcodeMetrics kTwoOfFiveMetrics { 20, 0.1875, 0.35, 10, 7, 0.5 };

} // namespace

// Weights alternate starting from the rightmost digit, which gets weightOfLast; the characters are
// assumed to be digits. For example, "123" with weights 3 and 1 gives 3·3 + 2·1 + 1·3 = 14, so the
// check is (10 - 4) mod 10 = 6.
int DecimalCheckDigit(const QString &digits, int weightOfLast, int otherWeight)
{
    int sum = 0;
    int weight = weightOfLast;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += (digits[i].unicode() - '0') * weight;
        weight = weight == weightOfLast ? otherWeight : weightOfLast;
    }
    return (10 - sum % 10) % 10;
}

// Returns true for an empty text, so callers test for emptiness separately.
bool AllDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool PassesAlways(QChar key, bool controlHeld)
{
    // Keys typed with Control held and control characters such as backspace are never filtered.
    return controlHeld || key.unicode() < 32;
}

void TNZBarcodeDigitsImpl::SetText(const QString &text)
{
    TCustomNZBarcodeImpl::SetText(text);
    SetValid(!text.isEmpty() && AllDigits(text));
}

void TNZBarcodeDigitsImpl::FilterKey(QChar &key, bool controlHeld) const
{
    if (!PassesAlways(key, controlHeld) && !(key >= QLatin1Char('0') && key <= QLatin1Char('9')))
        key = QChar(0);
}

QString TNZBarcodeDigitsImpl::ValidCharacters() const
{
    return GetText(QStringLiteral("IDS_BARCODE2"));
}

// --- Industrial 2 of 5 ---------------------------------------------------

// Weights 3, 1, 3, ... from the rightmost digit.
QString TNZBarcodeImplCode25Standard::GetCheckDigit(const QString &text) const
{
    if (!AllDigits(text))
        return QString();
    return QString::number(DecimalCheckDigit(text, 3, 1));
}

QString TNZBarcodeImplCode25Standard::GetHumanText() const
{
    return TextWithOptionalCheck();
}

std::string TNZBarcodeImplCode25Standard::GetPattern(const QString &humanText) const
{
    if (humanText.isEmpty() || !AllDigits(humanText))
        return std::string();
    std::string pattern = "525222";
    pattern.reserve(pattern.size() + size_t(humanText.size()) * 10 + 5);
    for (const QChar c : humanText) {
        for (const char *w = kTwoOfFive[c.unicode() - '0']; *w; ++w) {
            pattern += *w;
            // Each bar is followed by a narrow space, so a digit takes ten elements.
            pattern += '2';
        }
    }
    pattern += "52225";
    return pattern;
}

TBarcodeMetrics TNZBarcodeImplCode25Standard::Metrics() const
{
    return kTwoOfFiveMetrics;
}

// --- Interleaved 2 of 5 ----------------------------------------------------

// Computed on a text of odd length (an even one gets a leading "0", which
// adds nothing): weights 3, 1, 3, ... from the left, so also from the right.
QString TNZBarcodeImplCode25Interleaved::GetCheckDigit(const QString &text) const
{
    return TNZBarcodeImplCode25Standard::GetCheckDigit(text);
}

QString TNZBarcodeImplCode25Interleaved::GetHumanText() const
{
    // An invalid text is shown as typed, with no padding and no check.
    if (!Valid())
        return Text();
    const QString &text = Text();
    if (CheckDigit()) {
        // For example, "1234" becomes "01234". Its weights from the right, 3,1,3,1,3, give 12 + 3
        // + 6 + 1 + 0 = 22 and the check 8, so the result is "012348".
        const QString odd = text.size() % 2 == 0 ? QLatin1Char('0') + text : text;
        return odd + GetCheckDigit(odd);
    }
    // Without a check, an odd text gets the leading "0": "123" becomes "0123".
    return text.size() % 2 == 1 ? QLatin1Char('0') + text : text;
}

std::string TNZBarcodeImplCode25Interleaved::GetPattern(const QString &humanText) const
{
    // Odd lengths are refused, since every step below consumes a pair of digits.
    if (humanText.isEmpty() || humanText.size() % 2 != 0 || !AllDigits(humanText))
        return std::string();
    std::string pattern = "2222";
    pattern.reserve(pattern.size() + size_t(humanText.size()) * 5 + 3);
    for (qsizetype i = 0; i < humanText.size(); i += 2) {
        const char *bars = kTwoOfFive[humanText[i].unicode() - '0'];
        const char *spaces = kTwoOfFive[humanText[i + 1].unicode() - '0'];
        // Bar and space widths alternate, so each pair of digits takes ten elements.
        for (int k = 0; k < 5; ++k) {
            pattern += bars[k];
            pattern += spaces[k];
        }
    }
    pattern += "522";
    return pattern;
}
