#pragma once

#include <QRect>
#include <QString>

#include <optional>
#include <vector>

// Which labels of the first sheet are still there, as the label printer reads
// it: character k - 1 is '1' while position k (1-based, row by row from the
// top left) can be printed on, '0' once it is missing.
class MissingLabelMask
{
public:
    // Sheets hold at most this many labels.
    static constexpr int Length = 1024;

    // Every position present.
    MissingLabelMask();

    const QString &Text() const { return m_text; }
    // False outside 1..Length.
    bool IsPresent(int position) const;
    // Turns a present position missing and back; ignores positions outside
    // 1..Length.
    void Flip(int position);
    // "No missing labels" / "All missing": every position of any sheet size.
    void SetAll(bool present);

private:
    QString m_text;
};

// The stock as the wizard's sheet preview needs it, in millimetres.
struct SheetLayout
{
    double labelWidth = 210;
    double labelHeight = 297;
    double marginLeft = 0;
    double marginTop = 0;
    double gapX = 0;
    double gapY = 0;
    int columns = 1;
    int rows = 1;
};

// Where the labels of a sheet lie in the wizard's preview, which shows an A4
// sheet at 2/3 pixel per millimetre. Cells are QRects in pixels whose
// right() and bottom() are the exclusive edges minus one, as QRect keeps them.
class SheetPreviewGeometry
{
public:
    static constexpr int Width = 141;
    static constexpr int Height = 198;

    // Columns and rows are limited to what a mask can hold.
    explicit SheetPreviewGeometry(const SheetLayout &layout);

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int Count() const { return m_columns * m_rows; }
    // The cell of 1-based |position|, left edge one pixel in when the label
    // starts at the sheet's left edge.
    QRect Cell(int position) const;
    // The position whose cell holds |point| strictly inside its left and
    // right (top and bottom) edges; nothing in gaps and margins.
    std::optional<int> PositionAt(QPoint point) const;

private:
    SheetLayout m_layout;
    int m_columns;
    int m_rows;
};
