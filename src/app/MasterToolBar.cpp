/*
 * Builds the two-row tool bar. The command row is generated from two button tables with the
 * grid-step button between them, and the format row holds the pen, colour, font and alignment
 * controls. Each command button is a FlatToolButton made from a table entry and stored in
 * m_commands under its object name, which Command, Controls and the clip-ring hiding look up.
 * CommandNames reads the same tables, so Controls lists the command buttons in table order ahead
 * of the format controls. The constructor must build both rows before any accessor is used,
 * because the row builders are what fill the member pointers.
 */
#include "app/MasterToolBar.h"

#include "app/controls/AlignmentGroup.h"
#include "app/controls/ColorPopupButton.h"
#include "app/controls/CommandGlyphs.h"
#include "app/controls/FlatToolButton.h"
#include "app/controls/FontNameCombo.h"
#include "app/controls/FontSizeCombo.h"
#include "app/controls/FontStyleButtons.h"
#include "app/controls/GridStepButton.h"
#include "app/controls/PenWidthButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

struct CommandButton
{
    // A null name marks a gap; CreateCommandRow draws a separator for it, and CommandNames skips
    // it.
    const char *name;
    // Handed to FlatToolButton together with the glyph.
    const char *hintKey;
    CommandGlyph glyph;
    // True makes the button checkable, as for the printer-margin, grid and clip-ring switches.
    bool toggle = false;
};

// The first row; a null name stands for a gap between groups.
const CommandButton commandRow[] = {
    { "cmdNeu", "IDS_TOOLNEW", CommandGlyph::New },
    { "cmdOeffnen", "IDS_TOOLOPEN", CommandGlyph::Open },
    { "cmdSpeichern", "IDS_TOOLSAVE", CommandGlyph::Save },
    { "cmdDrucken", "IDS_TOOLPRINT", CommandGlyph::Print },
    { nullptr, nullptr, CommandGlyph::New },
    { "cmdAusschneiden", "IDS_TOOLCUT", CommandGlyph::Cut },
    { "cmdKopieren", "IDS_TOOLCOPY", CommandGlyph::Copy },
    { "cmdEinfuegen", "IDS_TOOLPASTE", CommandGlyph::Paste },
    { "cmdZurueck", "IDS_TOOLUNDO", CommandGlyph::Undo },
    { nullptr, nullptr, CommandGlyph::New },
    { "cmdZoomIn", "IDS_TOOLZOOMIN", CommandGlyph::ZoomIn },
    { "cmdZoomOut", "IDS_TOOLZOOMOUT", CommandGlyph::ZoomOut },
    { nullptr, nullptr, CommandGlyph::New },
    { "cmdDruckerrand", "IDS_TOOLPRINTERBORDERS", CommandGlyph::PrinterMargins, true },
    { "cmdGitter", "IDS_TOOLGRID", CommandGlyph::Grid, true },
};

// Built into the command row after the grid-step button and a separator. Its own gap sets
// "cmdClipRing" apart, and that button starts hidden.
const CommandButton orderRow[] = {
    { "cmdEinsNachHinten", "IDS_TOOLONEBACK", CommandGlyph::OneBack },
    { "cmdGanzNachHinten", "IDS_TOOLTOBACK", CommandGlyph::ToBack },
    { "cmdGanzNachVorn", "IDS_TOOLTOFRONT", CommandGlyph::ToFront },
    { "cmdEinsNachVorn", "IDS_TOOLONEFORWARD", CommandGlyph::OneForward },
    { nullptr, nullptr, CommandGlyph::New },
    { "cmdClipRing", "IDS_TOOLCLIPRING", CommandGlyph::ClipRing, true },
};

// The sunken vertical line that CreateCommandRow draws for a gap entry and that CreateFormatRow
// places between control groups.
QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Both rows share these margins of two pixels sideways and one vertically, with one pixel between
// controls.
QHBoxLayout *rowLayout(QWidget *row)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(1);
    return layout;
}

} // namespace

// The outer layout has no margins or spacing, so the rows' own layouts alone set the gaps, and the
// command row sits above the format row.
MasterToolBar::MasterToolBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("panToolbar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CreateCommandRow());
    layout->addWidget(CreateFormatRow());
}

// A static member, so it works without a tool bar. It yields the twelve names of commandRow
// followed by the five of orderRow, seventeen in all.
QStringList MasterToolBar::CommandNames()
{
    QStringList names;
    // A generic lambda is used because the two tables are arrays of different lengths.
    const auto collect = [&names](const auto &buttons) {
        for (const CommandButton &button : buttons) {
            if (button.name)
                names << QLatin1String(button.name);
        }
    };
    collect(commandRow);
    collect(orderRow);
    return names;
}

QWidget *MasterToolBar::CreateCommandRow()
{
    auto *row = new QWidget(this);
    QHBoxLayout *layout = rowLayout(row);
    const auto addButtons = [&](const auto &buttons) {
        for (const CommandButton &spec : buttons) {
            if (!spec.name) {
                layout->addWidget(separator(row));
                continue;
            }
            // The table name is passed to the button, and the hint key is read as Latin-1.
            auto *button = new FlatToolButton(
                commandGlyph(spec.glyph), QLatin1String(spec.hintKey), QLatin1String(spec.name), row);
            button->setCheckable(spec.toggle);
            // Keyed by the button's object name. Command, Controls and the clip-ring lookup below
            // search by the table names, so a button is found only when the two agree.
            m_commands.insert(button->objectName(), button);
            layout->addWidget(button);
        }
    };
    addButtons(commandRow);
    // Placed straight after the grid toggle and ahead of the order buttons, with a separator
    // between them.
    m_gridStep = new GridStepButton(row);
    m_gridStep->setObjectName(QStringLiteral("RastenBtn"));
    layout->addWidget(m_gridStep);
    layout->addWidget(separator(row));
    addButtons(orderRow);
    // The clip-ring button starts hidden.
    m_commands.value(QStringLiteral("cmdClipRing"))->setVisible(false);
    // The stretch keeps the buttons packed at the left when the row is wider than they need.
    layout->addStretch();
    return row;
}

QWidget *MasterToolBar::CreateFormatRow()
{
    auto *row = new QWidget(this);
    QHBoxLayout *layout = rowLayout(row);
    m_penWidth = new PenWidthButton(row);
    m_penWidth->setObjectName(QStringLiteral("NZPenWidthButton1"));
    m_penColor = new ColorPopupButton(ColorPopupButton::Kind::Pen, row);
    m_penColor->setObjectName(QStringLiteral("colpopPen"));
    m_fillColor = new ColorPopupButton(ColorPopupButton::Kind::Fill, row);
    m_fillColor->setObjectName(QStringLiteral("colpopBrush"));
    // A new tool bar starts with no fill colour, the Arial font at size 10, and whatever defaults
    // the other controls set themselves.
    m_fillColor->SetColor(ColorRef::NoColor);
    m_fontColor = new ColorPopupButton(ColorPopupButton::Kind::Font, row);
    m_fontColor->setObjectName(QStringLiteral("colpopFont"));
    m_fontName = new FontNameCombo(row);
    m_fontName->setObjectName(QStringLiteral("cbFontName"));
    m_fontName->SetFontName(QStringLiteral("Arial"));
    m_fontSize = new FontSizeCombo(row);
    m_fontSize->setObjectName(QStringLiteral("cbFontSize"));
    m_fontSize->SetFontSize(10);
    // The style buttons and both alignment groups get no object name here.
    m_fontStyle = new FontStyleButtons(row);
    m_horizontal = new AlignmentGroup(Qt::Horizontal, row);
    m_vertical = new AlignmentGroup(Qt::Vertical, row);

    // Each pointer is cast to QWidget * so the braced list deduces a single element type for the
    // range-for loop.
    for (QWidget *control : { static_cast<QWidget *>(m_penWidth), static_cast<QWidget *>(m_penColor),
             static_cast<QWidget *>(m_fillColor), static_cast<QWidget *>(m_fontColor) })
        layout->addWidget(control);
    layout->addWidget(separator(row));
    layout->addWidget(m_fontName);
    layout->addWidget(m_fontSize);
    layout->addWidget(separator(row));
    layout->addWidget(m_fontStyle);
    layout->addWidget(separator(row));
    layout->addWidget(m_horizontal);
    layout->addWidget(separator(row));
    layout->addWidget(m_vertical);
    layout->addStretch();
    return row;
}

// Returns twenty-seven entries: the seventeen command buttons in CommandNames order, then the
// grid-step button and the nine format controls.
QList<QWidget *> MasterToolBar::Controls() const
{
    QList<QWidget *> controls;
    for (const QString &name : CommandNames())
        controls << m_commands.value(name);
    controls << m_gridStep << m_penWidth << m_penColor << m_fillColor << m_fontColor << m_fontName
             << m_fontSize << m_fontStyle << m_horizontal << m_vertical;
    return controls;
}
