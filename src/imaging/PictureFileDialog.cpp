/*
 * Creates a picture figure from a file the user picks. It asks for the file name, loads the
 * picture into a new TBild32 under a busy cursor, and shows a warning and returns null if loading
 * fails. Otherwise it places the figure in the requested device box; when that box has no width or
 * height, it falls back to the picture's own size. It then fits the box to the picture's aspect.
 */
#include "imaging/PictureFileDialog.h"

#include "core/localisation/Localizer.h"
#include "figures/FigureTools.h"
#include "imaging/Bild32.h"
#include "imaging/BusyCursor.h"
#include "imaging/DlgSelGrafik.h"
#include "imaging/NZMetaFile.h"

#include <QMessageBox>

std::unique_ptr<TFigure> CreatePictureFromDialog(const FigureCreation &request)
{
    const QString fileName = SelectPicture(request.dialogParent);
    if (fileName.isEmpty())
        return nullptr;
    auto figure = std::make_unique<TBild32>(request.host);
    bool loaded = false;
    {
        // The block ends the BusyCursor's life right after the load, before any warning box can
        // appear.
        BusyCursor busy;
        loaded = figure->LoadFromFile(fileName);
    }
    if (!loaded) {
        QMessageBox::warning(request.dialogParent, QString(), GetText(QStringLiteral("IDS_CANNOTREADPICT")));
        return nullptr;
    }
    const QRect &box = request.box;
    figure->SetFromDeviceRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    if (figure->Width() <= 0 || figure->Height() <= 0) {
        // A click without a drag: the picture's natural size at the click.
        const QSize pixels = figure->PictureSize();
        // A metafile gives its size in millimetres. Other pictures, or a metafile without a size,
        // take pixels at 96 per inch: 192 pixels wide gives 192 × 25.4 / 96 = 50.8.
        QSizeF size = figure->Mode == TBild32::ModeMetafile ? figure->MetaFile().SizeMM() : QSizeF();
        if (size.isEmpty())
            size = QSizeF(pixels.width(), pixels.height()) * 25.4 / 96;
        figure->SetWidth(size.width());
        figure->SetHeight(size.height());
        figure->GeometryChanged();
    }
    figure->FitAspect();
    return figure;
}
