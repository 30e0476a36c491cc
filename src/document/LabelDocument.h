#pragma once

#include "document/Etikett.h"

#include <QString>

#include <memory>
#include <vector>

class DocumentView;
class TEinzelEtikett;

// One open document: a label stock and its designs, in tab order, each with
// its name (the tab caption). The design window shows it; files, export and
// printing work on it without a window. At most Columns x Rows designs.
class LabelDocument
{
public:
    explicit LabelDocument(TEtikett stock = TEtikett());
    ~LabelDocument();
    LabelDocument(const LabelDocument &) = delete;
    LabelDocument &operator=(const LabelDocument &) = delete;

    TEtikett &Stock() { return m_stock; }
    const TEtikett &Stock() const { return m_stock; }
    // The design area of one label in mm: LabelWidth x LabelHeight, the two
    // exchanged in landscape.
    float DesignWidth() const { return m_stock.DesignWidth(); }
    float DesignHeight() const { return m_stock.DesignHeight(); }

    int DesignCount() const { return int(m_designs.size()); }
    TEinzelEtikett &Design(int index) const { return *m_designs.at(size_t(index)).design; }
    QString DesignName(int index) const { return m_designs.at(size_t(index)).name; }
    void SetDesignName(int index, const QString &name);
    int IndexOfDesign(const TEinzelEtikett *design) const;

    int CurrentIndex() const { return m_current; }
    // Null only while the document has no design.
    TEinzelEtikett *CurrentDesign() const;
    void SetCurrentIndex(int index);

    // Columns x Rows of the stock; a one-label stock holds one design.
    int MaxDesigns() const;
    bool CanAddDesign() const { return DesignCount() < MaxDesigns(); }
    bool CanRemoveDesign() const { return DesignCount() > 1; }
    // "Design" (translated), a blank and the lowest number not yet used by a
    // design's name.
    QString NextDesignName() const;
    // Appends an empty design named |name| (NextDesignName when empty) and
    // makes it current. Null when the stock holds no more designs.
    TEinzelEtikett *AddDesign(const QString &name = QString());
    void RemoveDesign(int index);
    // Moves a design to another tab position.
    void MoveDesign(int from, int to);

    // True once any design changed since the document was marked clean.
    bool Modified() const { return m_modified; }
    void SetModified();
    // After saving: the document and every design are clean.
    void MarkClean();

    // The window showing the document; null without one.
    DocumentView *View() const { return m_view; }
    void SetView(DocumentView *view) { m_view = view; }

private:
    struct Entry
    {
        QString name;
        std::unique_ptr<TEinzelEtikett> design;
    };

    TEtikett m_stock;
    std::vector<Entry> m_designs;
    int m_current = -1;
    bool m_modified = false;
    DocumentView *m_view = nullptr;
};
