#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

// The picture of the stock definition dialog: a sheet with 2 x 2 labels and
// red measure marks for the six distances of a layout, each with the field
// that sets it placed beside it (the horizontal distances above the sheet,
// the vertical ones to its left). The picture is schematic, not to scale;
// its proportions follow the fields' size so no two fields overlap.
class StockSchematic : public QWidget
{
    Q_OBJECT

public:
    enum Measure { MarginLeft, LabelWidth, GapX, MarginTop, LabelHeight, GapY, MeasureCount };

    explicit StockSchematic(QWidget *parent = nullptr);

    // Places |field| beside the measure it sets; the schematic becomes its
    // parent.
    void SetField(Measure measure, QWidget *field);
    QWidget *Field(Measure measure) const { return m_fields[measure]; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Where the measure's mark runs, between its two ends (widget pixels).
    QLine MarkOf(Measure measure) const;
    // The first label of the picture.
    QRect FirstLabel() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Layout;
    Layout Compute() const;
    QSize FieldSize() const;
    void PlaceFields();

    std::array<QPointer<QWidget>, MeasureCount> m_fields;
};
