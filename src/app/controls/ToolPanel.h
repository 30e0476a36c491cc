#pragma once

#include <QHash>
#include <QWidget>

class FlatToolButton;
class QButtonGroup;

// The tool panel at the left of the main window: one checkable button per
// drawing tool, exactly one down, stacked from the top with separators
// between the groups; hidden buttons take no room. A tool whose figure kind
// the program cannot create yet stays disabled until SetToolAvailable.
class ToolPanel : public QWidget
{
    Q_OBJECT

public:
    // The design window's tool numbers.
    enum Tool {
        Select = 0,
        Line = 1,
        Rectangle = 2,
        Ellipse = 3,
        Picture = 7,
        DirectoryListing = 9,
        ZoomRectangle = 10,
        RichText = 12,
        CircularText = 13,
        AutoShape = 14,
        WordArt = 15,
        Barcode = 16,
        Symbol = 17,
        TitleTable = 18,
    };

    explicit ToolPanel(QWidget *parent = nullptr);

    int CurrentTool() const;
    // Presses the tool's button without announcing it; unknown tools are
    // ignored.
    void SetTool(int tool);
    void SetToolAvailable(int tool, bool available);
    bool IsToolAvailable(int tool) const;
    void SetToolVisible(int tool, bool visible);

    // The button of |tool|, or null.
    FlatToolButton *button(int tool) const { return m_buttons.value(tool); }
    // The tools in the order of the panel.
    static QList<int> tools();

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
