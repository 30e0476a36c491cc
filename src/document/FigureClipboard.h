#pragma once

class TEinzelEtikett;

// Copy and paste of figures through the system clipboard. The file layer
// implements it (it owns the figure records); the design's commands call it.
class FigureClipboard
{
public:
    virtual ~FigureClipboard() = default;

    // Puts the selected figures of |design| on the clipboard; false (after
    // telling the user) when nothing is selected.
    virtual bool CopySelection(TEinzelEtikett &design) = 0;
    // Adds the clipboard's figures or picture to |design|; false when there
    // was nothing usable (the user was told).
    virtual bool Paste(TEinzelEtikett &design) = 0;
    // The clipboard holds figures, a metafile picture or a bitmap.
    virtual bool CanPaste() const = 0;
};
