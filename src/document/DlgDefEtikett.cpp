/*
 * Builds and runs the dialog that defines a user stock: label size, margins, gaps, counts, caption
 * and paper. BuildControls creates the fields. ArrangeControls places the six distances on the
 * schematic and the counts, caption and paper below it. ChainFields sets the tab order and
 * connects each number field's signals. SetDefinition and Definition move a UserStockDefinition
 * into and out of the fields, and done checks the fields and then the definition before OK may
 * close the dialog. Every error goes through m_messageBox, which SetMessageBox can replace.
 */
#include "document/DlgDefEtikett.h"

#include "core/localisation/Localizer.h"
#include "core/localisation/PlatformTexts.h"
#include "document/DialogNumberField.h"
#include "document/StockSchematicWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

NumberField *makeField(QWidget *parent, const char *objectName, NumberField::Kind kind, const QString &hint,
    double maximum = 0)
{
    // A maximum of 0 or less stands for the stock's default limit of the field's kind, so only the
    // paper fields pass a limit of their own.
    if (maximum <= 0)
        maximum = kind == NumberField::Kind::Count ? UserStock::MaxCount : UserStock::MaxLength;
    auto *field = new NumberField(kind, maximum, parent);
    field->setObjectName(QLatin1String(objectName));
    field->setToolTip(hint);
    // The entry is a value, not a text of the form.
    Localizer().ExcludeFromDump(
        QStringLiteral("TDlgDefEtikett"), field->objectName(), QStringLiteral("Text"));
    return field;
}

QLabel *makeLabel(QWidget *parent, const char *objectName, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    label->setBuddy(buddy);
    return label;
}

} // namespace

TDlgDefEtikett::TDlgDefEtikett(QWidget *parent)
    : TLocalizerForm(parent)
    , m_messageBox([this](const QString &text) {
        QMessageBox box(
            QMessageBox::Critical, MessageBoxCaption(QMessageBox::Critical), text, QMessageBox::Ok, this);
        box.exec();
    })
{
    // Built-in texts are German; the language files replace them.
    setWindowTitle(QStringLiteral("Etiketten definieren"));
    // The controls must exist before SetDefinition fills them; the default definition gives every
    // field a starting value.
    BuildControls();
    SetDefinition(UserStockDefinition {});
}

void TDlgDefEtikett::BuildControls()
{
    using Kind = NumberField::Kind;
    edX = makeField(this, "edX", Kind::Length, QStringLiteral("Breite eines Etiketts"));
    edY = makeField(this, "edY", Kind::Length, QStringLiteral("Höhe eines Etiketts"));
    edRX = makeField(this, "edRX", Kind::Length, QStringLiteral("Abstand der ersten Spalte vom linken Rand"));
    edRY = makeField(this, "edRY", Kind::Length, QStringLiteral("Abstand der ersten Reihe vom oberen Rand"));
    edAX = makeField(
        this, "edAX", Kind::Length, QStringLiteral("Waagerechter Abstand zwischen den Etiketten"));
    edAY
        = makeField(this, "edAY", Kind::Length, QStringLiteral("Senkrechter Abstand zwischen den Etiketten"));
    edNX = makeField(this, "edNX", Kind::Count, QString());
    edNY = makeField(this, "edNY", Kind::Count, QString());
    // The paper fields take UserStock::MaxSheetLength instead of the label limit used by the other
    // lengths.
    edPapierBreite = makeField(this, "edPapierBreite", Kind::Length, QString(), UserStock::MaxSheetLength);
    edPapierHoehe = makeField(this, "edPapierHoehe", Kind::Length, QString(), UserStock::MaxSheetLength);
    cbPapier = new QComboBox(this);
    cbPapier->setObjectName(QStringLiteral("cbPapier"));
    for (const UserStock::PaperSize &size : UserStock::PaperSizes())
        cbPapier->addItem(size.name);
    // This extra entry sits at index sizes.size(), one past the listed sizes; ChoosePaper relies
    // on that index to mean a size of the user's own.
    cbPapier->addItem(QStringLiteral("Eigenes Format"));
    // activated fires only on the user's choice, so ChoosePaper's own setCurrentIndex call does
    // not come back here.
    connect(cbPapier, &QComboBox::activated, this, &TDlgDefEtikett::ChoosePaper);
    edBezeichnung = new QLineEdit(this);
    edBezeichnung->setObjectName(QStringLiteral("edBezeichnung"));
    // The caption is the user's text, not one of the program's.
    Localizer().ExcludeFromDump(sectionName(), edBezeichnung->objectName(), QStringLiteral("Text"));
    // ArrangeControls needs every field created, and ChainFields needs BtnOK and BtnCancel, which
    // ArrangeControls looks up after createOkCancelRow has made them.
    ArrangeControls();
    ChainFields();
}

// The distances beside their marks on the picture; the counts and the
// caption below it.
void TDlgDefEtikett::ArrangeControls()
{
    Schematic = new StockSchematic(this);
    Schematic->setObjectName(QStringLiteral("Schematic"));
    Schematic->SetField(
        StockSchematic::MarginLeft, edRX, makeLabel(this, "lblRX", QStringLiteral("Rand links"), edRX));
    Schematic->SetField(StockSchematic::LabelWidth, edX, makeLabel(this, "lblX", QStringLiteral("Breite"), edX));
    Schematic->SetField(StockSchematic::GapX, edAX, makeLabel(this, "lblAX", QStringLiteral("Abstand"), edAX));
    Schematic->SetField(
        StockSchematic::MarginTop, edRY, makeLabel(this, "lblRY", QStringLiteral("Rand oben"), edRY));
    Schematic->SetField(StockSchematic::LabelHeight, edY, makeLabel(this, "lblY", QStringLiteral("Höhe"), edY));
    Schematic->SetField(StockSchematic::GapY, edAY, makeLabel(this, "lblAY", QStringLiteral("Abstand"), edAY));

    auto *counts = new QGridLayout;
    counts->addWidget(makeLabel(this, "lblNX", QStringLiteral("Etiketten &nebeneinander:"), edNX), 0, 0);
    counts->addWidget(edNX, 0, 1);
    counts->addWidget(makeLabel(this, "lblNY", QStringLiteral("Etiketten &untereinander:"), edNY), 0, 3);
    counts->addWidget(edNY, 0, 4);
    counts->addWidget(
        makeLabel(this, "lblBezeichnung", QStringLiteral("&Bezeichnung:"), edBezeichnung), 1, 0);
    counts->addWidget(edBezeichnung, 1, 1, 1, 4);
    // Column 2 stays empty as a gap between the two count pairs.
    counts->setColumnMinimumWidth(2, 12);
    counts->setColumnStretch(1, 1);
    counts->setColumnStretch(4, 1);

    auto *unit = new QLabel(QStringLiteral("Alle Maße in Millimetern"), this);
    unit->setObjectName(QStringLiteral("lblEinheit"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Schematic, 0, Qt::AlignHCenter);
    layout->addWidget(unit);
    layout->addSpacing(6);
    layout->addLayout(counts);
    layout->addSpacing(6);
    layout->addLayout(PaperRow());
    layout->addSpacing(6);
    layout->addLayout(createOkCancelRow());
    // The dialog keeps the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The buttons come from createOkCancelRow and are found by their object names.
    BtnOK = findChild<QPushButton *>(QStringLiteral("BtnOK"));
    BtnCancel = findChild<QPushButton *>(QStringLiteral("BtnCancel"));
}

QLayout *TDlgDefEtikett::PaperRow()
{
    auto *row = new QHBoxLayout;
    row->addWidget(makeLabel(this, "lblPapier", QStringLiteral("&Papierformat:"), cbPapier));
    row->addWidget(cbPapier, 1);
    row->addSpacing(12);
    row->addWidget(makeLabel(this, "lblPapierBreite", QStringLiteral("Breite:"), edPapierBreite));
    row->addWidget(edPapierBreite);
    row->addWidget(makeLabel(this, "lblPapierHoehe", QStringLiteral("Höhe:"), edPapierHoehe));
    row->addWidget(edPapierHoehe);
    // Wide enough for four digits, the separator and two decimals, plus 16 pixels for the frame
    // and margins.
    const int entryWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000,00")) + 16;
    edPapierBreite->setFixedWidth(entryWidth);
    edPapierHoehe->setFixedWidth(entryWidth);
    return row;
}

void TDlgDefEtikett::ChoosePaper(int index)
{
    const QList<UserStock::PaperSize> &sizes = UserStock::PaperSizes();
    // Any index below zero or past the listed sizes selects the own-format entry. With three
    // sizes, both -1 and 3 select entry 3 and open the fields.
    const bool own = index < 0 || index >= sizes.size();
    cbPapier->setCurrentIndex(own ? int(sizes.size()) : index);
    // A listed size overwrites both fields; an own size leaves them as they are, so the user edits
    // from the current values.
    if (!own) {
        edPapierBreite->SetValue(sizes[index].width);
        edPapierHoehe->SetValue(sizes[index].height);
    }
    edPapierBreite->setEnabled(own);
    edPapierHoehe->setEnabled(own);
}

// Tab and Enter walk through the fields in the order of the table of
// values, ending on OK.
void TDlgDefEtikett::ChainFields()
{
    QWidget *previous = nullptr;
    for (NumberField *field : NumberFields()) {
        // Every number field goes through WatchField, which installs the Enter filter and routes
        // its refusal and leave signals.
        WatchField(field);
        if (previous)
            setTabOrder(previous, field);
        previous = field;
    }
    // The paper fields are watched as well but are ordered after the caption and the paper list
    // rather than in the chain of values.
    WatchField(edPapierBreite);
    WatchField(edPapierHoehe);
    // The caption gets the filter too, so Enter moves on from there as well.
    edBezeichnung->installEventFilter(this);
    setTabOrder(previous, edBezeichnung);
    setTabOrder(edBezeichnung, cbPapier);
    setTabOrder(cbPapier, edPapierBreite);
    setTabOrder(edPapierBreite, edPapierHoehe);
    setTabOrder(edPapierHoehe, BtnOK);
    setTabOrder(BtnOK, BtnCancel);
}

QList<NumberField *> TDlgDefEtikett::NumberFields() const
{
    return { edX, edY, edRX, edRY, edAX, edAY, edNX, edNY };
}

void TDlgDefEtikett::WatchField(NumberField *field)
{
    // The dialog's eventFilter turns Return and Enter in this field into a move to the next field.
    field->installEventFilter(this);
    connect(field, &NumberField::refused, this, &TDlgDefEtikett::ShowMessage);
    // Reported once the focus has settled: a click on Cancel closes the
    // dialog first, and a message box must not open inside a focus change.
    connect(field, &NumberField::leftWithProblem, this, [this, field] {
        // Only the latest field is kept, so a second leave before the timer fires replaces the
        // first; being a QPointer, it reads as null if the field is deleted meanwhile.
        m_leftField = field;
        QTimer::singleShot(0, this, &TDlgDefEtikett::ReportLeftField);
    });
}

void TDlgDefEtikett::ReportLeftField()
{
    NumberField *field = m_leftField;
    // The field is cleared before reporting, so a leave caused by the message box itself starts
    // afresh.
    m_leftField = nullptr;
    // Nothing is shown when the dialog has closed meanwhile or when the entry was corrected before
    // the timer ran.
    if (!field || !isVisible() || field->Problem().isEmpty())
        return;
    ShowMessage(field->Problem());
    field->setFocus();
    field->selectAll();
}

bool TDlgDefEtikett::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and Enter are consumed and move the focus on, so they do not reach the field or
        // the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return TLocalizerForm::eventFilter(watched, event);
}

void TDlgDefEtikett::SetDefinition(const UserStockDefinition &d)
{
    edX->SetValue(d.labelWidth);
    edY->SetValue(d.labelHeight);
    edRX->SetValue(d.marginLeft);
    edRY->SetValue(d.marginTop);
    edAX->SetValue(d.gapX);
    edAY->SetValue(d.gapY);
    edNX->SetValue(d.columns);
    edNY->SetValue(d.rows);
    edBezeichnung->setText(d.name);
    edPapierBreite->SetValue(d.sheetWidth);
    edPapierHoehe->SetValue(d.sheetHeight);
    // Runs after the paper fields are set: a listed size rewrites them, and a size of the user's
    // own only selects the last entry and opens them.
    ChoosePaper(UserStock::PaperSizeIndex(d.sheetWidth, d.sheetHeight));
}

UserStockDefinition TDlgDefEtikett::Definition() const
{
    const auto value = [](const NumberField *field) {
        // A field without a valid number gives 0. On OK, done has already refused such entries, so
        // Ask never reads one of those zeros.
        return field->Value().value_or(0);
    };
    // Aggregate initialisation: the values must follow the member order of UserStockDefinition.
    return { value(edX), value(edY), value(edRX), value(edRY), value(edAX), value(edAY), int(value(edNX)),
        int(value(edNY)), edBezeichnung->text(), value(edPapierBreite), value(edPapierHoehe) };
}

void TDlgDefEtikett::ShowMessage(const QString &key)
{
    // The field's message key is translated before it is shown.
    m_messageBox(GetText(key));
}

bool TDlgDefEtikett::CheckFields()
{
    // The label fields are checked first and then the two paper fields; only the first faulty
    // field is reported.
    const QList<NumberField *> fields = NumberFields() << edPapierBreite << edPapierHoehe;
    for (NumberField *field : fields) {
        const QString problem = field->Problem();
        if (problem.isEmpty())
            continue;
        ShowMessage(problem);
        field->setFocus();
        field->selectAll();
        return false;
    }
    return true;
}

bool TDlgDefEtikett::CheckDefinition()
{
    const UserStockDefinition definition = Definition();
    // Each failed key is turned into its text together with the definition and shown in its own
    // box, in the order Validate returns.
    const QStringList failed = UserStock::Validate(definition);
    for (const QString &key : failed)
        m_messageBox(UserStock::MessageText(key, definition));
    return failed.isEmpty();
}

void TDlgDefEtikett::done(int result)
{
    // Closing reports a field's problem itself.
    m_leftField = nullptr;
    // Cancel closes without checks. OK closes only when both checks pass, and CheckDefinition runs
    // only once every field holds a valid number.
    if (result == QDialog::Accepted && !(CheckFields() && CheckDefinition()))
        return;
    TLocalizerForm::done(result);
}

std::optional<UserStockDefinition> TDlgDefEtikett::Ask(
    QWidget *parent, const std::optional<UserStockDefinition> &start)
{
    TDlgDefEtikett dialog(parent);
    // Without a start, the constructor's default definition stays.
    if (start)
        dialog.SetDefinition(*start);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Definition();
}
