#pragma once

#include <QMessageBox>
#include <QTranslator>

// Qt's own texts that show up in the program's windows, answered from the
// language table: the standard button captions of message boxes and button
// boxes, and the key names in menu shortcuts ("Strg+Entf"). Installed by the
// localiser after a language has been loaded.
class PlatformTexts : public QTranslator
{
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    // The language key that replaces Qt's |sourceText| in |context|, or an
    // empty string when the program does not translate it.
    static QString keyFor(const char *context, const char *sourceText);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
        int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// The caption of a message box of the given kind in the current language
// (IDS_mtWarning, IDS_mtError, IDS_mtInformation, IDS_mtConfimation); Qt
// leaves message-box captions to the caller.
QString MessageBoxCaption(QMessageBox::Icon icon);

// Asks |question| with Yes and No under |caption| (the language's question
// caption when empty); true for Yes. The buttons' texts come from the
// language table like every message box's.
bool AskYesNo(QWidget *parent, const QString &question, const QString &caption = QString(),
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
