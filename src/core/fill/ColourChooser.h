#pragma once

#include "core/fill/FillTypes.h"

#include <QList>
#include <QWidget>

class CustomColours;
class QLabel;
class QPushButton;
class QSpinBox;

// A grid of colour cells; a click picks the colour of a filled cell.
class ColourGrid : public QWidget
{
    Q_OBJECT

public:
    ColourGrid(int columns, int rows, QWidget *parent = nullptr);

    void setColours(const QList<TColor> &colours);
    const QList<TColor> &colours() const { return m_colours; }
    void setCurrent(TColor colour);
    QSize sizeHint() const override;

signals:
    void colourPicked(TColor colour);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QRect cellRect(int index) const;

    int m_columns;
    int m_rows;
    QList<TColor> m_colours;
    TColor m_current = 0;
};

// The colour page of the fill editor: the standard colours, the user's own
// colours (kept in "custcolo.dat" by CustomColours) and an editor for red,
// green, blue and hue, saturation, lightness.
class ColourChooser : public QWidget
{
    Q_OBJECT

public:
    // |custom| is not owned; added colours are saved through it.
    explicit ColourChooser(CustomColours &custom, QWidget *parent = nullptr);

    TColor colour() const { return m_colour; }
    void setColour(TColor colour);

signals:
    void colourChanged(TColor colour);

private:
    void showColour();
    void takeRgb();
    void takeHsl();
    void addCustom();

    CustomColours &m_custom;
    TColor m_colour = 0;
    ColourGrid *m_basic;
    ColourGrid *m_customGrid;
    QWidget *m_swatch;
    QSpinBox *m_red;
    QSpinBox *m_green;
    QSpinBox *m_blue;
    QSpinBox *m_hue;
    QSpinBox *m_saturation;
    QSpinBox *m_lightness;
    bool m_updating = false;
};
