/*
 * Builds the align dialog from three radio groups and a check box, and translates between checked
 * buttons and AlignFlag bits. Each button array lines up with its flag table, and entry 0 of the
 * axis tables is 0, meaning no change. The constructor hides or disables the choices the offer
 * does not allow, connects the axis buttons to UpdateEnabled, and then applies the initial flags
 * through SetFlags. Flags reads back only offered buttons. It adds a reference bit only when some
 * alignment is chosen, and the whole-label bit only while its box is enabled.
 */
#include "document/AlignDialog.h"

#include "document/DialogRadioGroup.h"

#include <QCheckBox>
#include <QHBoxLayout>

#include <algorithm>

const std::array<int, 8> AlignDialog::HorizontalFlags { 0, AlignFlag::Left, AlignFlag::HCentre,
    AlignFlag::Right, AlignFlag::DistributeLeft, AlignFlag::DistributeHCentre, AlignFlag::DistributeRight,
    AlignFlag::DistributeHGaps };
const std::array<int, 8> AlignDialog::VerticalFlags { 0, AlignFlag::Top, AlignFlag::VCentre,
    AlignFlag::Bottom, AlignFlag::DistributeTop, AlignFlag::DistributeVCentre, AlignFlag::DistributeBottom,
    AlignFlag::DistributeVGaps };
const std::array<int, 3> AlignDialog::RelativeFlags { AlignFlag::ToSelection, AlignFlag::ToLabel,
    AlignFlag::ToLastSelected };

namespace {

// The first three choices after "no change" align, the rest distribute.
constexpr size_t kFirstDistribution = 4;

// Offered at all (the group a button sits in may be disabled for a while).
bool Offered(const QRadioButton *button)
{
    // Qt sets WA_ForceDisabled only when setEnabled(false) is called on the button itself. So
    // buttons disabled by the constructor are not offered, while reference buttons whose group box
    // UpdateEnabled disabled still are.
    return !button->testAttribute(Qt::WA_ForceDisabled);
}

template<size_t N>
int CheckedFlag(const std::array<QRadioButton *, N> &buttons, const std::array<int, N> &flags)
{
    // The first checked and offered button wins. With none, for example a checked distribution
    // button that was never offered, the result is 0.
    for (size_t i = 0; i < N; ++i) {
        if (buttons[i]->isChecked() && Offered(buttons[i]))
            return flags[i];
    }
    return 0;
}

// Checks the first allowed choice whose flag |flags| holds, else the first.
template<size_t N>
void CheckFlag(const std::array<QRadioButton *, N> &buttons, const std::array<int, N> &choices, int flags)
{
    // Scanning in order means the first matching flag wins, as in AlignFlags: Left | Right checks
    // rbLeft.
    for (size_t i = 0; i < N; ++i) {
        if (choices[i] != 0 && (flags & choices[i]) && Offered(buttons[i])) {
            buttons[i]->setChecked(true);
            return;
        }
    }
    // With no match, the axes fall back to "no change", since it is always offered.
    const auto allowed
        = std::find_if(buttons.begin(), buttons.end(), [](QRadioButton *b) { return Offered(b); });
    if (allowed != buttons.end())
        (*allowed)->setChecked(true);
}

} // namespace

AlignDialog::AlignDialog(const AlignOffer &offer, int flags, QWidget *parent)
    : TLocalizerForm(parent, QStringLiteral("AlignDialog"))
    , m_offer(offer)
{
    // Built-in texts are German; the language files replace them.
    setObjectName(QStringLiteral("AlignDialog"));
    setWindowTitle(QStringLiteral("Elemente ausrichten"));
    static const RadioChoice horizontalChoices[] = {
        { "rbHNone", "Keine Änderung" },
        { "rbLeft", "Linke Kanten" },
        { "rbHCentre", "Mitten" },
        { "rbRight", "Rechte Kanten" },
        { "rbDistLeft", "Linke Kanten verteilen" },
        { "rbDistHCentre", "Mitten verteilen" },
        { "rbDistRight", "Rechte Kanten verteilen" },
        { "rbDistHGaps", "Gleiche Abstände" },
    };
    static const RadioChoice verticalChoices[] = {
        { "rbVNone", "Keine Änderung" },
        { "rbTop", "Obere Kanten" },
        { "rbVCentre", "Mitten" },
        { "rbBottom", "Untere Kanten" },
        { "rbDistTop", "Obere Kanten verteilen" },
        { "rbDistVCentre", "Mitten verteilen" },
        { "rbDistBottom", "Untere Kanten verteilen" },
        { "rbDistVGaps", "Gleiche Abstände" },
    };
    static const RadioChoice relativeChoices[] = {
        { "rbToSelection", "Auswahl" },
        { "rbToLabel", "Etikett" },
        { "rbToLast", "Zuletzt ausgewähltes Element" },
    };
    auto *axes = new QHBoxLayout;
    axes->addWidget(
        MakeRadioGroup(this, "gbHorizontal", QStringLiteral("Horizontal"), horizontalChoices, horizontal));
    axes->addWidget(
        MakeRadioGroup(this, "gbVertical", QStringLiteral("Vertikal"), verticalChoices, vertical));
    chkWholeLabel = new QCheckBox(QStringLiteral("Über das ganze Etikett verteilen"), this);
    chkWholeLabel->setObjectName(QStringLiteral("chkWholeLabel"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(axes);
    layout->addWidget(
        MakeRadioGroup(this, "gbRelative", QStringLiteral("Ausrichten an"), relativeChoices, relative));
    layout->addWidget(chkWholeLabel);
    layout->addLayout(createOkCancelRow());

    // Entries from index 4 on are distributions. Disabling them, not only hiding them, keeps
    // CheckedFlag and CheckFlag from using them, so a distribution flag passed in falls back to
    // "no change".
    for (size_t i = kFirstDistribution; i < horizontal.size(); ++i) {
        horizontal[i]->setVisible(offer.distribution);
        vertical[i]->setVisible(offer.distribution);
        horizontal[i]->setEnabled(offer.distribution);
        vertical[i]->setEnabled(offer.distribution);
    }
    chkWholeLabel->setVisible(offer.distribution);
    // With labelOnly only the label reference (index 1) stays, and SetFlags then checks it.
    relative[0]->setEnabled(!offer.labelOnly);
    relative[2]->setEnabled(!offer.labelOnly);
    for (QRadioButton *button : horizontal)
        connect(button, &QRadioButton::toggled, this, &AlignDialog::UpdateEnabled);
    for (QRadioButton *button : vertical)
        connect(button, &QRadioButton::toggled, this, &AlignDialog::UpdateEnabled);
    // Called after the connections, so the toggles made by CheckFlag already run UpdateEnabled.
    SetFlags(flags);
}

int AlignDialog::Flags() const
{
    int flags = CheckedFlag(horizontal, HorizontalFlags) | CheckedFlag(vertical, VerticalFlags);
    // Distribution alone yields no reference bit.
    if (flags & (AlignFlag::HorizontalAlign | AlignFlag::VerticalAlign))
        flags |= CheckedFlag(relative, RelativeFlags);
    if (chkWholeLabel->isEnabled() && chkWholeLabel->isChecked())
        flags |= AlignFlag::OverWholeLabel;
    return flags;
}

void AlignDialog::SetFlags(int flags)
{
    CheckFlag(horizontal, HorizontalFlags, flags);
    CheckFlag(vertical, VerticalFlags, flags);
    // labelOnly forces the label reference whatever |flags| holds.
    CheckFlag(relative, RelativeFlags, m_offer.labelOnly ? AlignFlag::ToLabel : flags);
    chkWholeLabel->setChecked(flags & AlignFlag::OverWholeLabel);
    UpdateEnabled();
}

// The reference matters for alignment, the whole-label option for
// distribution.
void AlignDialog::UpdateEnabled()
{
    const int chosen = CheckedFlag(horizontal, HorizontalFlags) | CheckedFlag(vertical, VerticalFlags);
    const bool aligning = chosen & (AlignFlag::HorizontalAlign | AlignFlag::VerticalAlign);
    const bool distributing = chosen & (AlignFlag::HorizontalDistribution | AlignFlag::VerticalDistribution);
    for (QRadioButton *button : relative)
        button->parentWidget()->setEnabled(aligning);
    // The box is usable only when distribution is offered and one axis has a distribution chosen;
    // otherwise Flags ignores it even if it is ticked.
    chkWholeLabel->setEnabled(m_offer.distribution && distributing);
}
