#pragma once

#include <QWidget>

#include <array>

class FlatToolButton;

// The bold, italic and underline toggles of the tool bar, side by side. The
// style is a set of bold 1, italic 2 and underline 4; a change is announced
// with the toggle that caused it (bold 1, italic 2, underline 3).
class FontStyleButtons : public QWidget
{
    Q_OBJECT

public:
    enum Style { Bold = 1, Italic = 2, Underline = 4 };
    enum Change { BoldChanged = 1, ItalicChanged = 2, UnderlineChanged = 3 };

    explicit FontStyleButtons(QWidget *parent = nullptr);

    int FontStyle() const;
    // Sets the toggles without announcing it; bits other than 1, 2, 4 are
    // ignored.
    void SetFontStyle(int style);

    FlatToolButton *Button(Change which) const { return m_buttons[which - 1]; }

signals:
    void fontStyleChanged(int style, int changed);

protected:
    void changeEvent(QEvent *event) override;

private:
    void UpdateGlyphs();

    std::array<FlatToolButton *, 3> m_buttons;
};
