/*
 * Lets the user shift the print position with four arrow buttons around a small sheet preview,
 * shows the current offsets as text and arrows, and can print a calibration page with them. Each
 * arrow click changes the offsets in m_calibration; ShowCalibration then rewrites both labels and
 * repaints the preview, which reads the same object by reference. The test print goes through a
 * copy of the current printer and a print dialog runner that tests can replace. The offsets are
 * saved only when the dialog is accepted.
 */
#include "print/DlgDruckPosition2.h"

#include "core/canvas/ScaleCanvas.h"
#include "core/localisation/Localizer.h"
#include "platform/Canvas.h"
#include "print/CalibrationPrint.h"
#include "print/DialogWidgets.h"
#include "print/PrinterSupport.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The preview is a square this many pixels wide, and drawSheet and drawArrow measure from it.
constexpr int PreviewSize = 120;
constexpr TColor Red = makeColor(255, 0, 0);

// The sheet scaled to the preview's height, a 210 mm wide sheet centred, and
// from the centre a red arrow for each direction the print is moved.
class CalibrationPreview : public QWidget
{
public:
    CalibrationPreview(const TEtikett &stock, const TDruckPositionData &calibration, QWidget *parent)
        : QWidget(parent)
        , m_stock(stock)
        , m_calibration(calibration)
    {
        setObjectName(QStringLiteral("pbVorschau"));
        setFixedSize(PreviewSize, PreviewSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        TCanvas canvas(&painter);
        drawSheet(canvas);
        canvas.setPen(TPen(Red, 2));
        // Arrows show only the sign of each offset, not its size; a zero offset draws no arrow.
        if (m_calibration.OffsetX != 0)
            drawArrow(canvas, m_calibration.OffsetX > 0 ? 1 : -1, 0);
        if (m_calibration.OffsetY != 0)
            drawArrow(canvas, 0, m_calibration.OffsetY > 0 ? 1 : -1);
    }

private:
    void drawSheet(TCanvas &canvas) const
    {
        // A sheet without a positive height is not drawn, which also keeps the division below from
        // dividing by zero.
        if (!(m_stock.SheetHeight() > 0))
            return;
        TScaleCanvas scale(&canvas);
        // One scale for both axes fits the sheet's height into the preview. A 297 mm sheet gives
        // 119 / 297, about 0.40 pixels per mm, so 210 mm take about 84 pixels and the origin
        // becomes -round(17.9) = -18.
        const float perMm = float(PreviewSize - 1) / m_stock.SheetHeight();
        scale.SetPixelsPerMMX(perMm);
        scale.SetPixelsPerMMY(perMm);
        scale.SetOriginX(-qRound((PreviewSize - 210 * perMm) / 2));
        m_stock.DrawSheet(scale);
    }

    // From the centre 30 pixels towards (dx, dy); the head's two strokes go
    // 10 pixels back and 4 aside.
    static void drawArrow(TCanvas &canvas, int dx, int dy)
    {
        const QPoint centre(PreviewSize / 2, PreviewSize / 2);
        // For (1, 0) the tip is (90, 60), back is (-10, 0) and aside is (0, 4), so the two head
        // strokes end at (80, 64) and (80, 56).
        const QPoint tip = centre + QPoint(30 * dx, 30 * dy);
        const QPoint back(-10 * dx, -10 * dy);
        const QPoint aside(4 * dy, 4 * dx);
        canvas.MoveTo(centre.x(), centre.y());
        canvas.LineTo(tip.x(), tip.y());
        for (const QPoint &end : { tip + back + aside, tip + back - aside }) {
            canvas.MoveTo(tip.x(), tip.y());
            canvas.LineTo(end.x(), end.y());
        }
    }

    const TEtikett &m_stock;
    const TDruckPositionData &m_calibration;
};

bool runPlatformPrintDialog(QPrinter &printer, QWidget *owner)
{
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

QToolButton *arrowButton(QWidget *parent, const char *name, Qt::ArrowType arrow)
{
    auto *button = NamedControl<QToolButton>(parent, name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFixedSize(28, 28);
    return button;
}

} // namespace

TDlgDruckPosition2::TDlgDruckPosition2(
    const TEtikett &stock, TPrinterSupport &printerSupport, QWidget *parent, PrintDialogRunner runPrintDialog)
    : TLocalizerForm(parent)
    , m_stock(stock)
    , m_printerSupport(printerSupport)
    , m_runPrintDialog(runPrintDialog ? std::move(runPrintDialog) : runPlatformPrintDialog)
{
    m_stock.SetLandscape(0);
    setWindowTitle(QStringLiteral("Druckposition"));
    auto *BtnTestdruck = NamedWidget<QPushButton>(this, "BtnTestdruck", QStringLiteral("&Testdruck..."));
    connect(BtnTestdruck, &QPushButton::clicked, this, &TDlgDruckPosition2::TestPrint);

    auto *top = new QHBoxLayout;
    top->addLayout(CreateOffsetTexts(), 1);
    top->addLayout(CreateArrowPad());
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(createOkCancelRow(BtnTestdruck));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // This runs last because it needs the offset labels and the preview that the two layouts above
    // create.
    ShowCalibration();
}

QLayout *TDlgDruckPosition2::CreateOffsetTexts()
{
    auto *gbX = NamedWidget<QGroupBox>(this, "gbHorizontal", QStringLiteral("Versatz horizontal"));
    auto *gbY = NamedWidget<QGroupBox>(this, "gbVertikal", QStringLiteral("Versatz vertikal"));
    gbX->setMinimumWidth(180);
    lblOffsetX = NamedControl<QLabel>(gbX, "lblOffsetX");
    lblOffsetY = NamedControl<QLabel>(gbY, "lblOffsetY");
    Localizer().ExcludeFromDump(sectionName(), lblOffsetX->objectName());
    Localizer().ExcludeFromDump(sectionName(), lblOffsetY->objectName());
    (new QVBoxLayout(gbX))->addWidget(lblOffsetX);
    (new QVBoxLayout(gbY))->addWidget(lblOffsetY);
    auto *lblHinweis = NamedWidget<QLabel>(this, "lblHinweis",
        QStringLiteral("Mit den Pfeilen verschieben Sie den Ausdruck in Schritten von 0,5 mm."));
    lblHinweis->setWordWrap(true);

    auto *texts = new QVBoxLayout;
    texts->addWidget(gbX);
    texts->addWidget(gbY);
    texts->addWidget(lblHinweis);
    texts->addStretch(1);
    return texts;
}

// The preview with an arrow button on each side.
QLayout *TDlgDruckPosition2::CreateArrowPad()
{
    m_preview = new CalibrationPreview(m_stock, m_calibration, this);
    struct Arrow
    {
        const char *name;
        Qt::ArrowType type;
        int row, column, stepsX, stepsY;
    };
    // Row and column place each button in a 3x3 grid around the preview at (1, 1). The steps
    // follow the offsets' signs, with negative meaning left and up.
    const Arrow arrows[] = {
        { "BtnOben", Qt::UpArrow, 0, 1, 0, -1 },
        { "BtnLinks", Qt::LeftArrow, 1, 0, -1, 0 },
        { "BtnRechts", Qt::RightArrow, 1, 2, 1, 0 },
        { "BtnUnten", Qt::DownArrow, 2, 1, 0, 1 },
    };
    auto *pad = new QGridLayout;
    pad->addWidget(m_preview, 1, 1);
    for (const Arrow &arrow : arrows) {
        QToolButton *button = arrowButton(this, arrow.name, arrow.type);
        Localizer().ExcludeFromDump(sectionName(), button->objectName());
        pad->addWidget(button, arrow.row, arrow.column, Qt::AlignCenter);
        // The arrow is captured by value because the array ends with this function; auto-repeat
        // makes a held button call Move again and again.
        connect(button, &QToolButton::clicked, this, [this, arrow] { Move(arrow.stepsX, arrow.stepsY); });
    }
    return pad;
}

void TDlgDruckPosition2::Move(int stepsX, int stepsY)
{
    // Each click adds Step per unit, so two clicks on BtnRechts raise OffsetX by 2 * Step.
    m_calibration.OffsetX += stepsX * Step;
    m_calibration.OffsetY += stepsY * Step;
    ShowCalibration();
}

void TDlgDruckPosition2::ShowCalibration()
{
    lblOffsetX->setText(m_calibration.DescribeX());
    lblOffsetY->setText(m_calibration.DescribeY());
    m_preview->update();
}

void TDlgDruckPosition2::AfterTranslate()
{
    // The offset labels are filled by code and excluded from the translation dump, so they are
    // rewritten after a language change.
    ShowCalibration();
}

// The test page goes through a copy of the current printer, so that what the
// user picks in the print dialog for it leaves the program's printer alone.
bool TDlgDruckPosition2::TestPrint()
{
    const PrinterDevice &current = m_printerSupport.Device();
    PrinterDevice device(current.printerName());
    // restore() selects the same printer again and copies the layout, copies, colour, duplex and
    // output file onto the copy.
    device.restore(current.state());
    if (!m_runPrintDialog(device.printer(), this))
        return false;
    // The print dialog may have changed the margins, so they go back to the unprintable ones
    // before the page is laid out.
    device.useUnprintableMargins();
    return PrintCalibrationSheet(
        device, m_stock, m_calibration.OffsetX, m_calibration.OffsetY, QApplication::applicationName());
}

void TDlgDruckPosition2::done(int result)
{
    // Only OK saves the offsets; Cancel leaves the saved calibration as it was.
    if (result == QDialog::Accepted)
        m_calibration.Save();
    TLocalizerForm::done(result);
}
