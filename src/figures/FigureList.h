#pragma once

#include <QString>

#include <memory>
#include <vector>

class TFigure;

// An ordered list of figures that owns them, each with an entry text (the
// figure's index as decimal text when it was inserted). Used for a design's
// z-order and a group's children.
class TFigureList
{
public:
    TFigureList();
    ~TFigureList();
    TFigureList(TFigureList &&) noexcept;
    TFigureList &operator=(TFigureList &&) noexcept;

    int Count() const { return int(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    TFigure *Figure(int index) const { return m_entries.at(size_t(index)).figure.get(); }
    const QString &Text(int index) const { return m_entries.at(size_t(index)).text; }
    // -1 when the figure is not in the list.
    int IndexOf(const TFigure *figure) const;
    bool Contains(const TFigure *figure) const { return IndexOf(figure) >= 0; }

    void Add(std::unique_ptr<TFigure> figure, const QString &text);
    void Add(std::unique_ptr<TFigure> figure);
    // Index is clamped into [0, Count].
    void Insert(int index, std::unique_ptr<TFigure> figure, const QString &text);
    std::unique_ptr<TFigure> Take(int index);
    std::unique_ptr<TFigure> Take(const TFigure *figure);
    void Clear();

    // The figures in order (not owned).
    std::vector<TFigure *> Figures() const;
    // Puts the figures into the order of |order|; figures of the list that
    // |order| lacks keep their relative order after the others, figures of
    // |order| not in the list are ignored.
    void Reorder(const std::vector<TFigure *> &order);

private:
    struct Entry
    {
        QString text;
        std::unique_ptr<TFigure> figure;
    };
    std::vector<Entry> m_entries;
};
