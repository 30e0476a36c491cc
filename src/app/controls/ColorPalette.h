#pragma once

#include "app/controls/ColorRef.h"

#include <QList>
#include <QWidget>

#include <array>

// The content of a colour pop-up: an optional "no colour" entry, the 40
// colours of the Windows palette in eight columns, the user's custom colours,
// the "more colours" entry and, for fills, the gradient entry. The entries'
// captions are the language texts cCaptionNoColor, cCaptionMoreColor and
// cCaptionGradient, read whenever the language changes.
class ColorPalette : public QWidget
{
    Q_OBJECT

public:
    enum Entry { NoColorEntry = 0x1, GradientEntry = 0x2 };
    Q_DECLARE_FLAGS(Entries, Entry)

    static constexpr int Columns = 8;
    static constexpr int CustomColorLimit = 16;
    // Black to white, row by row, as Windows programs lay them out.
    static const std::array<ColorRef::Value, 40> StandardColors;

    explicit ColorPalette(Entries entries, QWidget *parent = nullptr);

    Entries GetEntries() const { return m_entries; }
    // The colour shown framed; NoColor frames the "no colour" entry.
    void SetCurrentColor(ColorRef::Value color);
    // At most CustomColorLimit colours, shown below the palette.
    void SetCustomColors(const QList<ColorRef::Value> &colors);
    const QList<ColorRef::Value> &CustomColors() const { return m_customColors; }

    // The area of a palette cell, of a custom cell, and of the text entries
    // (an empty rectangle when the entry is not offered).
    QRect PaletteCellRect(int index) const;
    QRect CustomCellRect(int index) const;
    QRect NoColorRect() const;
    QRect MoreColorsRect() const;
    QRect GradientRect() const;

    QSize sizeHint() const override;

signals:
    void colorChosen(ColorRef::Value color);
    void moreColorsChosen();
    void gradientChosen();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Kind { NoColor, Palette, Custom, More, Gradient };
    struct Item
    {
        Kind kind;
        QRect rect;
        ColorRef::Value color;
        QString text;
    };

    void Rebuild();
    int ItemAt(const QPoint &point) const;
    QRect RectOf(Kind kind, int index = 0) const;
    void Choose(const Item &item);
    void SetHot(int index);
    void MoveHot(int dx, int dy);
    void PaintItem(QPainter &painter, const Item &item, bool hot) const;

    Entries m_entries;
    ColorRef::Value m_current = ColorRef::NoColor;
    QList<ColorRef::Value> m_customColors;
    QList<Item> m_items;
    QSize m_size;
    int m_hot = -1;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ColorPalette::Entries)
