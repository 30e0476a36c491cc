#pragma once

#include "barcode/BarcodeDialogRunner.h"
#include "barcode/NZBarcode.h"
#include "core/localisation/LocalizerForm.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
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

    // The data drawn: the first label's.
    void SetShownData(const QString &data) { m_data = data; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const TNZBarcode &m_barcode;
    QString m_data;
};

// "Barcode bearbeiten": the kind list, the text field with its prompt and the
// line of valid characters, the data of the first label (placeholders
// expanded), the EAN add-on with the computed check digit, the two options,
// the option of the two-dimensional kinds (QR level, Data Matrix shape) and
// a live preview of the first label. Works on its own copy of the barcode.
class TDlgBarcode : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgBarcode";

    explicit TDlgBarcode(QWidget *parent = nullptr);

    // Takes every setting of |barcode|.
    void SetBarcode(const TNZBarcode &barcode);
    // How placeholders in the data expand for the first label.
    void SetExpander(BarcodeDataExpander expand);
    const TNZBarcode &Barcode() const { return m_barcode; }

    void AfterTranslate() override;

    QListWidget *lbKind = nullptr;
    QLabel *lblPrompt = nullptr;
    QLineEdit *edText = nullptr;
    QLabel *lblValidChars = nullptr;
    QLabel *lblExpandedCaption = nullptr;
    QLabel *lblExpanded = nullptr;
    QLabel *lblOption = nullptr;
    QComboBox *cbOption = nullptr;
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
    // The first label's data beside the raw data and in the preview.
    void ShowExpanded();
    // The option list of the two-dimensional kinds.
    void ShowOption();
    void OptionChosen(int index);

    TNZBarcode m_barcode;
    BarcodeDataExpander m_expand;
    bool m_updating = false;
};
