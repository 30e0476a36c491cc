/*
 * A dialog that edits its own TPixelWordart, which the effect grid and the preview both reference.
 * Each control handler writes its change into that object and calls Changed, which repaints both
 * views and enables OK only when the text holds something besides line feeds. ShowControls pushes
 * the object's state into the controls with m_updating set, so the handlers' signals do not write
 * it back. RunWordartDialog loads the caller's wordart, runs the dialog modally, and on OK copies
 * the edited attributes back with ApplyTo.
 */
#include "text/DlgWordart.h"

#include "core/fill/FillData.h"
#include "platform/Canvas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// TColor keeps red in the low byte, as the RGB note shows.
constexpr TColor kChosenGround = 0x00EEEAE3; // RGB(227, 234, 238)
constexpr TColor kEnvelopeColor = 0x00E0E0E0;
constexpr TColor kPreviewFill = 0x0000FFFF; // yellow
constexpr TColor kCellInk = 0x00703010;

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

QPushButton *MakeToggle(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(true);
    button->setAutoDefault(false);
    return button;
}

// Empty lines are kept, and an empty text gives one empty line.
QStringList LinesOf(const QString &text)
{
    return text.split(QLatin1Char('\n'));
}

} // namespace

// --- the effect grid -------------------------------------------------------------------

TWordartEffectGrid::TWordartEffectGrid(TPixelWordart &wordart, QWidget *parent)
    : QWidget(parent)
    , m_wordart(wordart)
{
    // One transform is created per grid name, in the same order, so a cell index is also an index
    // into WordartGridNames().
    for (const QString &name : WordartGridNames())
        m_effects.push_back(TWATransformFactory::CreateTransform(name));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(sizeHint());
}

QSize TWordartEffectGrid::sizeHint() const
{
    const int rows = (int(m_effects.size()) + kColumns - 1) / kColumns;
    // The extra pixel keeps the right and bottom edges of the last cells' rectangles inside the
    // widget. For example, 7 effects in 3 columns give 3 rows.
    return QSize(kColumns * kCellWidth + 1, rows * kCellHeight + 1);
}

QRect TWordartEffectGrid::CellRect(int cell) const
{
    return QRect((cell % kColumns) * kCellWidth, (cell / kColumns) * kCellHeight, kCellWidth, kCellHeight);
}

int TWordartEffectGrid::CellAt(QPoint p) const
{
    // Negative coordinates are rejected first, because integer division truncates toward zero and
    // would map -5 to column 0.
    if (p.x() < 0 || p.y() < 0)
        return -1;
    const int column = p.x() / kCellWidth;
    const int cell = (p.y() / kCellHeight) * kColumns + column;
    // Points right of the last column or below the last effect give -1.
    return column < kColumns && cell < int(m_effects.size()) ? cell : -1;
}

void TWordartEffectGrid::SetEffect(const QString &name)
{
    // The comparison ignores case. An unknown name selects cell 0, and with duplicate names the
    // last match wins. Unlike SetCurrent, this emits no EffectChosen.
    int found = 0;
    for (qsizetype i = 0; i < WordartGridNames().size(); ++i) {
        if (WordartGridNames()[i].compare(name, Qt::CaseInsensitive) == 0)
            found = int(i);
    }
    m_current = found;
    update();
}

QString TWordartEffectGrid::Effect() const
{
    // value() answers an empty string for an index out of range.
    return WordartGridNames().value(m_current);
}

void TWordartEffectGrid::SetCurrent(int cell)
{
    // Choosing the current cell again emits nothing.
    if (cell < 0 || cell >= int(m_effects.size()) || cell == m_current)
        return;
    m_current = cell;
    update();
    emit EffectChosen(Effect());
}

void TWordartEffectGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    TCanvas canvas(&painter);
    // The same contours are rendered through each cell's own transform into the cell less 6 pixels
    // on each side.
    const TKonturList &contours = m_wordart.Contours();
    TRenderMan renderer;
    TPolyPolygonData polygons;
    for (int i = 0; i < int(m_effects.size()); ++i) {
        const QRect cell = CellRect(i);
        if (i == m_current) {
            painter.fillRect(cell.adjusted(1, 1, 0, 0), toQColor(kChosenGround));
            if (hasFocus()) {
                QPen focus(Qt::DotLine);
                focus.setColor(Qt::black);
                painter.setPen(focus);
                painter.drawRect(cell.adjusted(2, 2, -2, -2));
            }
        }
        painter.setPen(QColor(220, 220, 220));
        painter.drawRect(cell);
        renderer.CenterX = float(cell.center().x()) + 0.5f;
        renderer.CenterY = float(cell.center().y()) + 0.5f;
        renderer.Width = float(cell.width() - 12);
        renderer.Height = float(cell.height() - 12);
        renderer.Angle = 0;
        renderer.Render(contours, polygons, m_effects[size_t(i)].get());
        canvas.setPen(TPen(kCellInk, 1));
        canvas.setBrush(TBrush(kCellInk));
        polygons.Draw(canvas);
    }
}

void TWordartEffectGrid::mousePressEvent(QMouseEvent *event)
{
    // The floating mouse position is rounded to a whole pixel.
    const int cell = CellAt(event->position().toPoint());
    if (cell >= 0)
        SetCurrent(cell);
}

void TWordartEffectGrid::keyPressEvent(QKeyEvent *event)
{
    const int count = int(m_effects.size());
    int cell = m_current;
    // Left and Right run across row ends; Up and Down stay put at the top or bottom row; other
    // keys go to the base class.
    switch (event->key()) {
    case Qt::Key_Left: cell = std::max(0, cell - 1); break;
    case Qt::Key_Right: cell = std::min(count - 1, cell + 1); break;
    case Qt::Key_Up: cell = cell >= kColumns ? cell - kColumns : cell; break;
    case Qt::Key_Down: cell = cell + kColumns < count ? cell + kColumns : cell; break;
    case Qt::Key_Home: cell = 0; break;
    case Qt::Key_End: cell = count - 1; break;
    default: QWidget::keyPressEvent(event); return;
    }
    SetCurrent(cell);
}

// --- the preview -----------------------------------------------------------------------------

TWordartPreview::TWordartPreview(TPixelWordart &wordart, QWidget *parent)
    : QWidget(parent)
    , m_wordart(wordart)
{
    setMinimumSize(240, 120);
}

void TWordartPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::gray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setRenderHint(QPainter::Antialiasing);
    TCanvas canvas(&painter);
    // The frame is set on each paint, so it follows resizing. It is centred, at three quarters of
    // the widget size, and unturned.
    m_wordart.SetFrame(width() / 2, height() / 2, width() * 3 / 4, height() * 3 / 4, 0);
    canvas.setPen(TPen(kEnvelopeColor, 1));
    m_wordart.DrawEnvelope(canvas);
    TFillData fill;
    fill.SetKind(fkSolid);
    fill.SetColor(kPreviewFill);
    canvas.setPen(TPen(clBlack, 1));
    m_wordart.Fill(canvas, fill);
}

// --- the dialog -----------------------------------------------------------------------------

TDlgWordart::TDlgWordart(QWidget *parent)
    : TLocalizerForm(parent, QString::fromLatin1(Section))
{
    // Built-in texts are German; the language files replace them.
    setObjectName(QStringLiteral("DlgWordart"));
    setWindowTitle(QStringLiteral("Texteffekt anpassen"));

    edText = new QPlainTextEdit(this);
    edText->setObjectName(QStringLiteral("edText"));
    edText->setTabChangesFocus(true);
    edText->setMaximumHeight(90);

    cbFont = new QComboBox(this);
    cbFont->setObjectName(QStringLiteral("cbFont"));
    // Arial is listed first; a family already listed, compared without case, is not added again.
    QStringList families { QStringLiteral("Arial") };
    for (const QString &family : QFontDatabase::families()) {
        if (!families.contains(family, Qt::CaseInsensitive))
            families.append(family);
    }
    cbFont->addItems(families);

    // The toggles are not auto-default, so Enter goes to the default button instead of pressing
    // them.
    BtnBold = MakeToggle(this, "BtnBold", QStringLiteral("Fett"));
    BtnItalic = MakeToggle(this, "BtnItalic", QStringLiteral("Kursiv"));
    BtnLeft = MakeToggle(this, "BtnLeft", QStringLiteral("linksbündig"));
    BtnCenter = MakeToggle(this, "BtnCenter", QStringLiteral("zentriert"));
    BtnRight = MakeToggle(this, "BtnRight", QStringLiteral("rechtsbündig"));
    // A button group is exclusive by default, so only one alignment stays checked.
    auto *alignments = new QButtonGroup(this);
    alignments->addButton(BtnLeft);
    alignments->addButton(BtnCenter);
    alignments->addButton(BtnRight);

    edSpacing = new QSpinBox(this);
    edSpacing->setObjectName(QStringLiteral("edSpacing"));
    // The spin box works in percent: the wordart's spacing limits times 100.
    edSpacing->setRange(int(TPixelWordart::kMinLineSpacing * 100), int(TPixelWordart::kMaxLineSpacing * 100));
    edSpacing->setSingleStep(10);
    edSpacing->setValue(100);

    cbVertical = new QCheckBox(QStringLiteral("Text vertikal:"), this);
    cbVertical->setObjectName(QStringLiteral("cbVertical"));
    // Right-to-left places the check box after its label text.
    cbVertical->setLayoutDirection(Qt::RightToLeft);

    pbEffects = new TWordartEffectGrid(m_wordart, this);
    pbEffects->setObjectName(QStringLiteral("pbEffects"));
    pbPreview = new TWordartPreview(m_wordart, this);
    pbPreview->setObjectName(QStringLiteral("pbPreview"));

    auto *fields = new QGridLayout;
    fields->addWidget(MakeLabel(this, "lblText", QStringLiteral("Text:"), edText), 0, 0, 1, 4);
    fields->addWidget(edText, 1, 0, 1, 4);
    fields->addWidget(MakeLabel(this, "lblFont", QStringLiteral("Schriftart:"), cbFont), 2, 0);
    fields->addWidget(cbFont, 2, 1, 1, 3);
    auto *styles = new QHBoxLayout;
    styles->addWidget(BtnBold);
    styles->addWidget(BtnItalic);
    styles->addSpacing(12);
    styles->addWidget(BtnLeft);
    styles->addWidget(BtnCenter);
    styles->addWidget(BtnRight);
    styles->addStretch(1);
    fields->addLayout(styles, 3, 0, 1, 4);
    fields->addWidget(MakeLabel(this, "lblSpacing", QStringLiteral("Zeilenabstand (%):"), edSpacing), 4, 0);
    fields->addWidget(edSpacing, 4, 1);
    fields->addWidget(cbVertical, 4, 3, Qt::AlignRight);
    fields->setColumnStretch(2, 1);

    auto *top = new QHBoxLayout;
    top->addLayout(fields, 1);
    auto *previewColumn = new QVBoxLayout;
    previewColumn->addWidget(MakeLabel(this, "lblPreview", QStringLiteral("Vorschau:"), nullptr));
    previewColumn->addWidget(pbPreview, 1);
    top->addLayout(previewColumn, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(MakeLabel(this, "lblEffect", QStringLiteral("Effekt:"), pbEffects));
    layout->addWidget(pbEffects, 0, Qt::AlignHCenter);
    layout->addLayout(createOkCancelRow());
    // The OK button is looked up by name and may be null; Changed checks for that.
    BtnOK = findChild<QPushButton *>(QStringLiteral("BtnOK"));

    connect(edText, &QPlainTextEdit::textChanged, this, &TDlgWordart::TextEdited);
    connect(cbFont, &QComboBox::currentTextChanged, this, &TDlgWordart::FontEdited);
    connect(BtnBold, &QPushButton::toggled, this, &TDlgWordart::FontEdited);
    connect(BtnItalic, &QPushButton::toggled, this, &TDlgWordart::FontEdited);
    // The alignment codes are left 0, right 1 and centre 2, the same mapping ShowControls reads.
    connect(BtnLeft, &QPushButton::clicked, this, [this] { AlignmentChosen(0); });
    connect(BtnCenter, &QPushButton::clicked, this, [this] { AlignmentChosen(2); });
    connect(BtnRight, &QPushButton::clicked, this, [this] { AlignmentChosen(1); });
    connect(edSpacing, &QSpinBox::valueChanged, this, [this](int percent) {
        if (m_updating)
            return;
        m_wordart.SetLineSpacing(percent / 100.0f);
        Changed();
    });
    connect(cbVertical, &QCheckBox::toggled, this, [this](bool on) {
        if (m_updating)
            return;
        m_wordart.SetVertical(on);
        Changed();
    });
    connect(pbEffects, &TWordartEffectGrid::EffectChosen, this, &TDlgWordart::EffectChosen);

    // These defaults stand until SetWordart replaces them.
    m_wordart.SetLines({ QStringLiteral("Text") });
    m_wordart.SetEffect(QStringLiteral("TWAScherung"));
    ShowControls();
}

void TDlgWordart::SetWordart(const TPixelWordart &wordart)
{
    m_wordart.Assign(wordart);
    // The starting effect and its handles are kept so EffectChosen can restore them.
    m_originalEffect = m_wordart.EffectName();
    m_originalHandles = m_wordart.GetHandles();
    ShowControls();
}

void TDlgWordart::ShowControls()
{
    // m_updating stops the handlers from writing the controls' new values back into the wordart
    // while they are filled.
    m_updating = true;
    edText->setPlainText(m_wordart.Lines().join(QLatin1Char('\n')));
    // The match ignores case. A font name missing from the list is inserted at the top and chosen.
    const int font = cbFont->findText(m_wordart.Font().name(), Qt::MatchFixedString);
    if (font >= 0) {
        cbFont->setCurrentIndex(font);
    } else {
        cbFont->insertItem(0, m_wordart.Font().name());
        cbFont->setCurrentIndex(0);
    }
    BtnBold->setChecked(m_wordart.Font().isBold());
    BtnItalic->setChecked(m_wordart.Font().isItalic());
    BtnLeft->setChecked(m_wordart.Alignment() == 0);
    BtnRight->setChecked(m_wordart.Alignment() == 1);
    BtnCenter->setChecked(m_wordart.Alignment() == 2);
    // A spacing of 1.25 shows as 125.
    edSpacing->setValue(qRound(m_wordart.LineSpacing() * 100));
    cbVertical->setChecked(m_wordart.Vertical());
    pbEffects->SetEffect(m_wordart.EffectName());
    m_updating = false;
    Changed();
}

void TDlgWordart::Changed()
{
    if (BtnOK)
        BtnOK->setEnabled(!edText->toPlainText().remove(QLatin1Char('\n')).isEmpty());
    pbPreview->update();
    pbEffects->update();
}

void TDlgWordart::TextEdited()
{
    if (m_updating)
        return;
    m_wordart.SetLines(LinesOf(edText->toPlainText()));
    Changed();
}

void TDlgWordart::FontEdited()
{
    if (m_updating)
        return;
    // Size and colour are kept from the current font. The styles are rebuilt from the two buttons
    // only, so any other style flag is cleared.
    TFont font = m_wordart.Font();
    font.setName(cbFont->currentText());
    TFontStyles style;
    style.setFlag(TFontStyle::Bold, BtnBold->isChecked());
    style.setFlag(TFontStyle::Italic, BtnItalic->isChecked());
    font.setStyle(style);
    m_wordart.SetFont(font);
    Changed();
}

void TDlgWordart::AlignmentChosen(quint8 alignment)
{
    if (m_updating)
        return;
    m_wordart.SetAlignment(alignment);
    Changed();
}

// A newly picked effect starts with its default handles; going back to the
// effect the dialog started with shows its dragged handles again.
void TDlgWordart::EffectChosen(const QString &name)
{
    m_wordart.SetEffect(name);
    // The comparison ignores case, as SetEffect in the grid does.
    if (name.compare(m_originalEffect, Qt::CaseInsensitive) == 0)
        m_wordart.SetHandles(m_originalHandles);
    Changed();
}

void TDlgWordart::ApplyTo(TPixelWordart &target) const
{
    // Only these six attributes are set on target; nothing else of target is changed here.
    target.SetLines(m_wordart.Lines());
    target.SetLineSpacing(m_wordart.LineSpacing());
    target.SetVertical(m_wordart.Vertical());
    target.SetFont(m_wordart.Font());
    target.SetAlignment(m_wordart.Alignment());
    target.SetEffect(m_wordart.EffectName());
}

bool RunWordartDialog(TPixelWordart &wordart, QWidget *parent)
{
    TDlgWordart dialog(parent);
    dialog.SetWordart(wordart);
    // On cancel the caller's wordart is left as it was and false is returned.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.ApplyTo(wordart);
    return true;
}
