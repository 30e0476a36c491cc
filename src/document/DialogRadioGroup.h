#pragma once

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

// One radio button of a dialog: its object name (the key of its translated
// caption) and its built-in German caption.
struct RadioChoice
{
    const char *name;
    const char *text;
};

// A titled group box holding one radio button per choice, top to bottom;
// the buttons are handed out through |buttons| in the same order.
template<size_t N>
QGroupBox *MakeRadioGroup(QWidget *parent, const char *name, const QString &title,
    const RadioChoice (&choices)[N], std::array<QRadioButton *, N> &buttons)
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
