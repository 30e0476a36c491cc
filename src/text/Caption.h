#pragma once

#include <QList>
#include <QRect>
#include <QString>

class TCanvas;

// One wrapped caption line; EndsParagraph is set on the line that ends a
// paragraph or the text, clear on lines that ended by wrapping.
struct TCaptionLine
{
    QString Text;
    bool EndsParagraph = false;
};

using TCaptionLines = QList<TCaptionLine>;

// Captions: a simpler wrap-and-draw than box text, used under the pictures of
// the picture browser. Device pixels on a canvas that carries the font.
// Vertical: 0 top, 1 centre, 2 bottom; horizontal: 0 left, 1 centre, 2 right,
// 3 justified.

// Breaks |text| (paragraphs separated by CR LF) into lines not wider than
// |width| at spaces; a word wider than the line is cut between characters,
// keeping at least one character per line. An empty text gives one empty
// line.
TCaptionLines WrapCaption(const TCanvas &canvas, int width, const QString &text);

// Draws the lines clipped to |box| and answers the height they take inside
// the box.
int DrawCaptionLines(TCanvas &canvas, const TCaptionLines &lines, QRect box, int vertical, int horizontal);

// Wraps to the box width and draws; 0 for a box without area.
int DrawCaption(TCanvas &canvas, const QString &text, QRect box, int vertical, int horizontal);
