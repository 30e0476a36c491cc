/*
 * Lays out three checkable flat buttons with no gaps and reads their checked states as the bit set
 * of bold, italic and underline. A click emits the new set together with the 1-based position of
 * the clicked toggle. The icons are images taken from the localizer and are loaded again on a
 * language change, while each FlatToolButton updates its own hint.
 */
#include "app/controls/FontStyleButtons.h"

#include "app/controls/FlatToolButton.h"
#include "core/localisation/Localizer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPixmap>

FontStyleButtons::FontStyleButtons(QWidget *parent)
    : QWidget(parent)
{
    static const char *const keys[] = { "IDS_TOOLBOLD", "IDS_TOOLITALIC", "IDS_TOOLUNDERLINE" };
    static const char *const names[] = { "cmdFett", "cmdKursiv", "cmdUnderline" };
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
        auto *button = new FlatToolButton(QIcon(), QLatin1String(keys[i]), QLatin1String(names[i]), this);
        button->setCheckable(true);
        layout->addWidget(button);
        m_buttons[i] = button;
        // Positions 0 to 2 become 1 to 3, matching Change, so underline reports 3 although its
        // style bit is 4.
        const int changed = i + 1;
        connect(button, &QToolButton::clicked, this,
            [this, changed] { emit fontStyleChanged(FontStyle(), changed); });
    }
    UpdateGlyphs();
}

int FontStyleButtons::FontStyle() const
{
    // For example, bold and underline checked give 1 | 4 = 5.
    return (m_buttons[0]->isChecked() ? Bold : 0) | (m_buttons[1]->isChecked() ? Italic : 0)
        | (m_buttons[2]->isChecked() ? Underline : 0);
}

void FontStyleButtons::SetFontStyle(int style)
{
    // setChecked does not emit clicked, so no fontStyleChanged follows.
    m_buttons[0]->setChecked(style & Bold);
    m_buttons[1]->setChecked(style & Italic);
    m_buttons[2]->setChecked(style & Underline);
}

// The letters on the toggles are those of the interface language.
void FontStyleButtons::UpdateGlyphs()
{
    // The images belong to the localizer and are copied into pixmaps here.
    const TLocalizer &localizer = Localizer();
    const QImage *glyphs[]
        = { &localizer.BoldGlyph(), &localizer.ItalicGlyph(), &localizer.UnderlineGlyph() };
    for (int i = 0; i < 3; ++i)
        m_buttons[i]->setIcon(QIcon(QPixmap::fromImage(*glyphs[i])));
}

void FontStyleButtons::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        UpdateGlyphs();
    QWidget::changeEvent(event);
}
