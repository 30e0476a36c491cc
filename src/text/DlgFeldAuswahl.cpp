/*
 * Shows the names of a copied field list. The row picked is matched by its index to an id in
 * Ids(). ShowValue copies that field's value into an editable line, and ValueEdited compares the
 * line with the copy so the caller can tell whether the value was changed.
 */
#include "text/DlgFeldAuswahl.h"

#include "core/localisation/Localizer.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TDlgFeldAuswahl::TDlgFeldAuswahl(const TFeldListe &fields, const QString &currentId, QWidget *parent)
    : TLocalizerForm(parent, QString::fromLatin1(Section))
    , m_fields(fields)
{
    // Built-in texts are German; the language files replace them.
    setObjectName(QStringLiteral("DlgFeldAuswahl"));
    setWindowTitle(QStringLiteral("Feld auswählen"));

    lbFelder = new QListWidget(this);
    lbFelder->setObjectName(QStringLiteral("lbFelder"));
    lbFelder->addItems(m_fields.Names());
    auto *lblFelder = new QLabel(QStringLiteral("Felder:"), this);
    lblFelder->setObjectName(QStringLiteral("lblFelder"));
    lblFelder->setBuddy(lbFelder);

    edWert = new QLineEdit(this);
    edWert->setObjectName(QStringLiteral("edWert"));
    auto *lblWert = new QLabel(QStringLiteral("Aktueller Wert:"), this);
    lblWert->setObjectName(QStringLiteral("lblWert"));
    lblWert->setBuddy(edWert);

    // The field names and values are the user's own texts.
    Localizer().ExcludeFromDump(sectionName(), lbFelder->objectName());
    Localizer().ExcludeFromDump(sectionName(), edWert->objectName());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblFelder);
    layout->addWidget(lbFelder, 1);
    layout->addWidget(lblWert);
    layout->addWidget(edWert);
    layout->addLayout(createOkCancelRow());

    // The new row number is ignored; ShowValue reads the chosen id again itself.
    connect(lbFelder, &QListWidget::currentRowChanged, this, [this] { ShowValue(); });
    connect(lbFelder, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    const qsizetype index = m_fields.Ids().indexOf(currentId);
    // An id that is not in the list selects the first row, or no row (-1) when the list is empty.
    lbFelder->setCurrentRow(int(index >= 0 ? index : (m_fields.Count() > 0 ? 0 : -1)));
    // The explicit call covers the case where setting the row changes nothing and so fires no
    // signal.
    ShowValue();
}

QString TDlgFeldAuswahl::ChosenId() const
{
    const int row = lbFelder->currentRow();
    // A row out of the list's range, including -1, gives an empty id.
    return row >= 0 && row < m_fields.Count() ? m_fields.Ids().at(row) : QString();
}

QString TDlgFeldAuswahl::Value() const
{
    return edWert->text();
}

bool TDlgFeldAuswahl::ValueEdited() const
{
    const QString id = ChosenId();
    // With no field chosen this is always false.
    return !id.isEmpty() && m_fields.GetValue(id) != edWert->text();
}

void TDlgFeldAuswahl::ShowValue()
{
    const QString id = ChosenId();
    // With no field chosen the value line is empty and disabled.
    edWert->setText(id.isEmpty() ? QString() : m_fields.GetValue(id));
    edWert->setEnabled(!id.isEmpty());
}
