/*
 * Shows a small modal text prompt: a prompt label above one line edit and the OK/cancel row.
 * SetTexts fills the title, the prompt and the starting text, and Ask runs the dialog and returns
 * the text only when it is accepted.
 */
#include "document/DlgFeldEingabe.h"

#include "core/localisation/Localizer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDlgFeldEingabe::TDlgFeldEingabe(QWidget *parent)
    : TLocalizerForm(parent, QStringLiteral("TDlgFeldEingabe"))
{
    lblPrompt = new QLabel(this);
    edtText = new QLineEdit(this);
    edtText->setObjectName(QStringLiteral("edtText"));
    // The buddy lets a mnemonic in the prompt put the focus into the edit box.
    lblPrompt->setBuddy(edtText);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblPrompt);
    layout->addWidget(edtText);
    layout->addLayout(createOkCancelRow());
    setMinimumWidth(360);
}

void TDlgFeldEingabe::SetTexts(const QString &title, const QString &prompt, const QString &text)
{
    setWindowTitle(title);
    lblPrompt->setText(prompt);
    edtText->setText(text);
    // The starting text is selected, so typing replaces it.
    edtText->selectAll();
}

QString TDlgFeldEingabe::Text() const
{
    return edtText->text();
}

void TDlgFeldEingabe::AfterTranslate()
{
    // Title and prompt are the field dialog's fixed German texts; only the
    // buttons follow the user-interface language.
    findChild<QPushButton *>(QStringLiteral("BtnOK"))->setText(GetText(QStringLiteral("IDS_mbOK")));
    findChild<QPushButton *>(QStringLiteral("BtnCancel"))->setText(GetText(QStringLiteral("IDS_mbCancel")));
}

std::optional<QString> TDlgFeldEingabe::Ask(
    QWidget *parent, const QString &title, const QString &prompt, const QString &text)
{
    TDlgFeldEingabe dialog(parent);
    dialog.SetTexts(title, prompt, text);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Text();
}
