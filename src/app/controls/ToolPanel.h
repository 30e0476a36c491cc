#pragma once

#include "figures/FigureTools.h"

#include <QHash>
#include <QWidget>

class FlatToolButton;
class QButtonGroup;

// The tool panel at the left of the main window: one checkable button per
// drawing tool, exactly one down, stacked from the top with separators
// between the groups; hidden buttons take no room. A tool whose figure kind
// the program cannot create yet stays disabled until SetToolAvailable.
// Tools are numbered by ToolId (figures/FigureTools.h).
class ToolPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ToolPanel(QWidget *parent = nullptr);

    int CurrentTool() const;
    // Presses the tool's button without announcing it; unknown tools are
    // ignored.
    void SetTool(int tool);
    void SetToolAvailable(int tool, bool available);
    bool IsToolAvailable(int tool) const;
    void SetToolVisible(int tool, bool visible);

    // The button of |tool|, or null.
    FlatToolButton *Button(int tool) const { return m_buttons.value(tool); }
    // The tools in the order of the panel.
    static QList<int> Tools();

signals:
    void toolChosen(int tool);
    // Shift + mouse button on the free area: the main window asks for its
    // designed size.
    void designedSizeRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QButtonGroup *m_group;
    QHash<int, FlatToolButton *> m_buttons;
};
