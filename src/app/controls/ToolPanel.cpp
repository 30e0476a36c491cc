/*
 * Builds the tool panel from the panelButtons table, in table order, which Tools() also returns.
 * Each row with a tool number becomes a fixed-size checkable FlatToolButton, and each row with -1
 * becomes a sunken separator. The buttons join an exclusive QButtonGroup under their tool number,
 * so a click reaches toolChosen with that number. m_buttons maps the number back to its button for
 * the setters, which ignore unknown tools.
 */
#include "app/controls/ToolPanel.h"

#include "app/controls/FlatToolButton.h"
#include "app/controls/ToolGlyphs.h"

#include <QButtonGroup>
#include <QFrame>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

struct ToolButtonSpec
{
    int tool; // -1: a separator
    ToolGlyph glyph;
    const char *hintKey;
    const char *name;
};

// The order here is the order on the panel. Separator rows leave the glyph, hint and name unused.
const ToolButtonSpec panelButtons[] = {
    { ToolSelect, ToolGlyph::Select, "IDS_TOOLSELECT", "cmdAuswahl" },
    { ToolZoom, ToolGlyph::ZoomRectangle, "IDS_TOOLZOOM", "cmdZoom" },
    { -1, ToolGlyph::Select, nullptr, nullptr },
    { ToolLine, ToolGlyph::Line, "IDS_TOOLLINE", "cmdLinie" },
    { ToolRectangle, ToolGlyph::Rectangle, "IDS_TOOLRECTANGLE", "cmdRechteck" },
    { ToolEllipse, ToolGlyph::Ellipse, "IDS_TOOLELLIPSE", "cmdEllipse" },
    { ToolAutoShape, ToolGlyph::AutoShape, "IDS_TOOLAUTOSHAPE", "cmdAutoForm" },
    { -1, ToolGlyph::Select, nullptr, nullptr },
    { ToolRichText, ToolGlyph::RichText, "IDS_TOOLRICHTEXT", "cmdRTFText" },
    { ToolWordArt, ToolGlyph::WordArt, "IDS_TOOLWORDART", "cmdWordart" },
    { ToolCircularText, ToolGlyph::CircularText, "IDS_TOOLCIRCULARTEXT", "cmdRundText" },
    { ToolSymbol, ToolGlyph::Symbol, "IDS_TOOLSYMBOL", "cmdSymbol" },
    { -1, ToolGlyph::Select, nullptr, nullptr },
    { ToolPicture, ToolGlyph::Picture, "IDS_TOOLPICTURE", "cmdGrafik" },
    { ToolBarcode, ToolGlyph::Barcode, "IDS_TOOLBARCODE", "cmdBarcode" },
    { ToolDirectory, ToolGlyph::DirectoryListing, "IDS_TOOLDIRLISTING", "cmdDirOutline" },
    { ToolTitleTable, ToolGlyph::TitleTable, "IDS_TOOLTITLETABLE", "cmdTrackTabelle" },
};

constexpr int ButtonSize = 26;

// Selecting and zooming need no figure kind.
bool availableFromStart(int tool)
{
    return tool == ToolSelect || tool == ToolZoom;
}

} // namespace

ToolPanel::ToolPanel(QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("panWerkzeug"));
    // Fixed horizontally, the panel is only as wide as its buttons and margins need.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 2, 4);
    layout->setSpacing(0);
    for (const ToolButtonSpec &spec : panelButtons) {
        if (spec.tool < 0) {
            auto *separator = new QFrame(this);
            separator->setFrameShape(QFrame::HLine);
            separator->setFrameShadow(QFrame::Sunken);
            separator->setFixedHeight(8);
            layout->addWidget(separator);
            continue;
        }
        auto *button = new FlatToolButton(
            toolGlyph(spec.glyph), QLatin1String(spec.hintKey), QLatin1String(spec.name), this);
        button->setCheckable(true);
        button->setFixedSize(ButtonSize, ButtonSize);
        // Only select and zoom start enabled; SetToolAvailable enables the rest.
        button->setEnabled(availableFromStart(spec.tool));
        m_group->addButton(button, spec.tool);
        m_buttons.insert(spec.tool, button);
        layout->addWidget(button);
    }
    // The stretch keeps the buttons at the top. A hidden button gives its room to the stretch.
    layout->addStretch(1);
    m_group->setExclusive(true);
    // ToolSelect is in the table, so its button exists.
    Button(ToolSelect)->setChecked(true);
    // idClicked comes only from clicks, not from setChecked, so neither SetTool nor the initial
    // check sends toolChosen.
    connect(m_group, &QButtonGroup::idClicked, this, &ToolPanel::toolChosen);
}

QList<int> ToolPanel::Tools()
{
    QList<int> result;
    for (const ToolButtonSpec &spec : panelButtons) {
        if (spec.tool >= 0)
            result.append(spec.tool);
    }
    return result;
}

int ToolPanel::CurrentTool() const
{
    // checkedId is -1 while no button is down.
    return m_group->checkedId();
}

void ToolPanel::SetTool(int tool)
{
    if (FlatToolButton *b = Button(tool))
        b->setChecked(true);
}

void ToolPanel::SetToolAvailable(int tool, bool available)
{
    if (FlatToolButton *b = Button(tool))
        b->setEnabled(available);
}

bool ToolPanel::IsToolAvailable(int tool) const
{
    const FlatToolButton *b = Button(tool);
    // isEnabledTo(this) ignores whether the panel or a window above it is disabled. The const_cast
    // is needed because isEnabledTo takes a non-const QWidget pointer.
    return b && b->isEnabledTo(const_cast<ToolPanel *>(this));
}

void ToolPanel::SetToolVisible(int tool, bool visible)
{
    if (FlatToolButton *b = Button(tool))
        b->setVisible(visible);
}

void ToolPanel::mousePressEvent(QMouseEvent *event)
{
    // Presses on a button go to the button, so only presses on the panel's free area arrive here.
    if (event->modifiers() & Qt::ShiftModifier)
        emit designedSizeRequested();
    QWidget::mousePressEvent(event);
}
