#pragma once

#include <QList>
#include <QWidget>

class FlatToolButton;

// One of the two alignment groups of the tool bar: at most one button down,
// a second click lets it up again. Horizontal: left, centre, right, justified
// (cmdHLeft ... cmdHFull); vertical: top, middle, bottom (cmdVTop ...
// cmdVBottom). The alignment is the value of the button down: horizontal
// left 0, centre 1, right 2, justified 3; vertical top 0, middle 1, bottom 2;
// with all buttons up it is 0.
class AlignmentGroup : public QWidget
{
    Q_OBJECT

public:
    explicit AlignmentGroup(Qt::Orientation axis, QWidget *parent = nullptr);

    Qt::Orientation Axis() const { return m_axis; }
    int Alignment() const;
    // True when one of the buttons is down.
    bool HasAlignment() const;
    // Presses the button of |alignment| without announcing it; any other
    // value lets all buttons up.
    void SetAlignment(int alignment);

    const QList<FlatToolButton *> &Buttons() const { return m_buttons; }

signals:
    void alignmentChanged(int alignment);

private:
    void Press(int index, bool down);

    Qt::Orientation m_axis;
    QList<FlatToolButton *> m_buttons;
};
