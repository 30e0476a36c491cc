#pragma once

#include "barcode/BarcodeLayout.h"
#include "core/PYPos.h"
#include "platform/Region.h"

#include <QChar>
#include <QRect>
#include <QString>

#include <string>

class TCustomScaler;
class TScaleCanvas;

// What a symbology fixes about its drawing; the renderer does the rest.
struct TBarcodeMetrics
{
    int QuietUnits = 20; // on each side
    double MinUnitMM = 0.15;
    double MaxUnitMM = 0.5;
    int FontPoints = 10;
    double MinHeightMM = 7; // without the text
    double TextGapMM = 0; // between the bars and the text
};

// One symbology: which characters it takes, what it shows under the bars,
// its check characters and its element pattern. The base class is the
// implementation of unknown kinds, which never encodes anything and only
// shows its placeholder.
//
// Encoding (SetText, GetHumanText, GetPattern, Layout) never touches a
// device; Draw and GetBounds hand the layout to the one barcode renderer.
// Position and size (TPYPos) are the symbol's centre and the figure's size in
// millimetres.
class TCustomNZBarcodeImpl : public TPYPos
{
public:
    TCustomNZBarcodeImpl() = default;
    ~TCustomNZBarcodeImpl() override = default;
    TCustomNZBarcodeImpl(const TCustomNZBarcodeImpl &) = delete;
    TCustomNZBarcodeImpl &operator=(const TCustomNZBarcodeImpl &) = delete;

    const QString &Text() const { return m_text; }
    const QString &AddOn() const { return m_addOn; }
    bool CheckDigit() const { return m_checkDigit; }
    bool ShowText() const { return m_showText; }
    float Angle() const { return m_angle; }
    bool Valid() const { return m_valid; }

    // The check character(s) for |text| (empty where the symbology has none).
    virtual QString GetCheckDigit(const QString &text) const;
    virtual void SetCheckDigit(bool value) { m_checkDigit = value; }
    // Stores the text and decides Valid.
    virtual void SetText(const QString &text);
    virtual void SetAddOn(const QString &addOn) { m_addOn = addOn; }
    virtual void SetAngle(float value) { m_angle = value; }
    virtual void SetShowText(bool value) { m_showText = value; }
    // Element widths in units, first a bar, alternating; quiet zones are not
    // part of it. Empty when |humanText| cannot be encoded.
    virtual std::string GetPattern(const QString &humanText) const;
    // The text under the bars; also what GetPattern encodes.
    virtual QString GetHumanText() const { return m_text; }
    // Called for each key typed into the text field: a rejected key becomes
    // QChar(0). Keys below 32 and any key with Ctrl held pass.
    virtual void FilterKey(QChar &key, bool controlHeld) const;
    // The line of valid characters the dialog shows under the text field.
    virtual QString ValidCharacters() const { return QString(); }

    // False for the base class, which only shows "not implemented".
    virtual bool Encodes() const { return false; }
    virtual TBarcodeMetrics Metrics() const { return TBarcodeMetrics(); }
    // The least height of the symbol without its text.
    virtual double MinimumHeightMM(int units, double unitMM) const { return Metrics().MinHeightMM; }
    // The symbol laid out for a device of |dotsPerInch| dots: the unit is a
    // whole number of those dots. Invalid data gives the placeholder.
    virtual TBarcodeLayout Layout(int dotsPerInch) const;

    // Draws the symbol (or the placeholder) on |canvas|, laid out at
    // |dotsPerInch|, and keeps its region.
    void Draw(TScaleCanvas &canvas, int dotsPerInch);
    // The turned symbol's box on |scaler|, right and bottom exclusive.
    QRect GetBounds(const TCustomScaler &scaler, int dotsPerInch) const;
    // The turned symbol's area on |scaler|.
    Region GetRegion(const TCustomScaler &scaler, int dotsPerInch) const;
    // The area of the last drawn symbol.
    const Region &LastRegion() const { return m_region; }

protected:
    void SetValid(bool value) { m_valid = value; }
    void SetStoredText(const QString &text) { m_text = text; }
    // The text, followed by its check characters when the option is on and
    // the text valid.
    QString TextWithOptionalCheck() const;
    // The shared linear layout: unit width from the pattern, bars from the
    // used height, the human text centred under the bars.
    TBarcodeLayout LinearLayout(const std::string &pattern, const QString &humanText, int dotsPerInch) const;
    // The placeholder with |message| (a language key).
    TBarcodeLayout PlaceholderLayout(const char *messageKey) const;

private:
    QString m_text;
    QString m_addOn;
    bool m_checkDigit = true;
    bool m_showText = true;
    float m_angle = 0;
    bool m_valid = false;
    Region m_region;
};

// The unit of a symbol as a whole number of dots: |totalUnits| is the
// pattern's width and both quiet zones, |figureWidthMM| the room the figure
// gives. Never below MinUnit (always more than it, in fact) nor above MaxUnit.
int UnitDots(int totalUnits, double figureWidthMM, const TBarcodeMetrics &metrics, int dotsPerInch);

// The sum of a pattern's digits: the symbol's width in units.
int PatternUnits(const std::string &pattern);
