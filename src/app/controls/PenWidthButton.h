#pragma once

#include <QToolButton>

#include <array>

class QMenu;

// The tool-bar button of the pen width: its face shows a line of the current
// width, its drop-down the nine widths of the pen dialog, each as a line and
// its value in millimetres.
class PenWidthButton : public QToolButton
{
    Q_OBJECT

public:
    // Millimetres.
    static constexpr std::array<double, 9> Widths = { 0.1, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 2.0, 5.0 };

    explicit PenWidthButton(QWidget *parent = nullptr);

    double PenWidth() const { return m_width; }
    // Shows the width without announcing it; any positive width is kept,
    // even one that is not in the list.
    void SetPenWidth(double millimetres);

    QMenu *WidthMenu() const { return m_menu; }

signals:
    void penWidthSelected(double millimetres);

protected:
    void changeEvent(QEvent *event) override;

private:
    void FillMenu();
    void UpdateFace();

    double m_width = 0.1;
    QMenu *m_menu;
};
