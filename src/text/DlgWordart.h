#pragma once

#include "core/localisation/LocalizerForm.h"
#include "figures/ShapeHandles.h"
#include "text/PixelWordart.h"

#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// The effect catalogue as a grid of live pictures: the word art's own text
// bent by every effect, 8 cells to a row. The chosen cell sits on a light
// blue-grey ground with a focus frame; arrows, Home and End move the choice.
class TWordartEffectGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kColumns = 8;
    static constexpr int kCellWidth = 76;
    static constexpr int kCellHeight = 52;

    explicit TWordartEffectGrid(TPixelWordart &wordart, QWidget *parent = nullptr);

    // The cell of |name|; a name not in the grid chooses the first cell.
    void SetEffect(const QString &name);
    QString Effect() const;
    int Current() const { return m_current; }
    void SetCurrent(int cell);
    // The grid cell under |p| (widget pixels), -1 outside.
    int CellAt(QPoint p) const;
    QRect CellRect(int cell) const;

    QSize sizeHint() const override;

signals:
    void EffectChosen(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TPixelWordart &m_wordart;
    std::vector<std::unique_ptr<TWordartTransform>> m_effects;
    int m_current = 0;
};

// The dialog's word art, centred at three quarters of the box: its envelope
// in light grey, the letters yellow with a black outline.
class TWordartPreview : public QWidget
{
    Q_OBJECT

public:
    explicit TWordartPreview(TPixelWordart &wordart, QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(300, 150); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TPixelWordart &m_wordart;
};

// "Texteffekt anpassen": the text lines, font, bold and italic, alignment,
// line spacing, vertical layout and the effect grid, with a preview. Works
// on its own word art; OK is enabled only while the text holds more than
// line breaks.
class TDlgWordart : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgWordart";

    explicit TDlgWordart(QWidget *parent = nullptr);

    // Takes text, font, layout, effect and handles of |wordart|.
    void SetWordart(const TPixelWordart &wordart);
    const TPixelWordart &Wordart() const { return m_wordart; }
    // Copies lines, spacing, vertical flag, font, alignment and effect into
    // |target|; its handles stay when the effect stayed.
    void ApplyTo(TPixelWordart &target) const;

    QPlainTextEdit *edText = nullptr;
    QComboBox *cbFont = nullptr;
    QPushButton *BtnBold = nullptr;
    QPushButton *BtnItalic = nullptr;
    QPushButton *BtnLeft = nullptr;
    QPushButton *BtnCenter = nullptr;
    QPushButton *BtnRight = nullptr;
    QSpinBox *edSpacing = nullptr;
    QCheckBox *cbVertical = nullptr;
    TWordartEffectGrid *pbEffects = nullptr;
    TWordartPreview *pbPreview = nullptr;
    QPushButton *BtnOK = nullptr;

private:
    void TextEdited();
    void FontEdited();
    void AlignmentChosen(quint8 alignment);
    void EffectChosen(const QString &name);
    void ShowControls();
    void Changed();

    TPixelWordart m_wordart;
    QString m_originalEffect;
    TShapeHandleBlock m_originalHandles;
    bool m_updating = false;
};
