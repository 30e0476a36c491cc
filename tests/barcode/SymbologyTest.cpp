// The symbologies' own rules: code sets, check characters, completions,
// validity and the keys the text field lets through. Whether the symbols
// scan is checked against a real decoder in BarcodeScanTest.
#include "barcode/BarcodeSymbologies.h"
#include "barcode/NZBarcode.h"
#include "support/FuzzSeed.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::unique_ptr<TCustomNZBarcodeImpl> Impl(int kind, const QString &text, bool checkDigit = true,
    const QString &addOn = QString())
{
    auto impl = CreateBarcodeImpl(kind);
    impl->SetCheckDigit(checkDigit);
    impl->SetText(text);
    impl->SetAddOn(addOn);
    QByteArray seed(1, char(checkDigit ? 1 : 0));
    seed += text.toLatin1();
    if (!addOn.isEmpty())
        seed += '\0' + addOn.toLatin1();
    saveFuzzSeed(QStringLiteral("barcode_pattern"), QStringLiteral("k%1_%2").arg(kind).arg(qHash(seed)), seed);
    return impl;
}

constexpr int B(char c)
{
    return c - 32;
}

TEST(Code128, CodeSetsFollowTheDigitRuns)
{
    const struct
    {
        const char *data;
        std::vector<int> values; // start, data and set changes; no check, no stop
    } cases[] = {
        { "1234", { 105, 12, 34 } },
        { "12345", { 105, 12, 34, 100, B('5') } },
        { "5", { 105, 100, B('5') } },
        { "A1234", { 104, B('A'), 99, 12, 34 } }, // the run of four reaches the end
        { "A12345", { 104, B('A'), B('1'), 99, 23, 45 } },
        { "A1234B", { 104, B('A'), B('1'), B('2'), B('3'), B('4'), B('B') } },
        { "1234AB", { 105, 12, 34, 100, B('A'), B('B') } }, // four digits first: Start C
        { "123AB", { 104, B('1'), B('2'), B('3'), B('A'), B('B') } },
        { "AB123456CD", { 104, B('A'), B('B'), 99, 12, 34, 56, 100, B('C'), B('D') } }, // a run of six
        { "X1234567Y", { 104, B('X'), 99, 12, 34, 56, 100, B('7'), B('Y') } },
        { "abc", { 104, B('a'), B('b'), B('c') } },
    };
    for (const auto &c : cases) {
        TGDBarcodeImplCode128 impl;
        EXPECT_EQ(impl.SymbolValues(QString::fromLatin1(c.data)), c.values) << c.data;
    }
}

TEST(Code128, GermanLettersShareTheValuesOfDin66003)
{
    TGDBarcodeImplCode128 impl;
    impl.SetText(QStringLiteral("\u00A7\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF"));
    EXPECT_TRUE(impl.Valid());
    EXPECT_EQ(impl.SymbolValues(impl.Text()), (std::vector<int> { 104, 32, 59, 60, 61, 91, 92, 93, 94 }));
    for (const QString &bad : { QStringLiteral("\u00E9"), QStringLiteral("a\tb"), QStringLiteral("\u20AC"), QString() }) {
        impl.SetText(bad);
        EXPECT_FALSE(impl.Valid()) << bad.toStdString();
    }
}

TEST(Code128, CheckAndStopCloseThePattern)
{
    auto impl = Impl(bkCode128, QStringLiteral("1234"));
    // (105 + 1 * 12 + 2 * 34) mod 103
    EXPECT_EQ(TGDBarcodeImplCode128::CheckValue({ 105, 12, 34 }), 82);
    EXPECT_EQ(impl->GetCheckDigit(impl->Text()), QStringLiteral("82"));
    const std::string pattern = impl->GetPattern(impl->GetHumanText());
    // Start C, 12, 34, check 82, stop and the final space.
    EXPECT_EQ(pattern, "211232" "112232" "131123" "121241" "2331112" "2");
    EXPECT_EQ(PatternUnits(pattern), 4 * 11 + 13 + 2);
    EXPECT_EQ(impl->GetHumanText(), QStringLiteral("1234")); // no check shown, option or not
}

TEST(EAN128, ParenthesesAreShownButNotEncodedAndFnc1FollowsTheStart)
{
    auto impl = Impl(bkEAN128, QStringLiteral("(01)1234"));
    auto &ean = static_cast<TGDBarcodeImplEAN128 &>(*impl);
    EXPECT_TRUE(impl->Valid());
    EXPECT_EQ(ean.SymbolValues(impl->Text()), (std::vector<int> { 105, 102, 1, 12, 34 }));
    EXPECT_EQ(impl->GetHumanText(), QStringLiteral("(01)1234"));
    // FNC1 has weight 1, the first data character weight 2.
    EXPECT_EQ(impl->GetCheckDigit(impl->Text()), QString::number((105 + 102 + 2 * 1 + 3 * 12 + 4 * 34) % 103));
    EXPECT_EQ(ean.SymbolValues(QStringLiteral("(10)AB12")),
        (std::vector<int> { 104, 102, B('1'), B('0'), B('A'), B('B'), B('1'), B('2') }));
    // Parentheses alone leave nothing to encode: the placeholder, not an
    // empty symbol.
    for (const char *onlyParentheses : { ")", "()", "(()" }) {
        auto empty = Impl(bkEAN128, QString::fromLatin1(onlyParentheses));
        EXPECT_FALSE(empty->Valid()) << onlyParentheses;
        EXPECT_EQ(empty->Layout(600).Shape, TBarcodeLayout::Kind::Placeholder) << onlyParentheses;
    }
}

TEST(Code93, CheckCharactersWeighTheDataFromTheRight)
{
    const struct
    {
        QString data;
        const char *checks;
    } cases[] = {
        { QStringLiteral("TEST93"), "+6" }, // the published example
        // Only the "1" counts (the zeros have value 0): its weights in C and K.
        { QStringLiteral("1") + QString(13, QLatin1Char('0')), "ET" }, // K weight 15 (14th from the right)
        { QStringLiteral("1") + QString(14, QLatin1Char('0')), "FG" }, // K weight 1 again
        { QStringLiteral("1") + QString(19, QLatin1Char('0')), "KQ" }, // C weight 20
        { QStringLiteral("1") + QString(20, QLatin1Char('0')), "18" }, // C weight 1 again
    };
    for (const auto &c : cases) {
        auto impl = Impl(bkCode93, c.data);
        EXPECT_EQ(impl->GetCheckDigit(c.data), QString::fromLatin1(c.checks)) << c.data.toStdString();
        EXPECT_EQ(impl->GetHumanText(), c.data + QString::fromLatin1(c.checks));
    }
    // Check values 43 to 46 show as the shift characters: C = 3 + 2 * 20 = 43.
    EXPECT_EQ(Impl(bkCode93, QStringLiteral("K3"))->GetHumanText(), QStringLiteral("K3[F"));
    EXPECT_EQ(Impl(bkCode93, QStringLiteral("TEST93"), false)->GetHumanText(), QStringLiteral("TEST93"));
}

TEST(TwoOfFive, InterleavedPadsToAnEvenLengthAndChecksWithWeightThreeOnTheRight)
{
    const struct
    {
        int kind;
        const char *data;
        bool checkDigit;
        const char *human;
    } cases[] = {
        { bkCode25Interleaved, "123", true, "1236" }, // 3+2+9 = 14
        { bkCode25Interleaved, "1234", true, "012348" }, // 0+1+6+3+12 = 22
        { bkCode25Interleaved, "123", false, "0123" },
        { bkCode25Interleaved, "1234", false, "1234" },
        { bkCode25Standard, "123", true, "1236" },
        { bkCode25Standard, "1234", true, "12348" },
        { bkCode25Standard, "123", false, "123" },
    };
    for (const auto &c : cases) {
        auto impl = Impl(c.kind, QString::fromLatin1(c.data), c.checkDigit);
        EXPECT_EQ(impl->GetHumanText(), QString::fromLatin1(c.human)) << c.kind << ' ' << c.data;
    }
    // Start, the pair 1/2 (bars of 1, spaces of 2) and stop.
    EXPECT_EQ(Impl(bkCode25Interleaved, QStringLiteral("12"), false)->GetPattern(QStringLiteral("12")),
        "2222" "5225222255" "522");
    EXPECT_EQ(Impl(bkCode25Standard, QStringLiteral("1"), false)->GetPattern(QStringLiteral("1")),
        "525222" "5222222252" "52225");
    EXPECT_FALSE(Impl(bkCode25Interleaved, QStringLiteral("12a"))->Valid());
}

TEST(Codabar, StartAndStopAreCompletedAndTheCheckIsEncodedButNotShown)
{
    auto plain = Impl(bkCodabar, QStringLiteral("1234"));
    EXPECT_EQ(plain->Text(), QStringLiteral("A1234A"));
    EXPECT_EQ(plain->GetHumanText(), QStringLiteral("A1234A"));
    // 16+1+2+3+4+16 = 42: (16 - 42 mod 16) mod 16 = 6.
    EXPECT_EQ(plain->GetCheckDigit(plain->Text()), QStringLiteral("6"));
    const std::string pattern = plain->GetPattern(plain->GetHumanText());
    EXPECT_EQ(pattern.size(), 7u * 7 + 6); // seven characters, six gaps
    EXPECT_EQ(pattern.substr(pattern.size() - 15, 7), "2522225"); // "6" before the stop

    EXPECT_EQ(Impl(bkCodabar, QStringLiteral("B12C"))->Text(), QStringLiteral("B12C"));
    EXPECT_EQ(Impl(bkCodabar, QStringLiteral("b12c"))->Text(), QStringLiteral("B12C"));
    EXPECT_EQ(Impl(bkCodabar, QStringLiteral("D$1"))->Text(), QStringLiteral("D$1A"));
    EXPECT_FALSE(Impl(bkCodabar, QStringLiteral("1A2"))->Valid()); // a letter inside
    // The check character is always encoded, whatever the option says.
    auto unchecked = Impl(bkCodabar, QStringLiteral("1234"), false);
    EXPECT_EQ(unchecked->GetPattern(unchecked->GetHumanText()), pattern);
}

TEST(Code39, CheckCharacterIsTheSumModulo43)
{
    auto impl = Impl(bkCode39, QStringLiteral("code39"));
    EXPECT_EQ(impl->Text(), QStringLiteral("CODE39"));
    // C12 O24 D13 E14 3 9 = 75, mod 43 = 32: "W".
    EXPECT_EQ(impl->GetHumanText(), QStringLiteral("CODE39W"));
    EXPECT_EQ(Impl(bkCode39, QStringLiteral("CODE39"), false)->GetHumanText(), QStringLiteral("CODE39"));
    const std::string pattern = impl->GetPattern(QStringLiteral("A"));
    EXPECT_EQ(pattern, "252252522" "2" "522225225" "2" "252252522"); // *A*
    EXPECT_FALSE(Impl(bkCode39, QStringLiteral("A*B"))->Valid());
}

TEST(EAN, CheckDigitsGuardsAndAddOns)
{
    auto ean13 = Impl(bkEAN13, QStringLiteral("400638133393"));
    EXPECT_EQ(ean13->GetHumanText(), QStringLiteral("4006381333931"));
    std::string pattern = ean13->GetPattern(ean13->GetHumanText());
    EXPECT_EQ(pattern.size(), 59u);
    EXPECT_EQ(PatternUnits(pattern), 95);
    EXPECT_EQ(pattern.substr(0, 3), "111");
    EXPECT_EQ(pattern.substr(27, 5), "11111");
    // First digit 4: sets A B A A B B for digits 2 to 7 (0 in A, 0 in B, ...).
    EXPECT_EQ(pattern.substr(3, 8), "3211" "1123");

    auto ean8 = Impl(bkEAN8, QStringLiteral("9638507"));
    EXPECT_EQ(ean8->GetHumanText(), QStringLiteral("96385074"));
    EXPECT_EQ(PatternUnits(ean8->GetPattern(ean8->GetHumanText())), 67);

    const struct
    {
        const char *addOn;
        bool valid;
        int units; // the main EAN-13 symbol, the gap and the add-on
    } addOns[] = {
        { "12", true, 95 + 10 + 20 },
        { "52495", true, 95 + 10 + 47 },
        { "123", false, 95 }, // left out, the main symbol stays
        { "1a", false, 95 },
        { "", false, 95 },
    };
    for (const auto &c : addOns) {
        auto impl = Impl(bkEAN13, QStringLiteral("400638133393"), true, QString::fromLatin1(c.addOn));
        EXPECT_EQ(static_cast<TNZBarcodeEANImpl &>(*impl).AddOnValid(), c.valid) << c.addOn;
        EXPECT_EQ(PatternUnits(impl->GetPattern(impl->GetHumanText())), c.units) << c.addOn;
    }
    // 2 digits: 12 mod 4 = 0, both in set A; 5 digits 52495: (3*14 + 9*11) mod 10 = 1: B A B A A.
    EXPECT_EQ(EanAddOnPattern(QStringLiteral("12")), "112" "2221" "11" "2122");
    EXPECT_EQ(EanAddOnPattern(QStringLiteral("52495")).substr(3, 4 + 2 + 4 + 2 + 4), "1321" "11" "2122" "11" "2311");

    // The check digit is computed, never entered: 13 digits are invalid.
    EXPECT_FALSE(Impl(bkEAN13, QStringLiteral("4006381333931"))->Valid());
    EXPECT_FALSE(Impl(bkEAN8, QStringLiteral("96385074"))->Valid());
    EXPECT_TRUE(Impl(bkEAN13, QStringLiteral("4006381333931"))->GetHumanText().isEmpty());
}

TEST(FilterKey, EachSymbologyLetsItsOwnKeysThrough)
{
    const struct
    {
        int kind;
        char16_t key;
        char16_t result; // 0: rejected
    } cases[] = {
        { bkCode39, u'a', u'A' },
        { bkCode93, u'z', u'Z' },
        { bkCodabar, u'b', u'B' },
        { bkCodabar, u'e', 0 },
        { bkCodabar, u':', u':' },
        { bkCode128, u'a', u'a' }, // lower case stays in Code 128
        { bkCode128, u'\u00DF', u'\u00DF' },
        { bkCode128, u'\u00E9', 0 },
        { bkCode39, u'#', 0 },
        { bkCode39, u' ', u' ' },
        { bkCode39, u'\u00E4', 0 }, // no capitals beyond A-Z
        { bkEAN13, u'7', u'7' },
        { bkEAN13, u'x', 0 },
        { bkCode25Interleaved, u'-', 0 },
        { bkEAN8, u'\b', u'\b' }, // editing keys always pass
        { 42, u'1', 0 }, // unknown kinds take nothing
    };
    for (const auto &c : cases) {
        auto impl = CreateBarcodeImpl(c.kind);
        QChar key(c.key);
        impl->FilterKey(key, false);
        EXPECT_EQ(key.unicode(), c.result) << c.kind << ' ' << int(c.key);
        QChar withControl(c.key);
        impl->FilterKey(withControl, true);
        EXPECT_EQ(withControl.unicode(), c.key);
    }
}

TEST(UnitWidth, WholeDotsBetweenTheSymbologysLimits)
{
    const TBarcodeMetrics code128 = TGDBarcodeImplCode128().Metrics();
    // A figure 1 mm wide gets the minimum: Trunc(600 * 0.175 / 25.4) + 1 = 5 dots.
    EXPECT_EQ(UnitDots(100, 1, code128, 600), 5);
    EXPECT_EQ(UnitDots(100, 1, code128, 300), 3);
    // A very wide figure gets the maximum, Trunc(600 * 0.5 / 25.4) = 11 dots.
    EXPECT_EQ(UnitDots(100, 5000, code128, 600), 11);
    EXPECT_EQ(UnitDots(100, 1e30, code128, 600), 11);
    // Between: the dots that fit; 100 units of 7 dots take 29.6 mm.
    EXPECT_EQ(UnitDots(100, 30, code128, 600), 7);
    EXPECT_EQ(UnitDots(100, 29.5, code128, 600), 6);
    const TBarcodeMetrics ean = TNZBarcodeImplCodeEAN13().Metrics();
    EXPECT_EQ(UnitDots(115, 1, ean, 600), 7);
    // A device too coarse for the limits keeps the smallest readable unit.
    EXPECT_EQ(UnitDots(100, 1, code128, 40), 1);
    EXPECT_EQ(UnitDots(100, -5, code128, 0), 5); // no resolution: a 600-dpi printer
}

} // namespace
