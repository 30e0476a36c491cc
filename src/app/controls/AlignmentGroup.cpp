/*
 * Builds a row of checkable flat tool buttons, four for the horizontal axis or three for the
 * vertical, and keeps at most one of them down. A click goes through Press, which sets every
 * button's checked state from the clicked index, and then announces the resulting Alignment.
 * SetAlignment sets the same states without a signal. A button's position in m_buttons is its
 * alignment value, so the order of the tables below fixes the numbers.
 */
#include "app/controls/AlignmentGroup.h"

#include "app/controls/FlatToolButton.h"
#include "app/controls/ToolGlyphs.h"

#include <QHBoxLayout>

namespace {

struct AlignmentButton
{
    ToolGlyph glyph;
    const char *hintKey;
    const char *name;
};

const AlignmentButton horizontalButtons[] = {
    { ToolGlyph::AlignLeft, "IDS_TOOLHLEFT", "cmdHLeft" },
    { ToolGlyph::AlignCenter, "IDS_TOOLHCENTER", "cmdHCenter" },
    { ToolGlyph::AlignRight, "IDS_TOOLHRIGHT", "cmdHRight" },
    { ToolGlyph::AlignJustify, "IDS_TOOLHFULL", "cmdHFull" },
};

const AlignmentButton verticalButtons[] = {
    { ToolGlyph::AlignTop, "IDS_TOOLVTOP", "cmdVTop" },
    { ToolGlyph::AlignMiddle, "IDS_TOOLVCENTER", "cmdVCenter" },
    { ToolGlyph::AlignBottom, "IDS_TOOLVBOTTOM", "cmdVBottom" },
};

} // namespace

AlignmentGroup::AlignmentGroup(Qt::Orientation axis, QWidget *parent)
    : QWidget(parent)
    , m_axis(axis)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto add = [&](const AlignmentButton &spec) {
        auto *button = new FlatToolButton(
            toolGlyph(spec.glyph), QLatin1String(spec.hintKey), QLatin1String(spec.name), this);
        button->setCheckable(true);
        layout->addWidget(button);
        // Read before the append, so it equals the button's position in m_buttons and therefore
        // its alignment value.
        const int index = int(m_buttons.size());
        m_buttons.append(button);
        connect(button, &QToolButton::clicked, this, [this, index](bool down) {
            Press(index, down);
            emit alignmentChanged(Alignment());
        });
    };
    if (axis == Qt::Horizontal) {
        for (const AlignmentButton &spec : horizontalButtons)
            add(spec);
    } else {
        for (const AlignmentButton &spec : verticalButtons)
            add(spec);
    }
}

int AlignmentGroup::Alignment() const
{
    // Stops above index 0, so the first button being down and no button being down both fall
    // through to 0.
    for (qsizetype i = m_buttons.size() - 1; i > 0; --i) {
        if (m_buttons.at(i)->isChecked())
            return int(i);
    }
    return 0;
}

bool AlignmentGroup::HasAlignment() const
{
    return std::any_of(
        m_buttons.begin(), m_buttons.end(), [](const FlatToolButton *b) { return b->isChecked(); });
}

void AlignmentGroup::SetAlignment(int alignment)
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setChecked(i == alignment);
}

void AlignmentGroup::Press(int index, bool down)
{
    // Qt has already toggled the clicked button. A second click on the pressed button arrives with
    // down false and lets every button up; otherwise only the clicked one stays down.
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setChecked(down && i == index);
}
