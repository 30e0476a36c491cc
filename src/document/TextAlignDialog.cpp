#include "document/TextAlignDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct Choice
{
    const char *name;
    const char *text;
};

template<size_t N>
QGroupBox *MakeGroup(QWidget *parent, const char *name, const QString &title, const Choice (&choices)[N],
    std::array<QRadioButton *, N> &buttons)
{
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(group);
    for (size_t i = 0; i < N; ++i) {
        buttons[i] = new QRadioButton(QString::fromUtf8(choices[i].text), group);
        buttons[i]->setObjectName(QString::fromLatin1(choices[i].name));
        layout->addWidget(buttons[i]);
    }
    return group;
}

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
    static const Choice horizontalChoices[] = {
        { "rbLeft", "Links" },
        { "rbCentre", "Zentriert" },
        { "rbRight", "Rechts" },
        { "rbJustify", "Blocksatz" },
    };
    static const Choice verticalChoices[] = {
        { "rbTop", "Oben" },
        { "rbMiddle", "Mitte" },
        { "rbBottom", "Unten" },
    };
    auto *groups = new QHBoxLayout;
    groups->addWidget(
        MakeGroup(this, "gbHorizontal", QStringLiteral("Horizontal"), horizontalChoices, horizontal));
    groups->addWidget(MakeGroup(this, "gbVertical", QStringLiteral("Vertikal"), verticalChoices, vertical));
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
