#pragma once

#include <QComboBox>

#include <array>

// The grid-width drop-down of the tool bar: the snap step in millimetres,
// shown as "%.1f mm". A stored step that is not one of the entries is shown
// as an entry of its own.
class GridStepButton : public QComboBox
{
    Q_OBJECT

public:
    static constexpr std::array<double, 6> Steps = { 0.1, 0.2, 0.5, 1.0, 2.0, 5.0 };
    // Steps outside this range (millimetres) are ignored: a grid finer than a
    // hundredth of a millimetre or coarser than a CD is no grid.
    static constexpr double MinimumStep = 0.01;
    static constexpr double MaximumStep = 120.0;

    explicit GridStepButton(QWidget *parent = nullptr);

    double GridStep() const;
    // Shows the step without announcing it.
    void SetGridStep(double millimetres);

signals:
    void gridStepSelected(double millimetres);

protected:
    void changeEvent(QEvent *event) override;

private:
    void Relabel();
};
