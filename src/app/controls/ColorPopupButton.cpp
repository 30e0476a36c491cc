/*
 * Wires a tool button to a menu that holds one ColorPalette through a QWidgetAction. Opening the
 * menu reloads the custom colours from QColorDialog's application-wide list and frames the current
 * colour, and each palette signal closes the menu before it acts. A chosen colour goes through
 * Choose, which stores it with SetColor and then emits colorSelected. The "more colours" path
 * first asks AskForColor and records the answer among QColorDialog's custom colours, so later
 * pop-ups show it.
 */
#include "app/controls/ColorPopupButton.h"

#include "app/controls/ToolGlyphs.h"

#include <QColorDialog>
#include <QEvent>
#include <QMenu>
#include <QWidgetAction>

#include <algorithm>

namespace {

ColorPalette::Entries entriesOf(ColorPopupButton::Kind kind)
{
    switch (kind) {
    case ColorPopupButton::Kind::Pen:
        return ColorPalette::NoColorEntry;
    case ColorPopupButton::Kind::Fill:
        // Only fills get the gradient entry; the Font kind gets neither extra entry.
        return ColorPalette::NoColorEntry | ColorPalette::GradientEntry;
    case ColorPopupButton::Kind::Font:
        break;
    }
    return {};
}

ToolGlyph glyphOf(ColorPopupButton::Kind kind)
{
    switch (kind) {
    case ColorPopupButton::Kind::Pen:
        return ToolGlyph::PenColor;
    case ColorPopupButton::Kind::Fill:
        return ToolGlyph::FillColor;
    case ColorPopupButton::Kind::Font:
        break;
    }
    return ToolGlyph::FontColor;
}

// QColorDialog starts its custom colours out white; white is in the palette
// anyway, so those slots count as empty.
constexpr QRgb EmptyCustomSlot = 0xFFFFFFFF;

} // namespace

ColorPopupButton::ColorPopupButton(Kind kind, QWidget *parent)
    : QToolButton(parent)
    , m_kind(kind)
    , m_color(kind == Kind::Fill ? ColorRef::NoColor : ColorRef::fromRgb(0, 0, 0))
    , m_menu(new QMenu(this))
    , m_palette(new ColorPalette(entriesOf(kind), m_menu))
{
    setAutoRaise(true);
    // MenuButtonPopup splits the button: the face emits clicked and the arrow opens the menu.
    setPopupMode(QToolButton::MenuButtonPopup);
    setIconSize(QSize(16, 16));
    auto *action = new QWidgetAction(m_menu);
    action->setDefaultWidget(m_palette);
    m_menu->addAction(action);
    setMenu(m_menu);

    // Refreshed on every opening, since the dialog or another button may have changed the shared
    // custom colours in the meantime.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        RefreshCustomColors();
        m_palette->SetCurrentColor(m_color);
    });
    connect(m_palette, &ColorPalette::colorChosen, this, [this](ColorRef::Value color) {
        m_menu->close();
        Choose(color);
    });
    connect(m_palette, &ColorPalette::moreColorsChosen, this, [this] {
        m_menu->close();
        ChooseMore();
    });
    connect(m_palette, &ColorPalette::gradientChosen, this, [this] {
        m_menu->close();
        emit gradientRequested();
    });
    // A click on the face re-applies the current colour unchanged.
    connect(this, &QToolButton::clicked, this, [this] { emit colorSelected(m_color); });
    UpdateFace();
}

void ColorPopupButton::SetColor(ColorRef::Value color)
{
    if (color == ColorRef::NoColor && m_kind == Kind::Font)
        color = ColorRef::fromRgb(0, 0, 0);
    m_color = color;
    UpdateFace();
}

void ColorPopupButton::Choose(ColorRef::Value color)
{
    SetColor(color);
    emit colorSelected(m_color);
}

void ColorPopupButton::ChooseMore()
{
    // NoColor has no colour to start from, so the dialog opens on black.
    const QColor initial = m_color == ColorRef::NoColor ? QColor(Qt::black) : ColorRef::toQColor(m_color);
    const QColor chosen = AskForColor(initial);
    // A cancelled dialog leaves both the colour and the custom colours as they were.
    if (!chosen.isValid())
        return;
    const ColorRef::Value value = ColorRef::fromQColor(chosen);
    RememberCustomColor(value);
    Choose(value);
}

QColor ColorPopupButton::AskForColor(const QColor &initial)
{
    return QColorDialog::getColor(initial, window());
}

void ColorPopupButton::RefreshCustomColors()
{
    QList<ColorRef::Value> colors;
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        const QColor custom = QColorDialog::customColor(i);
        // Opaque white slots are skipped as empty.
        if (custom.rgba() != EmptyCustomSlot)
            colors.append(ColorRef::fromQColor(custom));
    }
    m_palette->SetCustomColors(colors);
}

// A colour that is neither in the palette nor among the custom colours takes
// the first empty custom slot, or else pushes the oldest one out.
void ColorPopupButton::RememberCustomColor(ColorRef::Value color)
{
    const auto &standard = ColorPalette::StandardColors;
    // Palette colours are already on show and never take a custom slot.
    if (std::find(standard.begin(), standard.end(), color) != standard.end())
        return;
    const int count = QColorDialog::customCount();
    for (int i = 0; i < count; ++i) {
        if (ColorRef::fromQColor(QColorDialog::customColor(i)) == color
            && QColorDialog::customColor(i).rgba() != EmptyCustomSlot)
            return;
    }
    for (int i = 0; i < count; ++i) {
        if (QColorDialog::customColor(i).rgba() == EmptyCustomSlot) {
            QColorDialog::setCustomColor(i, ColorRef::toQColor(color));
            return;
        }
    }
    // With every slot full, slot 0 is dropped and the rest move down one; with 16 slots, 1 to 15
    // become 0 to 14 and the new colour lands in 15.
    for (int i = 0; i + 1 < count; ++i)
        QColorDialog::setCustomColor(i, QColorDialog::customColor(i + 1));
    QColorDialog::setCustomColor(count - 1, ColorRef::toQColor(color));
}

void ColorPopupButton::UpdateFace()
{
    // The face is rebuilt at the widget's current device pixel ratio.
    setIcon(colorGlyph(glyphOf(m_kind), m_color, devicePixelRatioF()));
}

void ColorPopupButton::changeEvent(QEvent *event)
{
    // Palette and enabled changes rebuild the face icon from the kind's glyph and the current
    // colour.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        UpdateFace();
    QToolButton::changeEvent(event);
}
