/*
 * Prints one portrait page of the stock's sheet outlines, drawn through a scale canvas in printer
 * device units and shifted by the offsets under test.
 */
#include "print/CalibrationPrint.h"

#include "core/canvas/ScaleCanvas.h"
#include "document/Etikett.h"
#include "platform/Canvas.h"
#include "platform/printing/PrintJob.h"
#include "platform/printing/PrinterDevice.h"

bool PrintCalibrationSheet(
    PrinterDevice &device, const TEtikett &stock, double offsetX, double offsetY, const QString &title)
{
    device.setOrientation(QPageLayout::Portrait);
    PrintJob job(device, title);
    if (!job.isActive())
        return false;
    {
        TCanvas canvas(&job.painter());
        TScaleCanvas scale(&canvas);
        scale.Reset(TCustomScaler::PrinterDevice);
        scale.SetSheetOffsetX(float(offsetX));
        scale.SetSheetOffsetY(float(offsetY));
        stock.DrawSheet(scale);
    }
    return job.finish();
}
