/*
 * Builds the barcode editing dialog and its preview panel. The dialog edits its own TNZBarcode:
 * choosing a kind, typing text or an add-on, picking a matrix option or toggling the boxes writes
 * into it. The Show methods then read the barcode back into the labels and the preview. m_updating
 * is set while the code itself changes widgets, so the signals those changes fire neither write
 * back nor clear the text. SetBarcode fills every widget and ends in ShowKind, which refreshes the
 * option, check digit and expanded data. RunBarcodeDialog copies the result back only when the
 * dialog is accepted.
 */
#include "barcode/DlgBarcode.h"

#include "barcode/Barcode.h"
#include "barcode/BarcodeDialogRunner.h"
#include "barcode/MatrixSymbologies.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/localisation/Localizer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Per kind: the prompt's language key, whether the check option is fixed on,
// whether the EAN add-on row shows.
struct KindTexts
{
    const char *Prompt;
    bool CheckLocked;
    bool AddOn;
};

KindTexts TextsOf(int kind)
{
    switch (kind) {
    case bkEAN8: return { "IDS_BARCODE1", true, true };
    case bkEAN13: return { "IDS_BARCODE3", true, true };
    case bkEAN128: return { "IDS_BARCODE4", true, false };
    case bkCode25Standard:
    case bkCode25Interleaved: return { "IDS_BARCODE5", false, false };
    case bkCode128: return { "IDS_BARCODE6", true, false };
    case bkCode39: return { "IDS_BARCODE7", false, false };
    case bkQrCode:
    case bkDataMatrix: return { "IDS_BARCODE_MATRIXPROMPT", true, false };
    // Any kind not listed gets the IDS_BARCODE7 prompt with the check option locked on.
    default: return { "IDS_BARCODE7", true, false };
    }
}

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

// --- preview -----------------------------------------------------------------------

TBarcodePreview::TBarcodePreview(const TNZBarcode &barcode, QWidget *parent)
    : QWidget(parent)
    , m_barcode(barcode)
{
    setMinimumSize(360, 160);
    setAutoFillBackground(false);
}

void TBarcodePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::gray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    TCanvas device(&painter);
    TScaleCanvas canvas(&device);
    canvas.Reset(TCustomScaler::ScreenDevice);
    const int dpi = BarcodePrinterDotsPerInch();

    // A copy placed at the panel's centre, unturned, showing the first
    // label's data.
    TNZBarcode shown;
    shown.Assign(m_barcode);
    shown.SetAngle(0);
    shown.ShowData(m_data);
    // An empty layout, meaning nothing to encode, leaves only the white panel and its frame.
    const TBarcodeLayout layout = shown.Impl().Layout(dpi);
    if (layout.Shape == TBarcodeLayout::Kind::Empty)
        return;
    const double perMM = canvas.PixelsPerMMY();
    // The size needed is the larger of the drawn layout and the barcode's own box, in pixels.
    const double needW = std::max(layout.WidthMM, double(shown.Width())) * perMM;
    const double needH = std::max(layout.HeightMM, double(shown.Height())) * perMM;
    // The zoom shrinks but never enlarges, keeping a 4-pixel margin on each side. For example, 400
    // pixels needed in a 360-wide panel gives 352 / 400 = 0.88. The max with 1 avoids dividing by
    // zero.
    const double fit = std::min({ 1.0, (width() - 8) / std::max(needW, 1.0), (height() - 8) / std::max(needH, 1.0) });
    canvas.SetZoom(float(fit));
    // Positions are in model units, so the panel centre is converted only after the zoom is set.
    shown.SetX(canvas.ModelX(width() / 2.0f));
    shown.SetY(canvas.ModelY(height() / 2.0f));
    shown.Draw(canvas, dpi);
}

// --- dialog --------------------------------------------------------------------------

TDlgBarcode::TDlgBarcode(QWidget *parent)
    : TLocalizerForm(parent, QString::fromLatin1(Section))
{
    // Built-in texts are German; the language files replace them.
    setObjectName(QStringLiteral("DlgBarcode"));
    setWindowTitle(QStringLiteral("Barcode bearbeiten"));

    lbKind = new QListWidget(this);
    lbKind->setObjectName(QStringLiteral("lbKind"));
    // Rows follow the order of BarcodeKinds(), which SetBarcode and KindChosen index by row; each
    // row also keeps its kind in UserRole.
    for (const TBarcodeKindEntry &entry : BarcodeKinds()) {
        auto *item = new QListWidgetItem(QString::fromLatin1(entry.Name), lbKind);
        item->setData(Qt::UserRole, int(entry.Kind));
    }
    lbKind->setMaximumWidth(170);
    // The list shrinks to its content plus frame for short kind names, and never grows beyond 170
    // pixels.
    lbKind->setMinimumWidth(std::min(170, lbKind->sizeHintForColumn(0) + 2 * lbKind->frameWidth() + 4));

    lblPrompt = MakeLabel(this, "lblPrompt", QString());
    lblPrompt->setWordWrap(true);
    edText = new QLineEdit(this);
    edText->setObjectName(QStringLiteral("edText"));
    // Both edits pass through eventFilter for per-key checks.
    edText->installEventFilter(this);
    lblPrompt->setBuddy(edText);
    lblValidChars = MakeLabel(this, "lblValidChars", QString());
    lblValidChars->setWordWrap(true);
    lblExpandedCaption = MakeLabel(this, "lblExpandedCaption", QString());
    lblExpanded = MakeLabel(this, "lblExpanded", QString());
    lblExpanded->setTextFormat(Qt::PlainText);
    lblExpanded->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblExpanded->setWordWrap(true);
    lblOption = MakeLabel(this, "lblOption", QString());
    cbOption = new QComboBox(this);
    cbOption->setObjectName(QStringLiteral("cbOption"));
    lblOption->setBuddy(cbOption);

    lblAddOn = MakeLabel(this, "lblAddOn", QStringLiteral("2 o. 5 Ziffern Zusatz"));
    edAddOn = new QLineEdit(this);
    edAddOn->setObjectName(QStringLiteral("edAddOn"));
    // Five digits is the longest add-on.
    edAddOn->setMaxLength(5);
    edAddOn->installEventFilter(this);
    lblAddOn->setBuddy(edAddOn);
    lblCheckCaption = MakeLabel(this, "lblCheckCaption", QStringLiteral("Prüfziffer"));
    lblCheckDigit = MakeLabel(this, "lblCheckDigit", QString());
    lblCheckDigit->setTextInteractionFlags(Qt::TextSelectableByMouse);

    cbCheckDigit = new QCheckBox(QStringLiteral("Prüfziffer berechnen"), this);
    cbCheckDigit->setObjectName(QStringLiteral("cbCheckDigit"));
    cbShowText = new QCheckBox(QStringLiteral("Text anzeigen"), this);
    cbShowText->setObjectName(QStringLiteral("cbShowText"));

    pbPreview = new TBarcodePreview(m_barcode, this);
    pbPreview->setObjectName(QStringLiteral("pbPreview"));

    auto *fields = new QGridLayout;
    fields->addWidget(lblPrompt, 0, 0, 1, 2);
    fields->addWidget(edText, 1, 0, 1, 2);
    fields->addWidget(lblValidChars, 2, 0, 1, 2);
    auto *expanded = new QHBoxLayout;
    expanded->addWidget(lblExpandedCaption);
    expanded->addWidget(lblExpanded, 1);
    fields->addLayout(expanded, 3, 0, 1, 2);
    fields->addWidget(lblAddOn, 4, 0);
    fields->addWidget(edAddOn, 5, 0);
    fields->addWidget(lblCheckCaption, 4, 1);
    fields->addWidget(lblCheckDigit, 5, 1);
    // The option label and combo share cells with the add-on label and edit; ShowKind decides
    // which of them are visible.
    fields->addWidget(lblOption, 4, 0);
    fields->addWidget(cbOption, 5, 0);
    fields->addWidget(cbCheckDigit, 6, 0, 1, 2);
    fields->addWidget(cbShowText, 7, 0, 1, 2);
    fields->setRowStretch(8, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(lbKind);
    top->addLayout(fields, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pbPreview, 1);
    layout->addLayout(createOkCancelRow());

    connect(lbKind, &QListWidget::currentRowChanged, this, &TDlgBarcode::KindChosen);
    connect(edText, &QLineEdit::textChanged, this, &TDlgBarcode::TextEdited);
    connect(edAddOn, &QLineEdit::textChanged, this, &TDlgBarcode::AddOnEdited);
    connect(cbOption, &QComboBox::currentIndexChanged, this, &TDlgBarcode::OptionChosen);
    // Toggles made while m_updating is set are ignored; a user's toggle writes to the barcode and
    // repaints the preview.
    connect(cbCheckDigit, &QCheckBox::toggled, this, [this](bool on) {
        if (m_updating)
            return;
        m_barcode.SetCheckDigit(on);
        pbPreview->update();
    });
    connect(cbShowText, &QCheckBox::toggled, this, [this](bool on) {
        if (m_updating)
            return;
        m_barcode.SetShowText(on);
        pbPreview->update();
    });
    // Fills the widgets from the default barcode; since m_barcode itself is passed, SetBarcode
    // skips the Assign.
    SetBarcode(m_barcode);
}

void TDlgBarcode::SetBarcode(const TNZBarcode &barcode)
{
    // Skipped when called with the dialog's own barcode, as the constructor does.
    if (&barcode != &m_barcode)
        m_barcode.Assign(barcode);
    // Setting the row and the texts fires KindChosen and TextEdited. With m_updating set they
    // return at once, so KindChosen does not clear the text being loaded.
    m_updating = true;
    int row = -1;
    const auto &kinds = BarcodeKinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i].Kind == m_barcode.Kind())
            row = int(i);
    }
    // row stays -1 when the kind is not in the list, which leaves no row selected.
    lbKind->setCurrentRow(row);
    edText->setText(m_barcode.Text());
    edAddOn->setText(m_barcode.AddOn());
    cbShowText->setChecked(m_barcode.ShowText());
    m_updating = false;
    ShowKind();
}

void TDlgBarcode::SetExpander(BarcodeDataExpander expand)
{
    m_expand = std::move(expand);
    ShowExpanded();
}

void TDlgBarcode::AfterTranslate()
{
    ShowKind();
}

void TDlgBarcode::ShowKind()
{
    const KindTexts texts = TextsOf(m_barcode.Kind());
    const bool matrix = IsMatrixBarcodeKind(m_barcode.Kind());
    lblPrompt->setText(GetText(QString::fromLatin1(texts.Prompt)));
    lblExpandedCaption->setText(GetText(QStringLiteral("IDS_BARCODE_FIRSTLABEL")));
    lblValidChars->setText(m_barcode.Impl().ValidCharacters());
    lblAddOn->setVisible(texts.AddOn);
    edAddOn->setVisible(texts.AddOn);
    lblCheckCaption->setVisible(texts.AddOn);
    lblCheckDigit->setVisible(texts.AddOn);
    // Two-dimensional symbols have neither check option nor text, but an
    // option of their own.
    cbCheckDigit->setVisible(!matrix);
    cbShowText->setVisible(!matrix);
    lblOption->setVisible(matrix);
    cbOption->setVisible(matrix);
    ShowOption();
    m_updating = true;
    // Kinds with a locked check always compute it, so the barcode is switched on before the box
    // mirrors it.
    if (texts.CheckLocked)
        m_barcode.SetCheckDigit(true);
    cbCheckDigit->setChecked(m_barcode.CheckDigit());
    cbCheckDigit->setEnabled(!texts.CheckLocked);
    m_updating = false;
    ShowCheckDigit();
    ShowExpanded();
}

void TDlgBarcode::ShowOption()
{
    // clear() and setCurrentIndex fire currentIndexChanged; m_updating keeps OptionChosen from
    // overwriting the stored option.
    m_updating = true;
    cbOption->clear();
    if (m_barcode.Kind() == bkQrCode) {
        lblOption->setText(GetText(QStringLiteral("IDS_BARCODE_QRLEVEL")));
        for (const char *key : { "IDS_BARCODE_QRLEVELL", "IDS_BARCODE_QRLEVELM", "IDS_BARCODE_QRLEVELQ",
                 "IDS_BARCODE_QRLEVELH" })
            cbOption->addItem(GetText(QString::fromLatin1(key)));
        // The QR level is kept in the add-on string, and LevelOf reads it back as the combo index.
        cbOption->setCurrentIndex(int(TBarcodeImplQrCode::LevelOf(m_barcode.AddOn())));
    } else if (m_barcode.Kind() == bkDataMatrix) {
        lblOption->setText(GetText(QStringLiteral("IDS_BARCODE_DMSHAPE")));
        cbOption->addItem(GetText(QStringLiteral("IDS_BARCODE_DMSQUARE")));
        cbOption->addItem(GetText(QStringLiteral("IDS_BARCODE_DMRECTANGLE")));
        cbOption->setCurrentIndex(TBarcodeImplDataMatrix::RectangularOf(m_barcode.AddOn()) ? 1 : 0);
    }
    m_updating = false;
}

void TDlgBarcode::OptionChosen(int index)
{
    // index is -1 after clear().
    if (m_updating || index < 0)
        return;
    // The index is clamped to the four QR levels; for Data Matrix, index 1 means rectangular.
    if (m_barcode.Kind() == bkQrCode)
        m_barcode.SetAddOn(TBarcodeImplQrCode::OptionOf(TBarcodeImplQrCode::Level(std::clamp(index, 0, 3))));
    else if (m_barcode.Kind() == bkDataMatrix)
        m_barcode.SetAddOn(TBarcodeImplDataMatrix::OptionOf(index == 1));
    ShowExpanded();
}

void TDlgBarcode::ShowExpanded()
{
    // When set, the expander turns the text into the first label's data; without one, the text is
    // shown as it is.
    const QString data = m_expand ? m_expand(m_barcode.Text()) : m_barcode.Text();
    lblExpanded->setText(data);
    pbPreview->SetShownData(data);
    pbPreview->update();
}

void TDlgBarcode::ShowCheckDigit()
{
    // An invalid text shows no check digit.
    lblCheckDigit->setText(m_barcode.Impl().Valid() ? m_barcode.GetCheckDigit() : QString());
}

// A new kind starts with an empty text and add-on.
void TDlgBarcode::KindChosen(int row)
{
    if (m_updating || row < 0 || row >= int(BarcodeKinds().size()))
        return;
    // The kind is set before the text is cleared, so the clearing happens under the new kind.
    m_barcode.SetKind(BarcodeKinds()[size_t(row)].Kind);
    m_updating = true;
    m_barcode.SetText(QString());
    m_barcode.SetAddOn(QString());
    // Clearing the edits fires textChanged; m_updating stops TextEdited and AddOnEdited from
    // running again.
    edText->clear();
    edAddOn->clear();
    m_updating = false;
    ShowKind();
}

void TDlgBarcode::TextEdited(const QString &text)
{
    if (m_updating)
        return;
    m_barcode.SetText(text);
    ShowCheckDigit();
    ShowExpanded();
}

void TDlgBarcode::AddOnEdited(const QString &text)
{
    if (m_updating)
        return;
    m_barcode.SetAddOn(text);
    pbPreview->update();
}

// Each typed character passes the symbology's filter: a rejected one beeps,
// a changed one (lower case made capital) is typed in its place.
bool TDlgBarcode::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == edText || watched == edAddOn) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only keystrokes that produce a single character are filtered; all others pass untouched.
        const QString typed = key->text();
        if (typed.size() == 1) {
            QChar c = typed.front();
            const bool control = key->modifiers().testFlag(Qt::ControlModifier);
            // Braces and a placeholder's name pass whatever the symbology
            // takes: they are expanded before the data is encoded.
            const QString before = edText->text().left(edText->cursorPosition());
            // The cursor is inside braces when the last "{" before it comes after the last "}":
            // "ab{na" is inside, "{x}a" is not.
            const bool inBraces = before.lastIndexOf(u'{') > before.lastIndexOf(u'}');
            if (watched == edText && (c == u'{' || inBraces)) {
                // typed as it is
            } else if (watched == edText) {
                m_barcode.FilterKey(c, control);
            } else if (!control && c.unicode() >= 32 && !c.isDigit()) {
                c = QChar(0);
            }
            if (c.isNull()) {
                // Returning true swallows the refused key.
                QApplication::beep();
                return true;
            }
            if (c != typed.front()) {
                // The changed character is inserted in place of the typed one, and the original
                // event is swallowed.
                static_cast<QLineEdit *>(watched)->insert(QString(c));
                return true;
            }
        }
    }
    return TLocalizerForm::eventFilter(watched, event);
}

bool RunBarcodeDialog(TNZBarcode &barcode, QWidget *parent, const BarcodeDataExpander &expand)
{
    TDlgBarcode dialog(parent);
    dialog.SetExpander(expand);
    dialog.SetBarcode(barcode);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Fields are copied one by one, kind first, so the caller's other settings, such as position
    // and angle, stay as they were.
    const TNZBarcode &chosen = dialog.Barcode();
    barcode.SetKind(chosen.Kind());
    barcode.SetCheckDigit(chosen.CheckDigit());
    barcode.SetShowText(chosen.ShowText());
    barcode.SetText(chosen.Text());
    barcode.SetAddOn(chosen.AddOn());
    return true;
}
