#pragma once

#include "barcode/NZBarcode.h"
#include "core/localisation/LocalizerForm.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

// The white panel that shows the barcode being edited at its centre, at the
// size it prints (smaller when it does not fit).
class TBarcodePreview : public QWidget
{
    Q_OBJECT

public:
    explicit TBarcodePreview(const TNZBarcode &barcode, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const TNZBarcode &m_barcode;
};

// "Barcode bearbeiten": the kind list, the text field with its prompt and the
// line of valid characters, the EAN add-on with the computed check digit, the
// two options and a live preview. Works on its own copy of the barcode.
class TDlgBarcode : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgBarcode";

    explicit TDlgBarcode(QWidget *parent = nullptr);

    // Takes every setting of |barcode|.
    void SetBarcode(const TNZBarcode &barcode);
    const TNZBarcode &Barcode() const { return m_barcode; }

    void AfterTranslate() override;

    QListWidget *lbKind = nullptr;
    QLabel *lblPrompt = nullptr;
    QLineEdit *edText = nullptr;
    QLabel *lblValidChars = nullptr;
    QLabel *lblAddOn = nullptr;
    QLineEdit *edAddOn = nullptr;
    QLabel *lblCheckCaption = nullptr;
    QLabel *lblCheckDigit = nullptr;
    QCheckBox *cbCheckDigit = nullptr;
    QCheckBox *cbShowText = nullptr;
    TBarcodePreview *pbPreview = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void KindChosen(int row);
    void TextEdited(const QString &text);
    void AddOnEdited(const QString &text);
    // Prompt, valid characters, add-on row and option states for the kind.
    void ShowKind();
    void ShowCheckDigit();

    TNZBarcode m_barcode;
    bool m_updating = false;
};
