#include "barcode/BarcodeSymbologies.h"

#include "barcode/SymbologyText.h"

namespace {

// Bar and space widths (modules) of the symbol characters 0 to 105, ISO/IEC
// 15417. In set B, value v is the character 32 + v; in set C the two digits
// of v.
constexpr const char *kPatterns[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", // 0
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", // 10
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", // 20
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313", // 30
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331", // 40
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111", // 50
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214", // 60
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", // 70
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141", // 80
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141", // 90
    "114131", "311141", "411131", "211412", "211214", "211232", // 100
};
constexpr const char *kStop = "2331112";

constexpr int kCodeC = 99;
constexpr int kCodeB = 100;
constexpr int kFnc1 = 102;
constexpr int kStartB = 104;
constexpr int kStartC = 105;

const TBarcodeMetrics kCode128Metrics { 20, 0.175, 0.5, 10, 7, 0 };

// The set-B value of |c|, or -1. The German letters of DIN 66003 share the
// values of the characters they replace in that national variant.
int SetBValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 32 && u <= 126)
        return u - 32;
    switch (u) {
    case 0xA7: return '@' - 32; // section sign
    case 0xC4: return '[' - 32; // Ä
    case 0xD6: return '\\' - 32; // Ö
    case 0xDC: return ']' - 32; // Ü
    case 0xE4: return '{' - 32; // ä
    case 0xF6: return '|' - 32; // ö
    case 0xFC: return '}' - 32; // ü
    case 0xDF: return '~' - 32; // ß
    default: return -1;
    }
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The usable length of the digit run at |i|: 1 for a run of at most one
// digit, else the run's length rounded down to even.
qsizetype UsableRun(const QString &data, qsizetype i)
{
    qsizetype r = 0;
    while (i + r < data.size() && IsDigit(data[i + r]))
        ++r;
    return r <= 1 ? 1 : r - r % 2;
}

int PairValue(const QString &data, qsizetype i)
{
    return (data[i].unicode() - '0') * 10 + (data[i + 1].unicode() - '0');
}

QString WithoutParentheses(const QString &text)
{
    QString data = text;
    data.remove(QLatin1Char('('));
    data.remove(QLatin1Char(')'));
    return data;
}

} // namespace

void TGDBarcodeImplCode128::SetText(const QString &text)
{
    TCustomNZBarcodeImpl::SetText(text);
    // EAN 128 drops the parentheses around application identifiers, so
    // parentheses alone encode nothing.
    bool valid = !(Gs1() ? WithoutParentheses(text) : text).isEmpty();
    for (const QChar c : text)
        valid = valid && SetBValue(c) >= 0;
    SetValid(valid);
}

void TGDBarcodeImplCode128::FilterKey(QChar &key, bool controlHeld) const
{
    if (!PassesAlways(key, controlHeld) && SetBValue(key) < 0)
        key = QChar(0);
}

QString TGDBarcodeImplCode128::ValidCharacters() const
{
    return QStringLiteral("0-9, A-Z, a-z, !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ \u00A7\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF");
}

std::vector<int> TGDBarcodeImplCode128::SymbolValues(const QString &text) const
{
    const QString data = Gs1() ? WithoutParentheses(text) : text;
    std::vector<int> values;
    if (data.isEmpty())
        return values;
    for (const QChar c : data) {
        if (SetBValue(c) < 0)
            return {};
    }
    values.reserve(size_t(data.size()) + 4);
    const auto afterStart = [&](int start) {
        values.push_back(start);
        if (Gs1())
            values.push_back(kFnc1);
    };

    if (AllDigits(data)) {
        afterStart(kStartC);
        qsizetype i = 0;
        for (; i + 1 < data.size(); i += 2)
            values.push_back(PairValue(data, i));
        if (i < data.size()) {
            values.push_back(kCodeB);
            values.push_back(SetBValue(data[i]));
        }
        return values;
    }

    const qsizetype length = data.size();
    bool setC = UsableRun(data, 0) >= 4;
    afterStart(setC ? kStartC : kStartB);
    for (qsizetype i = 0; i < length;) {
        const qsizetype n = UsableRun(data, i);
        // Positions as 1-based: the run of four reaching the last character
        // is i + 3 == length - 1 here.
        const bool useC = (n == 4 && i + 3 == length - 1) || n >= 6 || (i == 0 && n >= 4);
        if (useC) {
            if (!setC)
                values.push_back(kCodeC);
            setC = true;
            for (qsizetype k = 0; k < n; k += 2)
                values.push_back(PairValue(data, i + k));
            i += n;
        } else {
            if (setC)
                values.push_back(kCodeB);
            setC = false;
            values.push_back(SetBValue(data[i]));
            ++i;
        }
    }
    return values;
}

int TGDBarcodeImplCode128::CheckValue(const std::vector<int> &values)
{
    if (values.empty())
        return 0;
    long long sum = values[0];
    for (size_t p = 1; p < values.size(); ++p)
        sum = (sum + (long long)(p % 103) * values[p]) % 103;
    return int(sum % 103);
}

QString TGDBarcodeImplCode128::GetCheckDigit(const QString &text) const
{
    const std::vector<int> values = SymbolValues(text);
    if (values.empty())
        return QString();
    return QString::number(CheckValue(values));
}

std::string TGDBarcodeImplCode128::GetPattern(const QString &humanText) const
{
    const std::vector<int> values = SymbolValues(humanText);
    if (values.empty())
        return std::string();
    std::string pattern;
    pattern.reserve((values.size() + 1) * 6 + 8);
    for (const int v : values)
        pattern += kPatterns[v];
    pattern += kPatterns[CheckValue(values)];
    pattern += kStop;
    // A space of two modules after the stop's termination bar.
    pattern += '2';
    return pattern;
}

TBarcodeMetrics TGDBarcodeImplCode128::Metrics() const
{
    return kCode128Metrics;
}

TBarcodeMetrics TGDBarcodeImplEAN128::Metrics() const
{
    TBarcodeMetrics metrics = kCode128Metrics;
    metrics.MinUnitMM = 0.15;
    return metrics;
}
