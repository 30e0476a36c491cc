#pragma once

#include <QWidget>

class TEtikett;
class TScaleCanvas;

// The sheet preview of the stock chooser: the whole sheet of the stock with
// its label cells and guides, as large as fits the box. The stock is not
// owned; the chooser keeps it alive while it is shown.
class StockPreview : public QWidget
{
    Q_OBJECT

public:
    static constexpr int BoxSize = 150; // pixels, square

    explicit StockPreview(QWidget *parent = nullptr);

    void SetStock(const TEtikett *stock);
    const TEtikett *Stock() const { return m_stock; }

    // Maps the sheet onto a box of |size| pixels: the sheet as shown spans
    // the box less one pixel along its longer side and is centred along the
    // shorter one.
    static void FitSheet(const TEtikett &stock, QSize size, TScaleCanvas &canvas);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const TEtikett *m_stock = nullptr;
};
