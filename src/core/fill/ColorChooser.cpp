/*
 * Builds the colour page: two ColorGrid widgets for the standard and custom colours, a swatch, and
 * six spin boxes for red, green, blue and hue, saturation, lightness. SetColor is the one place
 * where the current colour changes. It masks the colour to 24 bits, refreshes every control
 * through ShowColor and emits colorChanged only for a real change. Grid clicks reach SetColor
 * directly, while spin boxes go through TakeRgb or TakeHsl. The m_updating flag keeps ShowColor's
 * own setValue calls from feeding back into SetColor.
 */
#include "core/fill/ColorChooser.h"

#include "core/fill/CustomColors.h"
#include "core/fill/RGBHSL.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Cell side and spacing in pixels; the grid's size and every cell rectangle are derived from
// these.
constexpr int Cell = 18;
constexpr int Gap = 3;

QList<TColor> standardColors()
{
    QList<TColor> colours;
    // Qt's colour dialog offers 48 standard colours, which fill the 8 by 6 basic grid exactly.
    for (int i = 0; i < 48; ++i)
        colours.append(fromQColor(QColorDialog::standardColor(i)));
    return colours;
}

QSpinBox *spinBox(const char *name, int maximum, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, maximum);
    return box;
}

QLabel *label(const char *name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

ColorGrid::ColorGrid(int columns, int rows, QWidget *parent)
    : QWidget(parent)
    , m_columns(columns)
    , m_rows(rows)
{
    setFixedSize(sizeHint());
}

QSize ColorGrid::sizeHint() const
{
    // There is a gap before every cell and one after the last: 8 columns give 8 * 21 + 3 = 171
    // pixels.
    return { m_columns * (Cell + Gap) + Gap, m_rows * (Cell + Gap) + Gap };
}

void ColorGrid::SetColors(const QList<TColor> &colours)
{
    // Colours beyond the grid's capacity are dropped; fewer colours leave the remaining cells
    // empty.
    m_colors = colours.mid(0, m_columns * m_rows);
    update();
}

void ColorGrid::SetCurrent(TColor colour)
{
    m_current = colour;
    update();
}

QRect ColorGrid::CellRect(int index) const
{
    // Cells fill row by row: index 9 in 8 columns is column 1, row 1, at (24, 24).
    return { Gap + (index % m_columns) * (Cell + Gap), Gap + (index / m_columns) * (Cell + Gap), Cell, Cell };
}

void ColorGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int i = 0; i < m_columns * m_rows; ++i) {
        const QRect r = CellRect(i);
        painter.setPen(palette().color(QPalette::Mid));
        painter.setBrush(i < m_colors.size() ? toQColor(m_colors[i]) : palette().color(QPalette::Base));
        // Shrunk by one pixel so the outlined rectangle stays within the cell's 18 pixels.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        // A frame reaching out into the gap marks each cell that holds the current colour.
        if (i < m_colors.size() && m_colors[i] == m_current) {
            painter.setPen(palette().color(QPalette::Highlight));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.adjusted(-2, -2, 1, 1));
        }
    }
}

void ColorGrid::mousePressEvent(QMouseEvent *event)
{
    // Only filled cells react; a click in a gap or on an empty cell does nothing.
    for (int i = 0; i < m_colors.size(); ++i)
        if (CellRect(i).contains(event->position().toPoint())) {
            SetCurrent(m_colors[i]);
            emit colorPicked(m_colors[i]);
            return;
        }
}

ColorChooser::ColorChooser(CustomColors &custom, QWidget *parent)
    : QWidget(parent)
    , m_custom(custom)
    , m_basic(new ColorGrid(8, 6, this))
    , m_customGrid(new ColorGrid(8, 4, this))
    , m_swatch(new QWidget(this))
    , m_red(spinBox("edRed", 255, this))
    , m_green(spinBox("edGreen", 255, this))
    , m_blue(spinBox("edBlue", 255, this))
    , m_hue(spinBox("edHue", 359, this))
    , m_saturation(spinBox("edSaturation", 100, this))
    , m_lightness(spinBox("edLightness", 100, this))
{
    m_basic->setObjectName(QStringLiteral("pbBasicColours"));
    m_customGrid->setObjectName(QStringLiteral("pbCustomColours"));
    m_basic->SetColors(standardColors());
    m_customGrid->SetColors(m_custom.Colors());
    m_swatch->setObjectName(QStringLiteral("panColour"));
    m_swatch->setFixedSize(64, 40);
    m_swatch->setAutoFillBackground(true);

    auto *values = new QFormLayout;
    values->addRow(label("lblRed", QStringLiteral("Rot:"), this), m_red);
    values->addRow(label("lblGreen", QStringLiteral("Grün:"), this), m_green);
    values->addRow(label("lblBlue", QStringLiteral("Blau:"), this), m_blue);
    values->addRow(label("lblHue", QStringLiteral("Farbton:"), this), m_hue);
    values->addRow(label("lblSaturation", QStringLiteral("Sättigung:"), this), m_saturation);
    values->addRow(label("lblLightness", QStringLiteral("Helligkeit:"), this), m_lightness);

    auto *add = new QPushButton(QStringLiteral("Zu den benutzerdefinierten Farben"), this);
    add->setObjectName(QStringLiteral("BtnAddCustom"));

    auto *grids = new QVBoxLayout;
    grids->addWidget(label("lblBasicColours", QStringLiteral("Grundfarben:"), this));
    grids->addWidget(m_basic);
    grids->addWidget(label("lblCustomColours", QStringLiteral("Benutzerdefinierte Farben:"), this));
    grids->addWidget(m_customGrid);
    grids->addStretch();

    auto *editor = new QVBoxLayout;
    editor->addWidget(m_swatch);
    editor->addLayout(values);
    editor->addWidget(add);
    editor->addStretch();

    auto *layout = new QGridLayout(this);
    layout->addLayout(grids, 0, 0);
    layout->addLayout(editor, 0, 1);

    connect(m_basic, &ColorGrid::colorPicked, this, &ColorChooser::SetColor);
    connect(m_customGrid, &ColorGrid::colorPicked, this, &ColorChooser::SetColor);
    for (QSpinBox *box : { m_red, m_green, m_blue })
        connect(box, &QSpinBox::valueChanged, this, &ColorChooser::TakeRgb);
    for (QSpinBox *box : { m_hue, m_saturation, m_lightness })
        connect(box, &QSpinBox::valueChanged, this, &ColorChooser::TakeHsl);
    connect(add, &QPushButton::clicked, this, &ColorChooser::AddCustom);
    ShowColor();
}

void ColorChooser::SetColor(TColor colour)
{
    // Only the low 24 bits count, so a value with high bits set compares equal to its plain
    // colour.
    colour &= 0xFFFFFF;
    const bool changed = colour != m_color;
    m_color = colour;
    ShowColor();
    // ShowColor runs even without a change, so spin boxes that map to an unchanged colour are
    // reset to that colour's values.
    if (changed)
        emit colorChanged(m_color);
}

void ColorChooser::ShowColor()
{
    // The flag stays set for the whole refresh, so TakeRgb and TakeHsl ignore the valueChanged
    // signal of each setValue.
    m_updating = true;
    const TRGBHSL hsl(m_color);
    m_red->setValue(colorRed(m_color));
    m_green->setValue(colorGreen(m_color));
    m_blue->setValue(colorBlue(m_color));
    // The modulo keeps a hue that rounds up to 360 inside the box's 0..359 range: 0.999 gives 360
    // and is shown as 0.
    m_hue->setValue(int(std::lround(hsl.Hue() * 360)) % 360);
    m_saturation->setValue(int(std::lround(hsl.Saturation() * 100)));
    m_lightness->setValue(int(std::lround(hsl.Lightness() * 100)));
    QPalette swatch = m_swatch->palette();
    swatch.setColor(QPalette::Window, toQColor(m_color));
    m_swatch->setPalette(swatch);
    m_basic->SetCurrent(m_color);
    m_customGrid->SetCurrent(m_color);
    m_updating = false;
}

void ColorChooser::TakeRgb()
{
    if (!m_updating)
        SetColor(makeColor(m_red->value(), m_green->value(), m_blue->value()));
}

void ColorChooser::TakeHsl()
{
    if (m_updating)
        return;
    // Starts from black, so only the three box values decide the result. Dividing maps them to the
    // 0..1 fractions that ShowColor reads back; hue 180 becomes 0.5.
    TRGBHSL hsl(0);
    hsl.SetLightness(m_lightness->value() / 100.0);
    hsl.SetSaturation(m_saturation->value() / 100.0);
    hsl.SetHue(m_hue->value() / 360.0);
    SetColor(hsl.Color());
}

void ColorChooser::AddCustom()
{
    // Saved at once, independent of whether any surrounding dialog is later accepted.
    m_custom.Add(m_color);
    m_custom.Save();
    // Reloaded because Add may have moved the colour to the front or dropped the oldest one.
    m_customGrid->SetColors(m_custom.Colors());
    m_customGrid->SetCurrent(m_color);
}
