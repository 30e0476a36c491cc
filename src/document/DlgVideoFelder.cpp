/*
 * Edits a working copy of a field list in a modal dialog and hands the result back. The
 * constructor copies the list, builds the controls and selects the first field. The buttons and
 * the arrows change the copy and the list widget together, so that row i always shows field i. The
 * name and yes/no questions go through replaceable function objects. When the dialog closes, the
 * names are stored as defaults if the box is ticked, and Edit copies the working list back to the
 * caller.
 */
#include "document/DlgVideoFelder.h"

#include "core/localisation/Localizer.h"
#include "core/localisation/PlatformTexts.h"
#include "document/DlgFeldEingabe.h"
#include "platform/Settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Creates a tool button that shows only an arrow and carries the object name it is given.
QToolButton *makeArrow(QWidget *parent, const char *objectName, Qt::ArrowType arrow)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setArrowType(arrow);
    return button;
}

} // namespace

TDlgVideoFelder::TDlgVideoFelder(const TFeldListe &fields, QWidget *parent)
    : TLocalizerForm(parent, QStringLiteral("TDlgVideoFelder"))
    , m_fields(fields)
    , m_askName([this](const QString &title, const QString &prompt, const QString &text) {
        return TDlgFeldEingabe::Ask(this, title, prompt, text);
    })
    , m_confirm([this](const QString &question) { return AskYesNo(this, question, windowTitle()); })
{
    setWindowTitle(QStringLiteral("Felder bearbeiten"));
    BuildControls();
    // An empty list passes -1, which leaves no row current.
    Refill(m_fields.Count() > 0 ? 0 : -1);
}

void TDlgVideoFelder::BuildControls()
{
    lstFelder = new QListWidget(this);
    lstFelder->setObjectName(QStringLiteral("lstFelder"));
    auto *heading = new QLabel(QStringLiteral("verfügbare Felder"), this);
    heading->setBuddy(lstFelder);
    BtnSchliessen = CreateButton("BtnSchliessen", QStringLiteral("&Schließen"));
    BtnNeu = CreateButton("BtnNeu", QStringLiteral("&Neu"));
    BtnUmbenennen = CreateButton("BtnUmbenennen", QStringLiteral("&Umbenennen"));
    BtnLoeschen = CreateButton("BtnLoeschen", QStringLiteral("&Löschen"));
    BtnRunter = makeArrow(this, "BtnRunter", Qt::DownArrow);
    BtnHoch = makeArrow(this, "BtnHoch", Qt::UpArrow);
    chkStandard = new QCheckBox(QStringLiteral("diese Felder"), this);
    chkStandard->setObjectName(QStringLiteral("chkStandard"));
    auto *standardText = new QLabel(QStringLiteral("als Standard für neue Etiketten verwenden"), this);

    // Closing always accepts; Escape rejects, and both paths end in done().
    connect(BtnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnNeu, &QPushButton::clicked, this, &TDlgVideoFelder::AddField);
    connect(BtnUmbenennen, &QPushButton::clicked, this, &TDlgVideoFelder::RenameField);
    connect(lstFelder, &QListWidget::itemDoubleClicked, this, &TDlgVideoFelder::RenameField);
    connect(BtnLoeschen, &QPushButton::clicked, this, &TDlgVideoFelder::DeleteField);
    // Down swaps the selected field with the one after it, and up swaps it with the one before.
    connect(BtnRunter, &QToolButton::clicked, this, [this] { MoveField(1); });
    connect(BtnHoch, &QToolButton::clicked, this, [this] { MoveField(-1); });

    auto *arrows = new QHBoxLayout;
    arrows->addStretch();
    arrows->addWidget(BtnRunter);
    arrows->addWidget(BtnHoch);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(BtnSchliessen);
    buttons->addSpacing(12);
    buttons->addWidget(BtnNeu);
    buttons->addWidget(BtnUmbenennen);
    buttons->addWidget(BtnLoeschen);
    buttons->addStretch();

    auto *standard = new QHBoxLayout;
    standard->addWidget(chkStandard);
    standard->addWidget(standardText, 1);

    auto *grid = new QGridLayout(this);
    grid->addWidget(heading, 0, 0);
    grid->addWidget(lstFelder, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addLayout(arrows, 2, 0);
    grid->addLayout(standard, 3, 0, 1, 2);
}

// The row is -1 while none is current, and every action returns early on that.
qsizetype TDlgVideoFelder::SelectedIndex() const
{
    return lstFelder->currentRow();
}

// Rebuilds every row from the field names and then makes |selected| current; -1 selects nothing.
void TDlgVideoFelder::Refill(qsizetype selected)
{
    lstFelder->clear();
    lstFelder->addItems(m_fields.Names());
    lstFelder->setCurrentRow(int(selected));
}

void TDlgVideoFelder::AddField()
{
    const std::optional<QString> name = m_askName(QStringLiteral("Neues Feld"),
        QStringLiteral("Bitte geben Sie den Namen des neuen Feldes ein."), QString());
    // A cancelled question or an empty name adds nothing.
    if (!name || name->isEmpty())
        return;
    m_fields.Add(*name, QString());
    // The new field is appended, so it is the last row. For example, with 3 fields Count() becomes
    // 4 and row 3 is selected.
    Refill(m_fields.Count() - 1);
}

void TDlgVideoFelder::RenameField()
{
    const qsizetype index = SelectedIndex();
    if (index < 0)
        return;
    const std::optional<QString> name = m_askName(QStringLiteral("Feld umbenennen"),
        QStringLiteral("Bitte geben Sie den neuen Namen des Feldes ein."), m_fields.Names().at(index));
    if (!name || name->isEmpty())
        return;
    m_fields.Rename(index, *name);
    // Renaming keeps the order, so only that row's text changes and no refill is needed.
    lstFelder->item(int(index))->setText(*name);
    lstFelder->setCurrentRow(int(index));
    lstFelder->setFocus();
}

void TDlgVideoFelder::DeleteField()
{
    const qsizetype index = SelectedIndex();
    if (index < 0 || !m_confirm(QStringLiteral("Soll das ausgewählte Feld wirklich gelöscht werden?")))
        return;
    m_fields.RemoveAt(index);
    // takeItem removes the row from the list and hands it back, so deleting it frees the item; the
    // rows still match the field indexes.
    delete lstFelder->takeItem(int(index));
}

void TDlgVideoFelder::MoveField(int step)
{
    const qsizetype index = SelectedIndex();
    const qsizetype target = index + step;
    // With 3 fields, moving up from row 0 gives a target of -1, and moving down from row 2 gives
    // 3; both leave the list unchanged.
    if (index < 0 || target < 0 || target >= m_fields.Count())
        return;
    m_fields.Exchange(index, target);
    Refill(target);
    lstFelder->setFocus();
}

void TDlgVideoFelder::done(int result)
{
    // Because done() runs however the dialog closes, the ticked box stores the names on cancel
    // too.
    if (chkStandard->isChecked())
        m_fields.StoreNames(Settings());
    TLocalizerForm::done(result);
}

void TDlgVideoFelder::Edit(TFeldListe &fields, QWidget *parent)
{
    TDlgVideoFelder dialog(fields, parent);
    dialog.exec();
    // The working list is copied back whatever exec() returned.
    fields = dialog.WorkingList();
}
