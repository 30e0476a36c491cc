#pragma once

#include "barcode/BarcodeImpl.h"

#include <QByteArray>

#include <vector>

struct zint_symbol;

// The two-dimensional symbologies, encoded by libzint and laid out here as
// square modules of whole dots, each dark run of a row one bar, inside the
// quiet zone the symbology's standard asks for. They show no text; their
// one option is kept in the barcode's second text (see OptionOf below), so
// that the design-file record is the same as for the linear kinds.
class TBarcodeMatrixImpl : public TCustomNZBarcodeImpl
{
public:
    bool Encodes() const override { return true; }
    void SetText(const QString &text) override;
    void SetAddOn(const QString &addOn) override;
    // Any character can be encoded.
    void FilterKey(QChar &, bool) const override { }
    QString ValidCharacters() const override;
    TBarcodeLayout Layout(int dotsPerInch) const override;

    // The encoded symbol without its quiet zone; zero for invalid data.
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    bool Dark(int row, int column) const;

protected:
    // The longest input in UTF-8 bytes worth handing to the encoder: more
    // never fits into the largest symbol.
    virtual qsizetype MaxInputBytes() const = 0;
    // Symbols are tried in turn until one holds the data: |attempt| counts
    // from 0 to Attempts() - 1 on a fresh |symbol| each time.
    virtual int Attempts() const { return 1; }
    virtual void Configure(zint_symbol &symbol, const QByteArray &data, int attempt) const = 0;

private:
    void Rebuild();

    int m_columns = 0;
    int m_rows = 0;
    std::vector<bool> m_modules; // row by row
    const char *m_problem = "IDS_BARCODE8";
};

// QR Code (ISO/IEC 18004) at one of the four error-correction levels; text
// beyond ASCII is announced as UTF-8 (ECI 26). Quiet zone: 4 modules.
class TBarcodeImplQrCode : public TBarcodeMatrixImpl
{
public:
    enum Level { LevelL, LevelM, LevelQ, LevelH };
    // The level held in the second text ("L", "M", "Q", "H"); M otherwise.
    static Level LevelOf(const QString &option);
    static QString OptionOf(Level level);
    TBarcodeMetrics Metrics() const override;

protected:
    qsizetype MaxInputBytes() const override { return 7089; }
    void Configure(zint_symbol &symbol, const QByteArray &data, int attempt) const override;
};

// Data Matrix ECC 200 (ISO/IEC 16022), square or rectangular; the bytes are
// the text's UTF-8. Data too long for the largest rectangle gets a square
// symbol. Quiet zone: 1 module.
class TBarcodeImplDataMatrix : public TBarcodeMatrixImpl
{
public:
    // "R" in the second text asks for a rectangle; anything else is square.
    static bool RectangularOf(const QString &option);
    static QString OptionOf(bool rectangular);
    TBarcodeMetrics Metrics() const override;

protected:
    qsizetype MaxInputBytes() const override { return 3116; }
    // A rectangle tries the six rectangular sizes, smallest first, then any
    // square.
    int Attempts() const override;
    void Configure(zint_symbol &symbol, const QByteArray &data, int attempt) const override;
};
