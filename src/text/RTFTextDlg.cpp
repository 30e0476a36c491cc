/*
 * Dialogs for editing the two rich-text figures. A shared TRichTextPanel wraps a QTextEdit whose
 * document RTFDocument fills from the figure's RTF and turns back into RTF, with point sizes
 * multiplied by the zoom factor on screen. TDlgRTFText adds margins and frame settings, and
 * TDlgRotateRTFText adds placement along the circle and kerning. Each dialog copies figure fields
 * into its controls in LoadFrom and writes them back in SaveTo. RunTextDialog calls LoadFrom, exec
 * and, only on acceptance, SaveTo; the figures' EditText overrides reach it through EditRichText
 * and EditCircularText.
 */
#include "text/RTFTextDlg.h"

#include "text/RTFDocument.h"
#include "text/RTFParser.h"
#include "text/RTFText.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Zoom choices in percent; their ends match the 50..400 clamp in SetZoom, and index 2 (100) is
// preselected to match the initial m_zoomPercent.
const int kZoomSteps[] = { 50, 75, 100, 150, 200, 300, 400 };
// Offered point sizes; the size box is editable, so any typed whole size from 1 to 1638 is also
// accepted.
const int kSizes[] = { 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 48, 60, 72 };
// The Windows face names designs use, offered before the installed families.
const char *const kWindowsFaces[] = { "Arial", "Times New Roman", "Courier New", "Tahoma", "Symbol", "Wingdings",
    "Webdings" };
// Characters offered by the symbol menu; each is inserted as a single character at the cursor.
const char16_t kInsertableSymbols[] = { u'\u00A9', u'\u00AE', u'\u2122', u'\u2022', u'\u2013', u'\u2014', u'\u2026', u'\u20AC',
    u'\u00A7', u'\u00B0', u'\u00B1', u'\u00D7', u'\u266A', u'\u266B', u'\u2605', u'\u2665', u'\u00BD', u'\u00BC',
    u'\u00AB', u'\u00BB', u'\u201E', u'\u201C', u'\u2190', u'\u2192' };

QToolButton *MakeToolButton(QWidget *parent, const char *name, const QString &text, bool checkable)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setCheckable(checkable);
    return button;
}

// The buddy lets the label's mnemonic move focus to its field.
QLabel *MakeFieldLabel(QWidget *parent, const char *name, const QString &text, QWidget *buddy = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

// A millimetre field with one decimal; the caller gives range and step.
QDoubleSpinBox *MakeMM(QWidget *parent, const char *name, double lo, double hi, double step)
{
    auto *field = new QDoubleSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setRange(lo, hi);
    field->setSingleStep(step);
    field->setDecimals(1);
    field->setSuffix(QStringLiteral(" mm"));
    return field;
}

// The colour is kept in the button's "color" property as a uint, which ButtonColor reads back; the
// 16×16 icon only displays it.
void PaintColorButton(QToolButton *button, TColor color)
{
    QPixmap swatch(16, 16);
    swatch.fill(QColor(colorRed(color), colorGreen(color), colorBlue(color)));
    button->setIcon(QIcon(swatch));
    button->setProperty("color", uint(color));
}

TColor ButtonColor(const QToolButton *button)
{
    return TColor(button->property("color").toUInt());
}

// Starts the colour dialog at the button's current colour. A cancelled dialog gives an invalid
// QColor, so the button is left unchanged and false is returned.
bool AskColor(QWidget *parent, QToolButton *button)
{
    const TColor old = ButtonColor(button);
    const QColor chosen = QColorDialog::getColor(QColor(colorRed(old), colorGreen(old), colorBlue(old)), parent);
    if (!chosen.isValid())
        return false;
    PaintColorButton(button, makeColor(chosen.red(), chosen.green(), chosen.blue()));
    return true;
}

} // namespace

// --- the editing panel ------------------------------------------------------------

TRichTextPanel::TRichTextPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RichTextPanel"));
    cbFont = new QComboBox(this);
    cbFont->setEditable(true);
    // Windows faces come first, then each installed family not already listed, so the list has no
    // duplicates and those faces are offered even where they are not installed.
    QStringList faces;
    for (const char *face : kWindowsFaces)
        faces << QString::fromLatin1(face);
    for (const QString &family : QFontDatabase::families()) {
        if (!faces.contains(family))
            faces << family;
    }
    cbFont->addItems(faces);
    cbFont->setMinimumContentsLength(16);
    cbSize = new QComboBox(this);
    cbSize->setEditable(true);
    for (const int size : kSizes)
        cbSize->addItem(QString::number(size));
    btnColor = MakeToolButton(this, "btnColor", QString(), false);
    btnColor->setToolTip(QStringLiteral("Textfarbe"));
    PaintColorButton(btnColor, 0);
    btnBold = MakeToolButton(this, "btnBold", QStringLiteral("F"), true);
    btnBold->setToolTip(QStringLiteral("Fett"));
    btnItalic = MakeToolButton(this, "btnItalic", QStringLiteral("K"), true);
    btnItalic->setToolTip(QStringLiteral("Kursiv"));
    btnUnderline = MakeToolButton(this, "btnUnderline", QStringLiteral("U"), true);
    btnUnderline->setToolTip(QStringLiteral("Unterstrichen"));
    QFont boldFont = btnBold->font();
    boldFont.setBold(true);
    btnBold->setFont(boldFont);
    cbZoom = new QComboBox(this);
    for (const int percent : kZoomSteps)
        cbZoom->addItem(QStringLiteral("%1 %").arg(percent), percent);
    // Index 2 is 100 %, the same as the initial m_zoomPercent.
    cbZoom->setCurrentIndex(2);
    btnSymbol = new QPushButton(QStringLiteral("Sonderzeichen einfügen"), this);
    btnSymbol->setObjectName(QStringLiteral("btnSymbol"));

    edText = new QTextEdit(this);
    // Pasted rich content arrives as plain text, so character formats come only from loaded RTF
    // and the panel's controls.
    edText->setAcceptRichText(false);
    edText->setMinimumSize(420, 200);

    auto *bar = new QHBoxLayout;
    bar->addWidget(MakeFieldLabel(this, "lblFont", QStringLiteral("Schrift:"), cbFont));
    bar->addWidget(cbFont, 1);
    bar->addWidget(MakeFieldLabel(this, "lblSize", QStringLiteral("Größe:"), cbSize));
    bar->addWidget(cbSize);
    bar->addWidget(btnColor);
    bar->addWidget(btnBold);
    bar->addWidget(btnItalic);
    bar->addWidget(btnUnderline);
    bar->addSpacing(12);
    bar->addWidget(MakeFieldLabel(this, "lblZoom", QStringLiteral("Zoom:"), cbZoom));
    bar->addWidget(cbZoom);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(edText, 1);
    auto *lower = new QHBoxLayout;
    lower->addWidget(btnSymbol);
    lower->addStretch(1);
    layout->addLayout(lower);

    // Each control merges a format carrying only its own property, so other properties of the
    // selection are kept.
    connect(cbFont, &QComboBox::textActivated, this, [this](const QString &name) {
        QTextCharFormat f;
        f.setFontFamilies({ name });
        MergeFormat(f);
    });
    connect(cbSize, &QComboBox::textActivated, this, [this](const QString &text) {
        bool ok = false;
        const int size = text.toInt(&ok);
        // Non-numbers and sizes outside 1..1638 are ignored. The box shows unzoomed points while
        // the editor holds zoomed ones: 12 typed at 150 % is stored as 18.
        if (!ok || size < 1 || size > 1638)
            return;
        QTextCharFormat f;
        f.setFontPointSize(size * ZoomFactor());
        MergeFormat(f);
    });
    // ShowFormat blocks these buttons' signals while reflecting the cursor's format, so reading a
    // format never writes it back into the text.
    connect(btnBold, &QToolButton::toggled, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        MergeFormat(f);
    });
    connect(btnItalic, &QToolButton::toggled, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        MergeFormat(f);
    });
    connect(btnUnderline, &QToolButton::toggled, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        MergeFormat(f);
    });
    connect(btnColor, &QToolButton::clicked, this, [this] { ChooseColor(); });
    connect(btnSymbol, &QPushButton::clicked, this, [this] { ChooseSymbol(); });
    // activated fires only on a user's choice, so the setCurrentIndex call inside SetZoom does not
    // call SetZoom again.
    connect(cbZoom, &QComboBox::activated, this, [this](int index) { SetZoom(cbZoom->itemData(index).toInt()); });
    // Keeps the tool bar in step with the format at the cursor as it moves.
    connect(edText, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat &f) { ShowFormat(f); });
}

void TRichTextPanel::SetRTF(const QString &rtf)
{
    // RTFWriter::ReadRuns parses the text, so a parse failure throws before the document is
    // touched; afterwards the cursor goes to the start and the tool bar shows the format there.
    RTFDocument::Fill(*edText->document(), RTFWriter::ReadRuns(rtf), ZoomFactor());
    edText->moveCursor(QTextCursor::Start);
    ShowFormat(edText->currentCharFormat());
}

QString TRichTextPanel::RTF() const
{
    // Passes the same zoom factor that Fill receives, so saving undoes the on-screen scaling of
    // sizes.
    return RTFDocument::ToRTF(*edText->document(), ZoomFactor());
}

void TRichTextPanel::SetDefaultFormat(const QString &fontName, int size, TColor color)
{
    // Only an empty editor takes the default, so loaded content keeps its own formats.
    if (!edText->document()->isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies({ fontName });
    // Scaled like the size box: 12 pt at 200 % goes into the editor as 24.
    f.setFontPointSize(size * ZoomFactor());
    f.setForeground(QColor(colorRed(color), colorGreen(color), colorBlue(color)));
    edText->setCurrentCharFormat(f);
    ShowFormat(f);
}

void TRichTextPanel::SetZoom(int percent)
{
    // The runs must be read with the old factor before m_zoomPercent changes, then refilled with
    // the new one. For example, 12 pt shown as 12 at 100 % is read back as 12 and refilled as 24
    // at 200 %.
    percent = std::clamp(percent, 50, 400);
    const std::vector<TRTFRun> runs = RTFDocument::Runs(*edText->document(), ZoomFactor());
    m_zoomPercent = percent;
    RTFDocument::Fill(*edText->document(), runs, ZoomFactor());
    // Keeps the combo box in step when the zoom is set from code; a clamped value not in the list,
    // such as 120, leaves the box as it was.
    const int index = cbZoom->findData(percent);
    if (index >= 0)
        cbZoom->setCurrentIndex(index);
}

void TRichTextPanel::InsertText(const QString &text)
{
    edText->textCursor().insertText(text);
}

void TRichTextPanel::MergeFormat(const QTextCharFormat &format)
{
    // Applies the change to the selected text and to the format for newly typed text, then returns
    // focus to the editor after the tool-bar click.
    QTextCursor cursor = edText->textCursor();
    cursor.mergeCharFormat(format);
    edText->mergeCurrentCharFormat(format);
    edText->setFocus();
}

void TRichTextPanel::ShowFormat(const QTextCharFormat &format)
{
    // The blockers stop the check changes below from emitting toggled and merging formats back
    // into the text.
    const QSignalBlocker b1(btnBold), b2(btnItalic), b3(btnUnderline);
    const QStringList families = format.fontFamilies().toStringList();
    // Only the first family is shown; a format without a family or point size leaves that box as
    // it was.
    if (!families.isEmpty())
        cbFont->setEditText(families.front());
    if (format.hasProperty(QTextFormat::FontPointSize))
        cbSize->setEditText(QString::number(std::lround(format.fontPointSize() / ZoomFactor())));
    // DemiBold or heavier counts as bold.
    btnBold->setChecked(format.fontWeight() >= QFont::DemiBold);
    btnItalic->setChecked(format.fontItalic());
    btnUnderline->setChecked(format.fontUnderline());
    const QColor c = format.foreground().color();
    PaintColorButton(btnColor, makeColor(c.red(), c.green(), c.blue()));
}

void TRichTextPanel::ChooseColor()
{
    // A cancelled colour dialog changes no text.
    if (!AskColor(this, btnColor))
        return;
    const TColor color = ButtonColor(btnColor);
    QTextCharFormat f;
    f.setForeground(QColor(colorRed(color), colorGreen(color), colorBlue(color)));
    MergeFormat(f);
}

void TRichTextPanel::ChooseSymbol()
{
    // A popup below the button; exec blocks until a symbol is chosen or the menu is dismissed, and
    // each action inserts the character it captured.
    QMenu menu(this);
    for (const char16_t symbol : kInsertableSymbols) {
        const QString text(QChar { symbol });
        menu.addAction(text, this, [this, text] { InsertText(text); });
    }
    menu.exec(btnSymbol->mapToGlobal(QPoint(0, btnSymbol->height())));
}

// --- "Text bearbeiten" --------------------------------------------------------------

std::function<QStringList(QWidget *parent)> &TDlgRTFText::AudioCDLines()
{
    // One function-local provider shared by every dialog; it stays empty until the audio-CD part
    // sets it.
    static std::function<QStringList(QWidget *)> provider;
    return provider;
}

TDlgRTFText::TDlgRTFText(QWidget *parent)
    : TLocalizerForm(parent, QString::fromLatin1(Section))
{
    setObjectName(QStringLiteral("DlgRTFText"));
    setWindowTitle(QStringLiteral("Text bearbeiten"));
    Panel = new TRichTextPanel(this);

    auto *margins = new QGroupBox(QStringLiteral("Ränder"), this);
    margins->setObjectName(QStringLiteral("gbMargins"));
    edLeft = MakeMM(margins, "edLeft", 0, 500, 0.5);
    edRight = MakeMM(margins, "edRight", 0, 500, 0.5);
    edTop = MakeMM(margins, "edTop", 0, 500, 0.5);
    edBottom = MakeMM(margins, "edBottom", 0, 500, 0.5);
    auto *marginGrid = new QGridLayout(margins);
    marginGrid->addWidget(MakeFieldLabel(margins, "lblLeft", QStringLiteral("links"), edLeft), 0, 0);
    marginGrid->addWidget(edLeft, 0, 1);
    marginGrid->addWidget(MakeFieldLabel(margins, "lblRight", QStringLiteral("rechts"), edRight), 0, 2);
    marginGrid->addWidget(edRight, 0, 3);
    marginGrid->addWidget(MakeFieldLabel(margins, "lblTop", QStringLiteral("oben"), edTop), 1, 0);
    marginGrid->addWidget(edTop, 1, 1);
    marginGrid->addWidget(MakeFieldLabel(margins, "lblBottom", QStringLiteral("unten"), edBottom), 1, 2);
    marginGrid->addWidget(edBottom, 1, 3);

    auto *frame = new QGroupBox(QStringLiteral("Rahmen"), this);
    frame->setObjectName(QStringLiteral("gbFrame"));
    cbFrame = new QCheckBox(QStringLiteral("Rahmen anzeigen"), frame);
    cbFrame->setObjectName(QStringLiteral("cbFrame"));
    btnFrameColor = MakeToolButton(frame, "btnFrameColor", QString(), false);
    btnFrameColor->setToolTip(QStringLiteral("Rahmenfarbe"));
    PaintColorButton(btnFrameColor, 0);
    edFrameWidth = MakeMM(frame, "edFrameWidth", 0.1, 20, 0.1);
    rbSquare = new QRadioButton(QStringLiteral("eckig"), frame);
    rbSquare->setObjectName(QStringLiteral("rbSquare"));
    rbBevelled = new QRadioButton(QStringLiteral("abgeschrägt"), frame);
    rbBevelled->setObjectName(QStringLiteral("rbBevelled"));
    rbRounded = new QRadioButton(QStringLiteral("abgerundet"), frame);
    rbRounded->setObjectName(QStringLiteral("rbRounded"));
    edRadius = MakeMM(frame, "edRadius", 0, 100, 0.5);
    auto *frameGrid = new QGridLayout(frame);
    frameGrid->addWidget(cbFrame, 0, 0, 1, 2);
    frameGrid->addWidget(btnFrameColor, 0, 2);
    frameGrid->addWidget(MakeFieldLabel(frame, "lblFrameWidth", QStringLiteral("Stärke:"), edFrameWidth), 0, 3);
    frameGrid->addWidget(edFrameWidth, 0, 4);
    frameGrid->addWidget(rbSquare, 1, 0);
    frameGrid->addWidget(rbBevelled, 1, 1);
    frameGrid->addWidget(rbRounded, 1, 2);
    frameGrid->addWidget(MakeFieldLabel(frame, "lblRadius", QStringLiteral("Radius:"), edRadius), 1, 3);
    frameGrid->addWidget(edRadius, 1, 4);

    btnAudioCD = new QPushButton(QStringLiteral("Audio-CD einlesen"), this);
    btnAudioCD->setObjectName(QStringLiteral("btnAudioCD"));
    // Visibility is decided when the dialog is built, so a provider set later shows no button in
    // an existing dialog.
    btnAudioCD->setVisible(bool(AudioCDLines()));
    connect(btnAudioCD, &QPushButton::clicked, this, [this] {
        // Checked again because the provider may have been cleared since the dialog was built.
        if (!AudioCDLines())
            return;
        const QStringList lines = AudioCDLines()(this);
        // The lines are inserted at the cursor joined by newlines; an empty answer inserts
        // nothing.
        if (!lines.isEmpty())
            Panel->InsertText(lines.join(QLatin1Char('\n')));
    });
    connect(cbFrame, &QCheckBox::toggled, this, [this] { UpdateFrameControls(); });
    connect(btnFrameColor, &QToolButton::clicked, this, [this] { AskColor(this, btnFrameColor); });
    for (QRadioButton *button : { rbSquare, rbBevelled, rbRounded })
        connect(button, &QRadioButton::toggled, this, [this] { UpdateFrameControls(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel, 1);
    auto *lower = new QHBoxLayout;
    lower->addWidget(margins);
    lower->addWidget(frame);
    layout->addLayout(lower);
    layout->addLayout(createOkCancelRow(btnAudioCD));
}

void TDlgRTFText::UpdateFrameControls()
{
    // The frame check box enables colour and width; the radius depends only on the corner shape
    // and stays enabled for bevelled or rounded corners even without a frame.
    const bool on = cbFrame->isChecked();
    btnFrameColor->setEnabled(on);
    edFrameWidth->setEnabled(on);
    edRadius->setEnabled(!rbSquare->isChecked());
}

void TDlgRTFText::LoadFrom(const TRTFText &figure)
{
    // SetRTF runs first, so if it throws, none of the fields below are loaded and the controls
    // keep their initial values.
    Panel->SetRTF(figure.RTF());
    Panel->SetDefaultFormat(figure.Properties.FontName, figure.Properties.Size, figure.Properties.Color);
    edLeft->setValue(figure.TextMarginLeft);
    edRight->setValue(figure.TextMarginRight);
    edTop->setValue(figure.TextMarginTop);
    edBottom->setValue(figure.TextMarginBottom);
    // Any pen style other than None counts as a frame, and SaveTo writes Solid, so accepting the
    // dialog turns other pen styles into Solid.
    cbFrame->setChecked(figure.PenStyle != PenStyle::None);
    PaintColorButton(btnFrameColor, figure.PenColor);
    edFrameWidth->setValue(figure.PenWidth);
    // A shape outside 0..2 checks no radio button; SaveTo then writes Square.
    rbSquare->setChecked(figure.FrameShape == RTFFrameShape::Square);
    rbBevelled->setChecked(figure.FrameShape == RTFFrameShape::Bevelled);
    rbRounded->setChecked(figure.FrameShape == RTFFrameShape::Rounded);
    edRadius->setValue(figure.CornerSize);
    UpdateFrameControls();
}

void TDlgRTFText::SaveTo(TRTFText &figure) const
{
    // Invalidate is called before the changes and again after them, once with the old geometry and
    // once with the new.
    figure.Invalidate();
    figure.TextMarginLeft = edLeft->value();
    figure.TextMarginRight = edRight->value();
    figure.TextMarginTop = edTop->value();
    figure.TextMarginBottom = edBottom->value();
    figure.PenStyle = cbFrame->isChecked() ? PenStyle::Solid : PenStyle::None;
    figure.PenColor = ButtonColor(btnFrameColor);
    figure.PenWidth = float(edFrameWidth->value());
    // Square is the fallback when neither of the other two shapes is checked.
    figure.FrameShape = rbBevelled->isChecked() ? RTFFrameShape::Bevelled
        : rbRounded->isChecked()                ? RTFFrameShape::Rounded
                                                : RTFFrameShape::Square;
    figure.CornerSize = float(edRadius->value());
    // Set last; the header says it can throw RTFParseException, and by then the other fields are
    // already assigned.
    figure.SetRTF(Panel->RTF());
    figure.Invalidate();
}

// --- "Rundtext bearbeiten" -------------------------------------------------------------

TDlgRotateRTFText::TDlgRotateRTFText(QWidget *parent)
    : TLocalizerForm(parent, QString::fromLatin1(Section))
{
    setObjectName(QStringLiteral("DlgRotateRTFText"));
    setWindowTitle(QStringLiteral("Rundtext bearbeiten"));
    Panel = new TRichTextPanel(this);

    auto *placement = new QGroupBox(QStringLiteral("Ausrichtung"), this);
    placement->setObjectName(QStringLiteral("gbPlacement"));
    const char *names[6] = { "btnTopStart", "btnTopCentre", "btnTopEnd", "btnBottomStart", "btnBottomCentre",
        "btnBottomEnd" };
    // The arrays run parallel to btnAlign: for index i, row i/3 is the placement (0 over the top,
    // 1 along the bottom) and column i%3 is the horizontal alignment 0..2.
    const QString glyphs[6] = { QStringLiteral("\u25DC"), QStringLiteral("\u25E0"), QStringLiteral("\u25DD"),
        QStringLiteral("\u25DF"), QStringLiteral("\u25E1"), QStringLiteral("\u25DE") };
    const QString hints[6] = { QStringLiteral("Oben, am Anfang"), QStringLiteral("Oben, zentriert"),
        QStringLiteral("Oben, am Ende"), QStringLiteral("Unten, am Anfang"), QStringLiteral("Unten, zentriert"),
        QStringLiteral("Unten, am Ende") };
    auto *grid = new QGridLayout(placement);
    for (int i = 0; i < 6; ++i) {
        btnAlign[i] = MakeToolButton(placement, names[i], glyphs[i], true);
        // Auto-exclusive buttons with the same parent act as one group, so checking one unchecks
        // the rest.
        btnAlign[i]->setAutoExclusive(true);
        btnAlign[i]->setToolTip(hints[i]);
        btnAlign[i]->setMinimumSize(32, 32);
        grid->addWidget(btnAlign[i], i / 3, i % 3);
    }
    edKerning = new QDoubleSpinBox(this);
    edKerning->setObjectName(QStringLiteral("edKerning"));
    // The field's range is the figure's own kerning limits.
    edKerning->setRange(TRotateRTFText::kMinKerning, TRotateRTFText::kMaxKerning);
    edKerning->setSingleStep(0.1);
    edKerning->setDecimals(1);
    grid->addWidget(MakeFieldLabel(placement, "lblKerning", QStringLiteral("Zeichenabstand:"), edKerning), 0, 3);
    grid->addWidget(edKerning, 0, 4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel, 1);
    layout->addWidget(placement);
    layout->addLayout(createOkCancelRow());
}

void TDlgRotateRTFText::LoadFrom(const TRotateRTFText &figure)
{
    Panel->SetRTF(figure.RTF());
    Panel->SetDefaultFormat(figure.Properties.FontName, figure.Properties.Size, figure.Properties.Color);
    // Justified (3) is shown as centred, and other values are clamped to 0..2. Placement 1 with
    // HAlign 2 checks button 3 + 2 = 5, bottom end.
    const int align = figure.HAlign == 3 ? 1 : std::clamp(int(figure.HAlign), 0, 2);
    btnAlign[figure.Placement == 1 ? 3 + align : align]->setChecked(true);
    edKerning->setValue(figure.Kerning);
}

void TDlgRotateRTFText::SaveTo(TRotateRTFText &figure) const
{
    figure.Invalidate();
    // The checked button decides both values: button 4 gives Placement 1 and HAlign 1. With no
    // button checked, both keep their old values, and a justified text saved here becomes centred.
    for (int i = 0; i < 6; ++i) {
        if (btnAlign[i]->isChecked()) {
            figure.Placement = quint8(i / 3);
            figure.HAlign = quint8(i % 3);
        }
    }
    figure.Kerning = edKerning->value();
    figure.SetRTF(Panel->RTF());
    figure.Invalidate();
}

// --- the figures' text dialogs -----------------------------------------------------------

namespace {

template<typename Dialog, typename Figure> bool RunTextDialog(Figure &figure, QWidget *parent)
{
    // Without a parent the dialog centres on the active window.
    Dialog dialog(parent ? parent : QApplication::activeWindow());
    try {
        dialog.LoadFrom(figure);
    } catch (const RTFParseException &error) {
        // A parse failure is reported, and the dialog still opens with whatever LoadFrom reached
        // before the throw.
        QMessageBox::warning(&dialog, dialog.windowTitle(), error.text());
    }
    // Cancelling leaves the figure untouched; an exception from SaveTo goes to the caller, not to
    // this handler.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.SaveTo(figure);
    return true;
}

} // namespace

bool EditRichText(TRTFText &figure, QWidget *parent)
{
    return RunTextDialog<TDlgRTFText>(figure, parent);
}

bool EditCircularText(TRotateRTFText &figure, QWidget *parent)
{
    return RunTextDialog<TDlgRotateRTFText>(figure, parent);
}

bool TRTFText::EditText()
{
    // A null parent makes RunTextDialog use the active window.
    return EditRichText(*this, nullptr);
}

bool TRotateRTFText::EditText()
{
    return EditCircularText(*this, nullptr);
}
