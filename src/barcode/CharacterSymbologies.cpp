/*
 * Implements Code 39, Codabar and Code 93 on top of a shared upper-case base. SetText upper-cases
 * the text and checks each character through the symbology's AcceptsAt, and FilterKey screens
 * typed keys through AcceptsKey. Each symbology computes its own check characters and turns the
 * human text into a string of element widths. The width tables are indexed by a character's
 * position in the matching character string, which IndexIn finds. Code 39 and Codabar use two
 * widths with a narrow gap between characters, while Code 93 uses module counts with no gaps.
 * Codabar's SetText stores a text completed with start and stop letters, and its GetPattern relies
 * on that.
 */
#include "barcode/BarcodeSymbologies.h"

#include "barcode/SymbologyText.h"

#include <algorithm>

namespace {

// --- Code 39: nine widths per character, narrow 2 and wide 5 units ---------

// Characters in the order of their values 0 to 42, then the start/stop "*".
constexpr char kCode39Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
constexpr const char *kCode39[44] = {
    "222552522", "522522225", "225522225", "525522222", "222552225", // 0-4
    "522552222", "225552222", "222522525", "522522522", "225522522", // 5-9
    "522225225", "225225225", "525225222", "222255225", "522255222", // A-E
    "225255222", "222225525", "522225522", "225225522", "222255522", // F-J
    "522222255", "225222255", "525222252", "222252255", "522252252", // K-O
    "225252252", "222222555", "522222552", "225222552", "222252552", // P-T
    "552222225", "255222225", "555222222", "252252225", "552252222", // U-Y
    "255252222", "252222525", "552222522", "255222522", "252525222", // Z - . space $
    "252522252", "252225252", "222525252", "252252522", // / + % *
};

// --- Codabar: seven widths per character --------------------------------

constexpr char kCodabarChars[] = "0123456789-$:/.+ABCD";
// Indexed by Codabar value: 0 to 15 are the data characters and 16 to 19 the letters A to D, which
// AcceptsAt allows only at the ends.
constexpr const char *kCodabar[20] = {
    "2222255", "2222552", "2225225", "5522222", "2252252", // 0-4
    "5222252", "2522225", "2522522", "2552222", "5225222", // 5-9
    "2225522", "2255222", "5222525", "5252225", "5252522", "2252525", // - $ : / . +
    "2255252", "2525225", "2225255", "2225552", // A-D
};

// --- Code 93: six widths per character (modules 1 to 4) --------------------

// Values 0 to 46; the four shift characters (43 to 46) written as [ ] { }.
constexpr char kCode93Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%[]{}";
constexpr const char *kCode93[47] = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111", // 0-9
    "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112", // A-J
    "132111", "111123", "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221", // K-T
    "221121", "222111", "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111", // U-Z - . sp $
    "112131", "113121", "211131", "121221", "312111", "311121", "122211", // / + % and the shifts
};

int IndexIn(const char *chars, int count, QChar c)
{
    // Characters beyond 7-bit are refused before the narrowing to char below. Without this, a
    // wider code unit could match a table character by its low byte.
    if (c.unicode() > 127)
        return -1;
    const char *end = chars + count;
    // Only the first |count| characters are searched, so the string's terminating zero never
    // matches; the position found is the character's value.
    const char *found = std::find(chars, end, char(c.unicode()));
    return found == end ? -1 : int(found - chars);
}

// Code 39 and Code 93 data lookups search only the first 43 characters, so "*" and the shift
// characters are refused in data. Code 93's GetPattern searches all 47, because its check
// characters may be any of them.
constexpr int kCode39DataCount = 43;
constexpr int kCodabarCount = 20;
constexpr int kCode93DataCount = 43;
constexpr int kCode93Count = 47;

int Code39Value(QChar c)
{
    return IndexIn(kCode39Chars, kCode39DataCount, c);
}

int CodabarValue(QChar c)
{
    return IndexIn(kCodabarChars, kCodabarCount, c);
}

bool IsCodabarLetter(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('D');
}

// The keys of Code 39 and Code 93: space, $, %, +, "-" to "9" and capitals.
bool AlphanumericKey(QChar key)
{
    const char16_t u = key.unicode();
    return u == ' ' || u == '$' || u == '%' || u == '+' || (u >= '-' && u <= '9') || (u >= 'A' && u <= 'Z');
}

// Narrow gaps between characters of the two-width symbologies.
void AppendWithGap(std::string &pattern, const char *widths)
{
    // The first character gets no leading gap, so there is one gap fewer than there are
    // characters.
    if (!pattern.empty())
        pattern += '2';
    pattern += widths;
}

} // namespace

// --- upper-case symbologies --------------------------------------------------

void TNZBarcodeUpperCaseImpl::SetText(const QString &text)
{
    const QString upper = text.toUpper();
    // The upper-cased text is what gets stored, so the check and pattern computations only ever
    // see capitals.
    TCustomNZBarcodeImpl::SetText(upper);
    // An empty text is invalid, and the loop stops at the first character AcceptsAt refuses.
    bool valid = !upper.isEmpty();
    for (qsizetype i = 0; valid && i < upper.size(); ++i)
        valid = AcceptsAt(upper, i);
    SetValid(valid);
}

void TNZBarcodeUpperCaseImpl::FilterKey(QChar &key, bool controlHeld) const
{
    // Control characters and keys typed with Control held go through unchanged.
    if (PassesAlways(key, controlHeld))
        return;
    // Only the Latin letters turn into capitals; QChar's own mapping would
    // let other scripts' letters through.
    if (key >= QLatin1Char('a') && key <= QLatin1Char('z'))
        key = QChar(key.unicode() - 'a' + 'A');
    // A null key tells the caller to refuse the keystroke.
    if (!AcceptsKey(key))
        key = QChar(0);
}

// --- Code 39 -------------------------------------------------------------------

bool TGDBarcodeImplCode39::AcceptsAt(const QString &text, qsizetype index) const
{
    return Code39Value(text[index]) >= 0;
}

bool TGDBarcodeImplCode39::AcceptsKey(QChar key) const
{
    return AlphanumericKey(key);
}

// The check is the sum of the values modulo 43, read back through the character string. For
// example, "A1" gives 10 + 1 = 11, the character "B". Any character without a value gives an empty
// check.
QString TGDBarcodeImplCode39::GetCheckDigit(const QString &text) const
{
    int sum = 0;
    for (const QChar c : text) {
        const int value = Code39Value(c);
        if (value < 0)
            return QString();
        sum = (sum + value) % 43;
    }
    return QString(QLatin1Char(kCode39Chars[sum]));
}

QString TGDBarcodeImplCode39::GetHumanText() const
{
    return TextWithOptionalCheck();
}

std::string TGDBarcodeImplCode39::GetPattern(const QString &humanText) const
{
    if (humanText.isEmpty())
        return std::string();
    // Value 43 is the "*" character that frames the data at both ends.
    constexpr int star = 43;
    std::string pattern;
    pattern.reserve(size_t(humanText.size() + 2) * 10);
    AppendWithGap(pattern, kCode39[star]);
    for (const QChar c : humanText) {
        const int value = Code39Value(c);
        // An unencodable character yields an empty pattern rather than a partial one.
        if (value < 0)
            return std::string();
        AppendWithGap(pattern, kCode39[value]);
    }
    AppendWithGap(pattern, kCode39[star]);
    return pattern;
}

QString TGDBarcodeImplCode39::ValidCharacters() const
{
    return QStringLiteral("0-9, A-Z, -.$/+%");
}

TBarcodeMetrics TGDBarcodeImplCode39::Metrics() const
{
    return TBarcodeMetrics { 20, 0.15, 0.5, 10, 7, 0 };
}

// --- Codabar -------------------------------------------------------------------

bool TGDBarcodeImplCodeCodabar::AcceptsAt(const QString &text, qsizetype index) const
{
    const QChar c = text[index];
    // Letters A to D pass only as the first or last character; elsewhere only values 0 to 15, the
    // digits and -$:/.+, are taken.
    if ((index == 0 || index == text.size() - 1) && IsCodabarLetter(c))
        return true;
    const int value = CodabarValue(c);
    return value >= 0 && value < 16;
}

bool TGDBarcodeImplCodeCodabar::AcceptsKey(QChar key) const
{
    const char16_t u = key.unicode();
    // The range '-' to ':' spans "-", ".", "/", the digits and ":".
    return u == '$' || u == '+' || (u >= '-' && u <= ':') || (u >= 'A' && u <= 'D');
}

// The text gets its start and stop letters when the user gave none; the
// completed text is kept.
void TGDBarcodeImplCodeCodabar::SetText(const QString &text)
{
    TNZBarcodeUpperCaseImpl::SetText(text);
    // Validation runs on the text as typed, and an invalid text is stored without completion.
    if (!Valid())
        return;
    QString completed = Text();
    // For example, "123" becomes "A123A".
    if (!IsCodabarLetter(completed.front()))
        completed.prepend(QLatin1Char('A'));
    // A single letter serves as the start only, so it still gets a stop: "B" becomes "BA".
    if (completed.size() < 2 || !IsCodabarLetter(completed.back()))
        completed.append(QLatin1Char('A'));
    SetStoredText(completed);
}

// (16 - S mod 16) mod 16 over every character, start and stop included.
QString TGDBarcodeImplCodeCodabar::GetCheckDigit(const QString &text) const
{
    // For example, "A12A" gives 16 + 1 + 2 + 16 = 35, and 35 mod 16 = 3, so the check is (16 - 3)
    // mod 16 = 13, the character "/". The outer modulo turns a sum of 0 into the check "0".
    int sum = 0;
    for (const QChar c : text) {
        const int value = CodabarValue(c);
        if (value < 0)
            return QString();
        sum = (sum + value) % 16;
    }
    return QString(QLatin1Char(kCodabarChars[(16 - sum) % 16]));
}

std::string TGDBarcodeImplCodeCodabar::GetPattern(const QString &humanText) const
{
    // At least a start and a stop letter are needed; the text is expected as SetText completed it.
    if (humanText.size() < 2)
        return std::string();
    // GetCheckDigit has already looked up every character, so a non-empty result also guarantees
    // that each CodabarValue below is a valid index.
    const QString check = GetCheckDigit(humanText);
    if (check.isEmpty())
        return std::string();
    QString encoded = humanText;
    // The check goes just before the stop letter, so it is encoded but never part of the human
    // text.
    encoded.insert(encoded.size() - 1, check);
    std::string pattern;
    pattern.reserve(size_t(encoded.size()) * 8);
    for (const QChar c : encoded)
        AppendWithGap(pattern, kCodabar[CodabarValue(c)]);
    return pattern;
}

QString TGDBarcodeImplCodeCodabar::ValidCharacters() const
{
    return QStringLiteral("0-9, -$:/.+");
}

TBarcodeMetrics TGDBarcodeImplCodeCodabar::Metrics() const
{
    return TBarcodeMetrics { 20, 0.15, 0.5, 10, 7, 0 };
}

// --- Code 93 ---------------------------------------------------------------------

bool TNZBarcodeImplCode93::AcceptsAt(const QString &text, qsizetype index) const
{
    return IndexIn(kCode93Chars, kCode93DataCount, text[index]) >= 0;
}

bool TNZBarcodeImplCode93::AcceptsKey(QChar key) const
{
    return AlphanumericKey(key);
}

// C: weights 1 to 20 from the right; K: weights 1 to 15 from the right over
// the data and C, C having weight 1.
QString TNZBarcodeImplCode93::GetCheckDigit(const QString &text) const
{
    long long c = 0, k = 0;
    const qsizetype n = text.size();
    for (qsizetype j = 1; j <= n; ++j) {
        const int value = IndexIn(kCode93Chars, kCode93DataCount, text[n - j]);
        if (value < 0)
            return QString();
        // With j counted from 1 at the rightmost character, C's weight cycles through 1 to 20. K's
        // weight starts at 2 and cycles through 15, because C will stand to the right of the data
        // with weight 1 in K.
        c = (c + ((j - 1) % 20 + 1) * value) % 47;
        k = (k + (j % 15 + 1) * value) % 47;
    }
    // C is added to K with its weight of 1.
    k = (k + c) % 47;
    // Both values can be 43 to 46, so a check may be a shift character written as [ ] { }.
    return QString(QLatin1Char(kCode93Chars[c])) + QLatin1Char(kCode93Chars[k]);
}

QString TNZBarcodeImplCode93::GetHumanText() const
{
    return TextWithOptionalCheck();
}

std::string TNZBarcodeImplCode93::GetPattern(const QString &humanText) const
{
    if (humanText.isEmpty())
        return std::string();
    std::string pattern = "111141";
    pattern.reserve(size_t(humanText.size()) * 6 + 13);
    for (const QChar c : humanText) {
        const int value = IndexIn(kCode93Chars, kCode93Count, c);
        if (value < 0)
            return std::string();
        pattern += kCode93[value];
    }
    // The closing string has seven widths, against six for a character.
    pattern += "1111411";
    return pattern;
}

QString TNZBarcodeImplCode93::ValidCharacters() const
{
    return QStringLiteral("0-9, A-Z, -.$/+%");
}

TBarcodeMetrics TNZBarcodeImplCode93::Metrics() const
{
    return TBarcodeMetrics { 10, 0.3, 0.7, 10, 20, 0 };
}

double TNZBarcodeImplCode93::MinimumHeightMM(int units, double unitMM) const
{
    // The height is the larger of a quarter of units × unitMM and 20 mm, plus 2 mm. For example,
    // 200 units of 0.5 mm give 25 + 2 = 27 mm, and 100 units of 0.3 mm give 20 + 2 = 22 mm.
    return std::max(units * unitMM / 4, 20.0) + 2;
}
