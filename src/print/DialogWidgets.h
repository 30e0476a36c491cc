#pragma once

#include <QLabel>
#include <QString>
#include <QStyle>
#include <QWidget>

// Creates a child widget with the object name its texts are translated by
// and its designed German text.
template<typename Widget>
Widget *NamedWidget(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *widget = new Widget(text, parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The same for widgets without a text.
template<typename Widget> Widget *NamedControl(QWidget *parent, const char *name)
{
    auto *widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Lines a note up with the text of the check box it explains.
inline void IndentLikeCheckBoxText(QLabel *note)
{
    const QStyle *style = note->style();
    note->setIndent(
        style->pixelMetric(QStyle::PM_IndicatorWidth) + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing));
}
