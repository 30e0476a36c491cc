/*
 * Lists the matches from a CD database query response and lets the user pick one. The constructor
 * takes the response lines and shows each match as a row, and ChooseFreeDBMatch runs the dialog
 * and maps the result to an index.
 */
#include "disc/DlgFreeDBMultiMatch.h"

#include "core/localisation/Localizer.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TDlgFreeDBMultiMatch::TDlgFreeDBMultiMatch(const QStringList &lines, QWidget *parent)
    : TLocalizerForm(parent, QString::fromLatin1(Section))
{
    // Built-in texts are German; the language files replace them.
    setObjectName(QStringLiteral("DlgFreeDBMultiMatch"));
    setWindowTitle(QStringLiteral("Treffer auswählen"));
    auto *caption = new QLabel(QStringLiteral("Die CD passt zu mehreren Einträgen der Datenbank:"), this);
    caption->setObjectName(QStringLiteral("lblMatches"));
    lbMatches = new QListWidget(this);
    lbMatches->setObjectName(QStringLiteral("lbMatches"));
    Localizer().ExcludeFromDump(sectionName(), lbMatches->objectName()); // response lines
    // The loop stops at the end or at ".". For example, ["210 …", "a", "b", "."] gives rows "a"
    // and "b", indices 0 and 1.
    for (qsizetype i = 1; i < lines.size() && lines[i] != QLatin1String("."); ++i)
        lbMatches->addItem(lines[i]);
    // Preselecting row 0 lets OK return 0 without a click. An empty list keeps currentRow at -1.
    if (lbMatches->count() > 0)
        lbMatches->setCurrentRow(0);
    caption->setBuddy(lbMatches);
    connect(lbMatches, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(lbMatches, 1);
    layout->addLayout(createOkCancelRow());
    resize(560, 260);
}

int TDlgFreeDBMultiMatch::SelectedIndex() const
{
    return lbMatches->currentRow();
}

// Returns -1 both on cancel and when the list had no current row.
int ChooseFreeDBMatch(QWidget *parent, const QStringList &lines)
{
    TDlgFreeDBMultiMatch dialog(lines, parent);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.SelectedIndex();
}
