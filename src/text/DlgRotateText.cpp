/*
 * A dialog for circular text with a live preview. UpdatePreview copies the text, direction and
 * spacing from the controls into the preview widget's public fields on every change and asks it to
 * repaint. The preview draws with DrawCircleText on a square centred in itself, using the figure's
 * font scaled to that square. SetValues loads the figure's values and font; Text, Direction and
 * Spacing read the controls back.
 */
#include "text/DlgRotateText.h"

#include "platform/Canvas.h"
#include "text/CircleText.h"
#include "text/RotateText.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

TRotateTextPreview::TRotateTextPreview(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pbPreview"));
    setMinimumSize(180, 180);
}

void TRotateTextPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    TCanvas canvas(&painter);
    // The square is the smaller side less an 8 pixel margin, centred. A 200 x 180 widget gives
    // side 172 at (14, 4).
    const int side = std::min(width(), height()) - 8;
    const QRect square((width() - side) / 2, (height() - side) / 2, side, side);
    canvas.setPen(TPen(clSilver, 1, TPenStyle::Dot));
    canvas.setBrush(TBrush(0, TBrushStyle::Clear));
    // The dotted silver circle shows the circle the text follows; the clear brush leaves it
    // unfilled.
    canvas.Ellipse(square.left(), square.top(), square.left() + side, square.top() + side);
    // The figure's font at a size that suits the preview circle.
    TFont font = Font;
    // The negative height, in the Windows font convention, asks for a character height of a ninth
    // of the side, at least 8. Side 172 gives -19.
    font.setHeight(-std::max(8, side / 9));
    canvas.setFont(font);
    TCircleTextInfo info;
    // The hit-test info is not needed here. Angle 0 centres the text on the top or the bottom.
    DrawCircleText(canvas, square, Direction, info, Spacing, Text, 0);
}

TDlgRotateText::TDlgRotateText(QWidget *parent)
    : TLocalizerForm(parent, QString::fromLatin1(Section))
{
    // Built-in texts are German; the language files replace them.
    setObjectName(QStringLiteral("DlgRotateText"));
    setWindowTitle(QStringLiteral("kreisförmiger Text"));

    edText = new QLineEdit(this);
    edText->setObjectName(QStringLiteral("edText"));
    edText->setMaxLength(TRotateText::kMaxTextLength);
    edText->setMinimumWidth(220);
    auto *lblText = new QLabel(QStringLiteral("Text:"), this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setBuddy(edText);

    auto *rgRichtung = new QGroupBox(QStringLiteral("Textposition"), this);
    rgRichtung->setObjectName(QStringLiteral("rgRichtung"));
    rbOben = new QRadioButton(QStringLiteral("Text oben im Kreis"), rgRichtung);
    rbOben->setObjectName(QStringLiteral("rbOben"));
    rbUnten = new QRadioButton(QStringLiteral("Text unten im Kreis"), rgRichtung);
    rbUnten->setObjectName(QStringLiteral("rbUnten"));
    rbOben->setChecked(true);
    auto *group = new QButtonGroup(this);
    group->addButton(rbOben, 0);
    group->addButton(rbUnten, 1);
    auto *directionLayout = new QVBoxLayout(rgRichtung);
    directionLayout->addWidget(rbOben);
    directionLayout->addWidget(rbUnten);

    edAbstand = new QDoubleSpinBox(this);
    edAbstand->setObjectName(QStringLiteral("edAbstand"));
    edAbstand->setDecimals(1);
    edAbstand->setSingleStep(0.1);
    edAbstand->setRange(TRotateText::kMinSpacing, TRotateText::kMaxSpacing);
    // 1.2 matches the preview's own default spacing.
    edAbstand->setValue(1.2);
    auto *lblAbstand = new QLabel(QStringLiteral("Buchstabenabstand:"), this);
    lblAbstand->setObjectName(QStringLiteral("lblAbstand"));
    lblAbstand->setBuddy(edAbstand);

    pbPreview = new TRotateTextPreview(this);

    auto *grid = new QGridLayout;
    grid->addWidget(lblText, 0, 0);
    grid->addWidget(edText, 0, 1);
    grid->addWidget(rgRichtung, 1, 0, 1, 2);
    grid->addWidget(lblAbstand, 2, 0);
    grid->addWidget(edAbstand, 2, 1);
    grid->setRowStretch(3, 1);
    auto *row = new QHBoxLayout;
    row->addLayout(grid, 1);
    row->addWidget(pbPreview, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(createOkCancelRow());

    connect(edText, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    connect(group, &QButtonGroup::idToggled, this, [this] { UpdatePreview(); });
    connect(edAbstand, &QDoubleSpinBox::valueChanged, this, [this] { UpdatePreview(); });
}

void TDlgRotateText::SetValues(const QString &text, int direction, double spacing, const TFont &font)
{
    // The font is set first, so any repaint caused by the control signals below already uses it.
    pbPreview->Font = font;
    edText->setText(text.left(TRotateText::kMaxTextLength));
    (direction == kCircleTextBottom ? rbUnten : rbOben)->setChecked(true);
    edAbstand->setValue(spacing);
    // This covers values equal to the controls' current ones, which fire no change signal.
    UpdatePreview();
}

QString TDlgRotateText::Text() const
{
    return edText->text();
}

int TDlgRotateText::Direction() const
{
    // Only the bottom button is read, so with neither button checked the direction is top.
    return rbUnten->isChecked() ? kCircleTextBottom : kCircleTextTop;
}

double TDlgRotateText::Spacing() const
{
    return edAbstand->value();
}

void TDlgRotateText::UpdatePreview()
{
    pbPreview->Text = Text();
    pbPreview->Direction = Direction();
    pbPreview->Spacing = Spacing();
    pbPreview->update();
}
