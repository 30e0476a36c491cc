/*
 * Edits a TFigureFont (face name, point size, a style bit set and a colour) in a German-labelled
 * form that the localizer can translate through its object names. The constructor builds the
 * widgets, loads the given font through SetFont, and only then connects the change signals, so
 * loading does not draw the sample repeatedly. Font() reads the current widget states back into a
 * TFigureFont, and ShowSample renders that same value. The colour is the one piece of state held
 * outside the widgets: it is set by SetFont and replaced by ChooseColor.
 */
#include "document/FontDialog.h"

#include "core/fill/ColorPickDialog.h"
#include "core/fill/CustomColors.h"
#include "core/fill/FillDialog.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Style bits as stored in TFigureFont::Style; bold with underline gives 1 | 4 = 5.
constexpr int kBold = 1;
constexpr int kItalic = 2;
constexpr int kUnderline = 4;

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

QCheckBox *MakeCheck(QWidget *parent, const char *name, const QString &text)
{
    auto *check = new QCheckBox(text, parent);
    check->setObjectName(QString::fromLatin1(name));
    return check;
}

} // namespace

FontDialog::FontDialog(const TFigureFont &font, QWidget *parent)
    : TLocalizerForm(parent, QStringLiteral("FontDialog"))
{
    // Built-in texts are German; the language files replace them. The font
    // names and the sample have no object name: they are not translated.
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("Schriftart"));
    cbName = new QFontComboBox(this);
    edSize = new QSpinBox(this);
    edSize->setObjectName(QStringLiteral("edSize"));
    // QSpinBox clamps values set outside this range, so a font of size 0 arrives as 1.
    edSize->setRange(1, 999);
    chkBold = MakeCheck(this, "chkBold", QStringLiteral("Fett"));
    chkItalic = MakeCheck(this, "chkItalic", QStringLiteral("Kursiv"));
    chkUnderline = MakeCheck(this, "chkUnderline", QStringLiteral("Unterstrichen"));
    BtnColor = new QPushButton(QStringLiteral("Farbe..."), this);
    BtnColor->setObjectName(QStringLiteral("BtnColour"));
    m_sample = new QLabel(QStringLiteral("AaBbYyZz"), this);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(260, 60);
    m_sample->setFrameShape(QFrame::StyledPanel);

    auto *grid = new QGridLayout;
    grid->addWidget(MakeLabel(this, "lblName", QStringLiteral("Schriftart:"), cbName), 0, 0);
    grid->addWidget(cbName, 0, 1, 1, 2);
    grid->addWidget(MakeLabel(this, "lblSize", QStringLiteral("Größe:"), edSize), 1, 0);
    grid->addWidget(edSize, 1, 1);
    grid->addWidget(chkBold, 2, 1);
    grid->addWidget(chkItalic, 3, 1);
    grid->addWidget(chkUnderline, 4, 1);
    grid->addWidget(BtnColor, 2, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_sample);
    layout->addLayout(createOkCancelRow());

    // Loads the initial font before the connections below, because SetFont draws the sample once
    // itself.
    SetFont(font);
    connect(cbName, &QFontComboBox::currentFontChanged, this, &FontDialog::ShowSample);
    connect(edSize, &QSpinBox::valueChanged, this, &FontDialog::ShowSample);
    for (QCheckBox *check : { chkBold, chkItalic, chkUnderline })
        connect(check, &QCheckBox::toggled, this, &FontDialog::ShowSample);
    connect(BtnColor, &QPushButton::clicked, this, &FontDialog::ChooseColor);
}

TFigureFont FontDialog::Font() const
{
    TFigureFont font;
    // The edit text rather than the current font, so a face name kept by SetFont survives
    // unchanged.
    font.Name = cbName->currentText();
    font.Size = edSize->value();
    font.Style = (chkBold->isChecked() ? kBold : 0) | (chkItalic->isChecked() ? kItalic : 0)
        | (chkUnderline->isChecked() ? kUnderline : 0);
    font.Color = m_color;
    return font;
}

void FontDialog::SetFont(const TFigureFont &font)
{
    cbName->setCurrentFont(QFont(font.Name));
    // A face the system lacks keeps its name: the figure substitutes it.
    cbName->setEditText(font.Name);
    edSize->setValue(font.Size);
    // Each test yields the bit's value or 0, and the nonzero result converts to true.
    chkBold->setChecked(font.Style & kBold);
    chkItalic->setChecked(font.Style & kItalic);
    chkUnderline->setChecked(font.Style & kUnderline);
    // The colour has no widget; it is kept here so that Font() and ShowSample can read it.
    m_color = font.Color;
    ShowSample();
}

void FontDialog::ChooseColor()
{
    // The picker is offered the custom colours kept in the data folder.
    CustomColors custom(FillDialog::Files::InDataFolder().customColors);
    ColorPickDialog dialog(m_color, custom, this);
    // A cancelled picker leaves the colour and the sample as they were.
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_color = dialog.Color();
    ShowSample();
}

void FontDialog::ShowSample()
{
    // Reads the widgets through Font(), so the sample follows unconfirmed edits.
    const TFigureFont font = Font();
    QFont sample(font.Name);
    // The sample is capped at 36 points so that it fits the label; size 72 shows at 36, and size
    // 12 shows at 12.
    sample.setPointSize(std::min(font.Size, 36));
    sample.setBold(font.Style & kBold);
    sample.setItalic(font.Style & kItalic);
    sample.setUnderline(font.Style & kUnderline);
    m_sample->setFont(sample);
    QPalette palette = m_sample->palette();
    // The label draws its text in WindowText, so setting that role colours the sample.
    palette.setColor(QPalette::WindowText, toQColor(font.Color));
    m_sample->setPalette(palette);
}
