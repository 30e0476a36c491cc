#pragma once

#include <QToolButton>

// A flat tool button whose tool tip and status text come from a language
// text, looked up again whenever the language changes.
class FlatToolButton : public QToolButton
{
    Q_OBJECT

public:
    // |hintKey| names the text in the "Default" section of the language
    // tables; |objectName| is the button's name as the main window knows it.
    FlatToolButton(
        const QIcon &icon, const QString &hintKey, const QString &objectName, QWidget *parent = nullptr);

    QString HintKey() const { return m_hintKey; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void Translate();

    QString m_hintKey;
};
