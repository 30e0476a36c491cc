#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

// The picture of the stock definition dialog: a sheet with 2 x 2 labels and
// red measure marks for the six distances of a layout, each with the field
// that sets it placed beside it (the horizontal distances above the sheet,
// the vertical ones to its left), each with its caption above it. The
// picture is schematic, not to scale; its proportions follow the size of the
// fields and captions so no two overlap.
class StockSchematic : public QWidget
{
    Q_OBJECT

public:
    enum Measure { MarginLeft, LabelWidth, GapX, MarginTop, LabelHeight, GapY, MeasureCount };

    explicit StockSchematic(QWidget *parent = nullptr);

    // Places |field| beside the measure it sets and |caption| (if any) above
    // the field; the schematic becomes their parent.
    void SetField(Measure measure, QWidget *field, QWidget *caption = nullptr);
    QWidget *Field(Measure measure) const { return m_fields[measure]; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Where the measure's mark runs, between its two ends (widget pixels).
    QLine MarkOf(Measure measure) const;
    // The first label of the picture.
    QRect FirstLabel() const;

protected:
    // A caption whose text changed asks for a new layout.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Layout;
    Layout Compute() const;
    // The room of one field with its caption, and the height of a caption.
    QSize FieldSize() const;
    int CaptionHeight() const;
    int EntryWidth() const;
    void PlaceFields();

    std::array<QPointer<QWidget>, MeasureCount> m_fields;
    std::array<QPointer<QWidget>, MeasureCount> m_captions;
};
