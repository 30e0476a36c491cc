#pragma once

#include "app/controls/ColorPalette.h"
#include "app/controls/ColorRef.h"

#include <QToolButton>

class QMenu;

// A tool-bar button holding a colour, with a drop-down palette. Its face
// shows a glyph over a bar of the current colour; a click on the face
// applies the current colour again, the arrow opens the palette. The three
// kinds differ in their entries:
//   Pen   no colour, palette, custom colours, more colours
//   Fill  as Pen, plus the gradient entry
//   Font  palette, custom colours, more colours
// "More colours" asks for any colour; a colour so chosen joins the custom
// colours, which every colour pop-up and the colour dialog share.
class ColorPopupButton : public QToolButton
{
    Q_OBJECT

public:
    enum class Kind { Pen, Fill, Font };

    explicit ColorPopupButton(Kind kind, QWidget *parent = nullptr);

    Kind GetKind() const { return m_kind; }
    ColorRef::Value Color() const { return m_color; }
    // Shows the colour without announcing it; NoColor is kept as the Font
    // kind's black, as text always has a colour.
    void SetColor(ColorRef::Value color);

    ColorPalette *PalettePopup() const { return m_palette; }
    QMenu *PopupMenu() const { return m_menu; }

signals:
    // The user chose a colour (NoColor for the "no colour" entry).
    void colorSelected(ColorRef::Value color);
    // The user asked for the gradient entry (Fill only).
    void gradientRequested();

protected:
    // Asks the user for any colour, starting from |initial|; an invalid
    // colour when cancelled.
    virtual QColor AskForColor(const QColor &initial);
    void changeEvent(QEvent *event) override;

private:
    void Choose(ColorRef::Value color);
    void ChooseMore();
    void RefreshCustomColors();
    void RememberCustomColor(ColorRef::Value color);
    void UpdateFace();

    Kind m_kind;
    ColorRef::Value m_color;
    QMenu *m_menu;
    ColorPalette *m_palette;
};
