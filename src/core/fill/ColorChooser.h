#pragma once

#include "core/fill/FillTypes.h"

#include <QList>
#include <QWidget>

class CustomColors;
class QLabel;
class QPushButton;
class QSpinBox;

// A grid of colour cells; a click picks the colour of a filled cell.
class ColorGrid : public QWidget
{
    Q_OBJECT

public:
    ColorGrid(int columns, int rows, QWidget *parent = nullptr);

    void SetColors(const QList<TColor> &colours);
    const QList<TColor> &Colours() const { return m_colors; }
    void SetCurrent(TColor colour);
    QSize sizeHint() const override;

signals:
    void colorPicked(TColor colour);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QRect CellRect(int index) const;

    int m_columns;
    int m_rows;
    QList<TColor> m_colors;
    TColor m_current = 0;
};

// The colour page of the fill editor: the standard colours, the user's own
// colours (kept in "custcolo.dat" by CustomColors) and an editor for red,
// green, blue and hue, saturation, lightness.
class ColorChooser : public QWidget
{
    Q_OBJECT

public:
    // |custom| is not owned; added colours are saved through it.
    explicit ColorChooser(CustomColors &custom, QWidget *parent = nullptr);

    TColor Color() const { return m_color; }
    void SetColor(TColor colour);

signals:
    void colorChanged(TColor colour);

private:
    void ShowColor();
    void TakeRgb();
    void TakeHsl();
    void AddCustom();

    CustomColors &m_custom;
    TColor m_color = 0;
    ColorGrid *m_basic;
    ColorGrid *m_customGrid;
    QWidget *m_swatch;
    QSpinBox *m_red;
    QSpinBox *m_green;
    QSpinBox *m_blue;
    QSpinBox *m_hue;
    QSpinBox *m_saturation;
    QSpinBox *m_lightness;
    bool m_updating = false;
};
