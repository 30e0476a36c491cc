#include "document/TextAlignDialog.h"

#include "document/DialogRadioGroup.h"

#include <QHBoxLayout>

#include <algorithm>

namespace {

template<size_t N> int CheckedIndex(const std::array<QRadioButton *, N> &buttons)
{
    const auto found
        = std::find_if(buttons.begin(), buttons.end(), [](QRadioButton *b) { return b->isChecked(); });
    return found == buttons.end() ? 0 : int(found - buttons.begin());
}

} // namespace

TextAlignDialog::TextAlignDialog(const TTextAlignment &alignment, QWidget *parent)
    : TLocalizerForm(parent, QStringLiteral("TextAlignDialog"))
{
    // Built-in texts are German; the language files replace them.
    setObjectName(QStringLiteral("TextAlignDialog"));
    setWindowTitle(QStringLiteral("Textausrichtung"));
    static const RadioChoice horizontalChoices[] = {
        { "rbLeft", "Links" },
        { "rbCentre", "Zentriert" },
        { "rbRight", "Rechts" },
        { "rbJustify", "Blocksatz" },
    };
    static const RadioChoice verticalChoices[] = {
        { "rbTop", "Oben" },
        { "rbMiddle", "Mitte" },
        { "rbBottom", "Unten" },
    };
    auto *groups = new QHBoxLayout;
    groups->addWidget(
        MakeRadioGroup(this, "gbHorizontal", QStringLiteral("Horizontal"), horizontalChoices, horizontal));
    groups->addWidget(
        MakeRadioGroup(this, "gbVertical", QStringLiteral("Vertikal"), verticalChoices, vertical));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(createOkCancelRow());
    SetAlignment(alignment);
}

TTextAlignment TextAlignDialog::Alignment() const
{
    return TTextAlignment { CheckedIndex(horizontal), CheckedIndex(vertical) };
}

void TextAlignDialog::SetAlignment(const TTextAlignment &alignment)
{
    horizontal[size_t(std::clamp(alignment.Horizontal, 0, int(horizontal.size()) - 1))]->setChecked(true);
    vertical[size_t(std::clamp(alignment.Vertical, 0, int(vertical.size()) - 1))]->setChecked(true);
}
