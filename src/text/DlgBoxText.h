#pragma once

#include "core/localisation/LocalizerForm.h"

class QPlainTextEdit;

// "Text": the text of a plain box text, several lines, placeholders such as
// {lfdNr} written as they are.
class TDlgBoxText : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgBoxText";

    explicit TDlgBoxText(QWidget *parent = nullptr);

    // Lines are separated by CR LF, as the figures keep them.
    void SetText(const QString &text);
    QString Text() const;

    QPlainTextEdit *edText = nullptr;
};
