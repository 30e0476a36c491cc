#pragma once

#include "core/localisation/LocalizerForm.h"
#include "document/UserStock.h"

#include <QPointer>

#include <functional>
#include <optional>

class NumberField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StockSchematic;

// "Define labels": the layout, caption and paper of a user-defined stock.
// The six distances sit, each under its caption, beside their marks on a
// schematic sheet; the paper is A4, Letter, A5 or a size of the user's own
// (its width and height fields are open only then). Enter moves to the next
// field. A number field is checked when it is left and when the dialog
// closes with OK; then the definition itself is checked and every check it
// fails shows its message, in order, before the dialog stays open.
class TDlgDefEtikett : public TLocalizerForm
{
    Q_OBJECT

public:
    // Shows an error message with an OK button; tests answer it without a
    // window.
    using MessageBox = std::function<void(const QString &text)>;

    explicit TDlgDefEtikett(QWidget *parent = nullptr);

    // Runs the dialog on |start| (the defaults when empty); the accepted
    // definition, or nothing when the user cancels.
    static std::optional<UserStockDefinition> Ask(
        QWidget *parent, const std::optional<UserStockDefinition> &start);

    void SetDefinition(const UserStockDefinition &definition);
    // The values as entered; a field without a valid number gives 0.
    UserStockDefinition Definition() const;

    void SetMessageBox(MessageBox messageBox) { m_messageBox = std::move(messageBox); }

    void done(int result) override;

    NumberField *edX = nullptr;
    NumberField *edY = nullptr;
    NumberField *edRX = nullptr;
    NumberField *edRY = nullptr;
    NumberField *edAX = nullptr;
    NumberField *edAY = nullptr;
    NumberField *edNX = nullptr;
    NumberField *edNY = nullptr;
    QLineEdit *edBezeichnung = nullptr;
    QComboBox *cbPapier = nullptr;
    NumberField *edPapierBreite = nullptr;
    NumberField *edPapierHoehe = nullptr;
    StockSchematic *Schematic = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void ArrangeControls();
    QLayout *PaperRow();
    // Fills the paper fields from a size of the list; opens them for the
    // last entry, a size of the user's own.
    void ChoosePaper(int index);
    void ChainFields();
    QList<NumberField *> NumberFields() const;
    void WatchField(NumberField *field);
    void ReportLeftField();
    // The first field whose entry has a problem shows its message and takes
    // the focus; false then.
    bool CheckFields();
    bool CheckDefinition();
    void ShowMessage(const QString &key);

    MessageBox m_messageBox;
    QPointer<NumberField> m_leftField;
};
