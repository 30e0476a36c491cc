#pragma once

#include <QHash>
#include <QWidget>

class AlignmentGroup;
class ColorPopupButton;
class FlatToolButton;
class FontNameCombo;
class FontSizeCombo;
class FontStyleButtons;
class GridStepButton;
class PenWidthButton;

// The main window's tool bar ("panToolbar"), two rows: the commands (files,
// clipboard, undo, zoom, display switches, grid width, order), then the text
// and colour formatting. It only holds the controls; the main window wires
// them to the design windows.
class MasterToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit MasterToolBar(QWidget *parent = nullptr);

    // The command button named like its control ("cmdNeu"), or null.
    FlatToolButton *Command(const QString &name) const { return m_commands.value(name); }
    // The names of the first row's command buttons, in order.
    static QStringList CommandNames();

    GridStepButton *GridStep() const { return m_gridStep; }
    PenWidthButton *PenWidth() const { return m_penWidth; }
    ColorPopupButton *PenColor() const { return m_penColor; }
    ColorPopupButton *FillColor() const { return m_fillColor; }
    ColorPopupButton *FontColor() const { return m_fontColor; }
    FontNameCombo *FontName() const { return m_fontName; }
    FontSizeCombo *FontSize() const { return m_fontSize; }
    FontStyleButtons *FontStyle() const { return m_fontStyle; }
    AlignmentGroup *HorizontalAlign() const { return m_horizontal; }
    AlignmentGroup *VerticalAlign() const { return m_vertical; }

    // Every control of both rows, for enabling them together.
    QList<QWidget *> Controls() const;

private:
    QWidget *CreateCommandRow();
    QWidget *CreateFormatRow();

    QHash<QString, FlatToolButton *> m_commands;
    GridStepButton *m_gridStep = nullptr;
    PenWidthButton *m_penWidth = nullptr;
    ColorPopupButton *m_penColor = nullptr;
    ColorPopupButton *m_fillColor = nullptr;
    ColorPopupButton *m_fontColor = nullptr;
    FontNameCombo *m_fontName = nullptr;
    FontSizeCombo *m_fontSize = nullptr;
    FontStyleButtons *m_fontStyle = nullptr;
    AlignmentGroup *m_horizontal = nullptr;
    AlignmentGroup *m_vertical = nullptr;
};
