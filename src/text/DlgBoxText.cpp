/*
 * Edits the text of a plain box text in a multi-line field. SetText turns the stored CR LF
 * separators into the line feeds the editor uses, and Text turns the editor's line feeds back into
 * CR LF.
 */
#include "text/DlgBoxText.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TDlgBoxText::TDlgBoxText(QWidget *parent)
    : TLocalizerForm(parent, QString::fromLatin1(Section))
{
    // Built-in texts are German; the language files replace them.
    setObjectName(QStringLiteral("DlgBoxText"));
    setWindowTitle(QStringLiteral("Text"));
    edText = new QPlainTextEdit(this);
    edText->setObjectName(QStringLiteral("edText"));
    auto *lblText = new QLabel(QStringLiteral("Text (Platzhalter wie {lfdNr} oder {Datum} sind erlaubt):"), this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setBuddy(edText);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblText);
    // The stretch factor 1 gives the editor all extra height.
    layout->addWidget(edText, 1);
    layout->addLayout(createOkCancelRow());
    resize(420, 260);
}

void TDlgBoxText::SetText(const QString &text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    edText->setPlainText(plain);
}

QString TDlgBoxText::Text() const
{
    QString text = edText->toPlainText();
    // Existing CR LF pairs are reduced to a line feed first, so the second replace cannot produce
    // CR CR LF. For example, "a\r\nb" becomes "a\nb" and then "a\r\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}
