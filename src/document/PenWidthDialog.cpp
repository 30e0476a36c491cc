/*
 * Offers the fixed pen widths as a list in which each row shows a sample line in the preset's
 * colour and style, followed by the width in the user's locale. The constructor builds every row
 * before it preselects the width nearest the preset. Width reads the choice back by row index, so
 * the row order must match Widths. Double-clicking a row accepts the dialog.
 */
#include "document/PenWidthDialog.h"

#include "figures/Linie.h"

#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kSampleWidth = 120;
constexpr int kSampleHeight = 24;
// Screen millimetres at 96 pixels per inch.
constexpr double kPixelsPerMM = 96 / 25.4;

// PenStyle values not listed here, the solid style among them, are drawn as a solid line.
Qt::PenStyle SampleStyle(int style)
{
    switch (style) {
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::Dot:
        return Qt::DotLine;
    case PenStyle::DashDot:
        return Qt::DashDotLine;
    case PenStyle::DashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

QPixmap LineSample(float widthMM, const PenPreset &pen)
{
    QPixmap sample(kSampleWidth, kSampleHeight);
    sample.fill(Qt::white);
    QPainter painter(&sample);
    // Converts millimetres to whole screen pixels, with a minimum of one. For example, 0.1 mm is
    // 0.38 pixels, which rounds to 0 and is raised to 1. 5 mm is 18.9 pixels and becomes 19, which
    // still fits inside the 24-pixel sample.
    const double pixels = std::max(1.0, std::round(widthMM * kPixelsPerMM));
    painter.setPen(QPen(toQColor(pen.colour), pixels, SampleStyle(pen.style), Qt::FlatCap));
    painter.drawLine(QPointF(4, kSampleHeight / 2.0), QPointF(kSampleWidth - 4, kSampleHeight / 2.0));
    return sample;
}

} // namespace

PenWidthDialog::PenWidthDialog(const PenPreset &preset, QWidget *parent)
    : TLocalizerForm(parent, QStringLiteral("PenWidthDialog"))
{
    // Built-in texts are German; the language files replace them.
    setObjectName(QStringLiteral("PenWidthDialog"));
    setWindowTitle(QStringLiteral("Stiftdicke"));
    // No object name: the widths are numbers, not translated texts.
    lstWidths = new QListWidget(this);
    lstWidths->setIconSize(QSize(kSampleWidth, kSampleHeight));
    const QLocale locale;
    for (const float width : Widths) {
        auto *item = new QListWidgetItem(QIcon(LineSample(width, preset)),
            locale.toString(double(width), 'g', 3) + QStringLiteral(" mm"), lstWidths);
        item->setSizeHint(QSize(kSampleWidth + 80, kSampleHeight + 6));
    }
    // Makes the list tall enough to show every row without scrolling: nine rows of 30 pixels plus
    // 4 gives 274.
    lstWidths->setMinimumHeight(int(Widths.size()) * (kSampleHeight + 6) + 4);
    connect(lstWidths, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    SetWidth(preset.widthMM);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lstWidths);
    layout->addLayout(createOkCancelRow());
}

float PenWidthDialog::Width() const
{
    const int row = lstWidths->currentRow();
    // Falls back to Widths[2], which is 0.25 mm, when no row is current.
    return row >= 0 && row < int(Widths.size()) ? Widths[size_t(row)] : Widths[2];
}

void PenWidthDialog::SetWidth(float widthMM)
{
    size_t nearest = 0;
    for (size_t i = 1; i < Widths.size(); ++i) {
        // The strict less-than keeps the earlier, thinner width on a tie. For example, 3 mm is 1
        // away from 2 mm and 2 away from 5 mm, so 2 mm is chosen.
        if (std::abs(Widths[i] - widthMM) < std::abs(Widths[nearest] - widthMM))
            nearest = i;
    }
    lstWidths->setCurrentRow(int(nearest));
}
