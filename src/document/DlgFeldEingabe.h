#pragma once

#include "core/localisation/LocalizerForm.h"

#include <optional>

class QLabel;
class QLineEdit;

// The field dialog's text input: a title, a prompt line, one edit box and
// OK / cancel buttons in the user-interface language.
class TDlgFeldEingabe : public TLocalizerForm
{
    Q_OBJECT

public:
    explicit TDlgFeldEingabe(QWidget *parent = nullptr);

    void SetTexts(const QString &title, const QString &prompt, const QString &text);
    QString Text() const;

    // Shows the dialog modally; the entered text on OK, nothing on cancel.
    static std::optional<QString> Ask(
        QWidget *parent, const QString &title, const QString &prompt, const QString &text);

    void AfterTranslate() override;

    QLabel *lblPrompt = nullptr;
    QLineEdit *edtText = nullptr;
};
