#pragma once

#include "barcode/BarcodeImpl.h"

// The nine linear symbologies. Each holds its character table in the order
// of the symbology's character values, with the element widths from the
// published standard; drawing follows the common scheme of the renderer,
// only the EAN symbols lay out guard bars, digit groups and add-on of their
// own.

// Symbologies whose data are digits only, with a weighted decimal check digit.
class TNZBarcodeDigitsImpl : public TCustomNZBarcodeImpl
{
public:
    bool Encodes() const override { return true; }
    void SetText(const QString &text) override;
    void FilterKey(QChar &key, bool controlHeld) const override;
    QString ValidCharacters() const override;
};

// Industrial 2 of 5 (Code 2/5 Standard): every digit in the bars, narrow
// spaces between them.
class TNZBarcodeImplCode25Standard : public TNZBarcodeDigitsImpl
{
public:
    QString GetCheckDigit(const QString &text) const override;
    QString GetHumanText() const override;
    std::string GetPattern(const QString &humanText) const override;
    TBarcodeMetrics Metrics() const override;
};

// Interleaved 2 of 5: pairs of digits, the first in the bars, the second in
// the spaces; the human text always has an even number of digits.
class TNZBarcodeImplCode25Interleaved : public TNZBarcodeImplCode25Standard
{
public:
    QString GetCheckDigit(const QString &text) const override;
    QString GetHumanText() const override;
    std::string GetPattern(const QString &humanText) const override;
};

// Code 128 with code sets B and C (ISO/IEC 15417); set B also takes the
// German letters of DIN 66003 on the values of the characters they replace.
class TGDBarcodeImplCode128 : public TCustomNZBarcodeImpl
{
public:
    bool Encodes() const override { return true; }
    void SetText(const QString &text) override;
    void FilterKey(QChar &key, bool controlHeld) const override;
    QString ValidCharacters() const override;
    QString GetCheckDigit(const QString &text) const override;
    std::string GetPattern(const QString &humanText) const override;
    TBarcodeMetrics Metrics() const override;

    // The symbol characters (values 0..105) of |data|: start, FNC1 for
    // GS1-128, the data with its code set changes. Check and stop are not
    // included. Empty when a character has no set-B value.
    std::vector<int> SymbolValues(const QString &data) const;
    // The check value of a symbol character sequence beginning with its start.
    static int CheckValue(const std::vector<int> &values);

protected:
    // GS1-128: parentheses taken out, FNC1 after the start.
    virtual bool Gs1() const { return false; }
};

// EAN 128 (GS1-128): the application identifiers are typed in parentheses,
// which show under the bars but are not encoded.
class TGDBarcodeImplEAN128 : public TGDBarcodeImplCode128
{
public:
    TBarcodeMetrics Metrics() const override;

protected:
    bool Gs1() const override { return true; }
};

// Upper-case symbologies with their own character set.
class TNZBarcodeUpperCaseImpl : public TCustomNZBarcodeImpl
{
public:
    bool Encodes() const override { return true; }
    void SetText(const QString &text) override;
    void FilterKey(QChar &key, bool controlHeld) const override;

protected:
    // Whether |c| (already upper case) may stand at |index| of |text|.
    virtual bool AcceptsAt(const QString &text, qsizetype index) const = 0;
    // The keys FilterKey lets pass (after upper-casing).
    virtual bool AcceptsKey(QChar key) const = 0;
};

class TGDBarcodeImplCode39 : public TNZBarcodeUpperCaseImpl
{
public:
    QString GetCheckDigit(const QString &text) const override;
    QString GetHumanText() const override;
    std::string GetPattern(const QString &humanText) const override;
    QString ValidCharacters() const override;
    TBarcodeMetrics Metrics() const override;

protected:
    bool AcceptsAt(const QString &text, qsizetype index) const override;
    bool AcceptsKey(QChar key) const override;
};

// Codabar: the text is completed with the start and stop letter "A" where
// the user gave none; the check character is always encoded, never shown.
class TGDBarcodeImplCodeCodabar : public TNZBarcodeUpperCaseImpl
{
public:
    void SetText(const QString &text) override;
    QString GetCheckDigit(const QString &text) const override;
    std::string GetPattern(const QString &humanText) const override;
    QString ValidCharacters() const override;
    TBarcodeMetrics Metrics() const override;

protected:
    bool AcceptsAt(const QString &text, qsizetype index) const override;
    bool AcceptsKey(QChar key) const override;
};

// Code 93 with its two check characters C and K (modulo 47).
class TNZBarcodeImplCode93 : public TNZBarcodeUpperCaseImpl
{
public:
    QString GetCheckDigit(const QString &text) const override;
    QString GetHumanText() const override;
    std::string GetPattern(const QString &humanText) const override;
    QString ValidCharacters() const override;
    TBarcodeMetrics Metrics() const override;
    double MinimumHeightMM(int units, double unitMM) const override;

protected:
    bool AcceptsAt(const QString &text, qsizetype index) const override;
    bool AcceptsKey(QChar key) const override;
};

// EAN-13 and EAN-8 with their guard bars, digit groups and a 2- or 5-digit
// add-on; the check digit is always computed.
class TNZBarcodeEANImpl : public TNZBarcodeDigitsImpl
{
public:
    void SetText(const QString &text) override;
    void SetAddOn(const QString &addOn) override;
    bool AddOnValid() const { return m_addOnValid; }
    QString GetHumanText() const override;
    std::string GetPattern(const QString &humanText) const override;
    TBarcodeMetrics Metrics() const override;
    TBarcodeLayout Layout(int dotsPerInch) const override;

protected:
    // Digits the user enters: 12 (EAN-13) or 7 (EAN-8).
    virtual int DataLength() const = 0;
    // The main symbol without the add-on.
    virtual std::string MainPattern(const QString &digits) const = 0;
    // Where the text groups go, in units from the left quiet-zone edge.
    struct Geometry
    {
        int CentreGuardFirst; // elements, counted from 1
        int EndGuardFirst;
        int AddOnFirst; // the add-on's elements lie beyond this one
        double AddOnCentre2; // units
        double AddOnCentre5;
    };
    virtual Geometry LayoutGeometry() const = 0;
    // The texts of the main symbol: |digits| is the human text.
    virtual void AddDigitTexts(TBarcodeLayout &layout, const QString &digits, double top) const = 0;

private:
    bool m_addOnValid = false;
};

class TNZBarcodeImplCodeEAN13 : public TNZBarcodeEANImpl
{
public:
    QString GetCheckDigit(const QString &text) const override;

protected:
    int DataLength() const override { return 12; }
    std::string MainPattern(const QString &digits) const override;
    Geometry LayoutGeometry() const override;
    void AddDigitTexts(TBarcodeLayout &layout, const QString &digits, double top) const override;
};

class TNZBarcodeImplCodeEAN8 : public TNZBarcodeEANImpl
{
public:
    QString GetCheckDigit(const QString &text) const override;

protected:
    int DataLength() const override { return 7; }
    std::string MainPattern(const QString &digits) const override;
    Geometry LayoutGeometry() const override;
    void AddDigitTexts(TBarcodeLayout &layout, const QString &digits, double top) const override;
};

// The add-on's elements: guard, digits in sets A and B, separators.
std::string EanAddOnPattern(const QString &addOn);
