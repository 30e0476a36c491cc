#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class TFigure;
class TFigureGroup;
class UndoDesign;

// One step on a design's undo stack: what is needed to put the design back
// as it was before one command. Caption is the command's translated name.
class TNZUndoItem
{
public:
    explicit TNZUndoItem(QString caption)
        : Caption(std::move(caption))
    { }
    virtual ~TNZUndoItem() = default;
    TNZUndoItem(const TNZUndoItem &) = delete;
    TNZUndoItem &operator=(const TNZUndoItem &) = delete;

    // Reverts the step on |design|. The item is dropped afterwards.
    virtual void Undo(UndoDesign &design) = 0;

    QString Caption;
    // The design's record before the step (UndoDesign::DesignRecord). Once
    // the design has been rebuilt from a record (by redo), the figures the
    // item points to are gone and undo restores this record instead.
    QByteArray DesignBefore;
    bool PointersValid = true;
};

// A step that redo brought back: undo restores the record before it.
class TNZUndoRecordItem : public TNZUndoItem
{
public:
    using TNZUndoItem::TNZUndoItem;
    void Undo(UndoDesign &design) override;
};

// A figure and a snapshot of it (WriteToStream), not owning the figure.
struct TNZUndoFigureData
{
    TFigure *Figure = nullptr;
    QByteArray Snapshot;
    int Index = 0;
};

// Figures changed in place: each selected figure with its snapshot.
class TNZUndoPropertyItem : public TNZUndoItem
{
public:
    using TNZUndoItem::TNZUndoItem;
    void Add(TFigure &figure);
    void Undo(UndoDesign &design) override;

    std::vector<TNZUndoFigureData> Records;
};

// Figures added: undo removes every figure from index Count on.
class TNZUndoCreateItem : public TNZUndoItem
{
public:
    TNZUndoCreateItem(QString caption, int count)
        : TNZUndoItem(std::move(caption))
        , Count(count)
    { }
    void Undo(UndoDesign &design) override;

    int Count = 0;
};

// The z-order changed: the previous order of the same figures (not owned).
class TNZUndoSchichtenItem : public TNZUndoItem
{
public:
    TNZUndoSchichtenItem(QString caption, std::vector<TFigure *> order)
        : TNZUndoItem(std::move(caption))
        , Order(std::move(order))
    { }
    void Undo(UndoDesign &design) override;

    std::vector<TFigure *> Order;
};

// Figures removed from the design, owned by the item until undone, each with
// its index at the moment of its removal.
class TNZUndoDeleteItem : public TNZUndoItem
{
public:
    using TNZUndoItem::TNZUndoItem;
    ~TNZUndoDeleteItem() override;
    // Records a figure just removed from index |index|, in removal order.
    void Add(std::unique_ptr<TFigure> figure, int index);
    int Count() const { return int(m_records.size()); }
    void Undo(UndoDesign &design) override;

private:
    std::vector<std::pair<std::unique_ptr<TFigure>, int>> m_records;
};

// A selection became a group: the group (in the design) and each child with
// its former index, ascending.
class TNZUndoSelectionToGroupItem : public TNZUndoItem
{
public:
    TNZUndoSelectionToGroupItem(QString caption, TFigureGroup &group)
        : TNZUndoItem(std::move(caption))
        , Group(&group)
    { }
    void Add(TFigure &child, int formerIndex);
    void Undo(UndoDesign &design) override;

    TFigureGroup *Group = nullptr;
    std::vector<std::pair<TFigure *, int>> Records;
};

// A group was dissolved: the item owns the emptied group and remembers its
// index and its former children (now the design's) with their entry texts.
class TNZUndoGroupToSelectionItem : public TNZUndoItem
{
public:
    TNZUndoGroupToSelectionItem(QString caption, std::unique_ptr<TFigureGroup> group, int index);
    ~TNZUndoGroupToSelectionItem() override;
    void AddChild(TFigure &child, const QString &entryText);
    TFigureGroup *Group() const { return m_group.get(); }
    void Undo(UndoDesign &design) override;

    int Index = 0;

private:
    std::unique_ptr<TFigureGroup> m_group;
    std::vector<std::pair<TFigure *, QString>> m_children;
};
