#pragma once

#include "barcode/BarcodeImpl.h"
#include "core/PYPos.h"

#include <QChar>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TCustomScaler;
class TScaleCanvas;

// The symbologies by their kind number (file records and the dialog's list).
// Numbers 11 and up are kept for symbologies still to come; any number
// without an implementation draws "not implemented".
enum TBarcodeKind : quint8 {
    bkEAN8 = 0,
    bkEAN13 = 1,
    bkEAN128 = 2,
    bkCode25Standard = 3,
    bkCode25Interleaved = 4,
    bkCode128 = 5,
    bkCode39 = 6,
    bkCodabar = 7,
    bkCode93 = 8,
    bkQrCode = 9,
    bkDataMatrix = 10,
};

// True for the two-dimensional kinds, which show no text and keep their
// option (QR level, Data Matrix shape) in the second text.
bool IsMatrixBarcodeKind(int kind);

// The kinds the dialog offers, in list order, with their names.
struct TBarcodeKindEntry
{
    quint8 Kind;
    const char *Name;
};
const std::vector<TBarcodeKindEntry> &BarcodeKinds();

// The implementation of |kind|; the base class for a kind without one.
std::unique_ptr<TCustomNZBarcodeImpl> CreateBarcodeImpl(int kind);

// The resolution the unit is counted in on the screen and in previews: the
// current printer's. The print layer installs its source; without one a
// 600-dpi printer is assumed.
int BarcodePrinterDotsPerInch();
void SetBarcodePrinterResolution(std::function<int()> source);

// A barcode's settings and its symbology. Everything symbology-specific is
// delegated to the implementation object, which is replaced (and handed all
// settings again) whenever the kind changes.
class TNZBarcode : public TPYPos
{
public:
    TNZBarcode();
    ~TNZBarcode() override;
    TNZBarcode(const TNZBarcode &) = delete;
    TNZBarcode &operator=(const TNZBarcode &) = delete;

    void SetX(float value) override;
    void SetY(float value) override;
    void SetHeight(float value) override;
    void SetWidth(float value) override;

    quint8 Kind() const { return m_kind; }
    const QString &Text() const { return m_text; }
    const QString &AddOn() const { return m_addOn; }
    bool CheckDigit() const { return m_checkDigit; }
    bool ShowText() const { return m_showText; }
    float Angle() const { return m_angle; }
    TCustomNZBarcodeImpl &Impl() const { return *m_impl; }

    void SetKind(quint8 kind);
    void SetText(const QString &text);
    void SetAddOn(const QString &addOn);
    void SetCheckDigit(bool value);
    void SetShowText(bool value);
    void SetAngle(float value);
    // The data the symbol shows, which may differ from Text (placeholders
    // expanded for one label); Text is what is stored. SetText and SetKind
    // show Text again.
    void ShowData(const QString &data);
    // Takes every setting of |source|.
    void Assign(const TNZBarcode &source);

    // Black text, the symbol laid out at |dotsPerInch|.
    void Draw(TScaleCanvas &canvas, int dotsPerInch);
    Region GetRegion(const TCustomScaler &scaler, int dotsPerInch) const;
    QRect GetBounds(const TCustomScaler &scaler, int dotsPerInch) const;
    // The check characters of the current text, for the dialog.
    QString GetCheckDigit() const;
    void FilterKey(QChar &key, bool controlHeld) const;

private:
    std::unique_ptr<TCustomNZBarcodeImpl> m_impl;
    quint8 m_kind = bkCode25Interleaved;
    QString m_text;
    QString m_addOn;
    bool m_checkDigit = true;
    bool m_showText = true;
    float m_angle = 0;
};
