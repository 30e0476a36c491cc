/*
 * Registers the optional figure kinds and the picture-paste, FreeDB cache and audio-CD hooks once
 * per process. Also supplies the factory that turns a pasted picture into a picture figure of its
 * natural size.
 */
#include "io/FigureKinds.h"

#include "barcode/BarcodeFigureKinds.h"
#include "disc/AudioCDDialogs.h"
#include "disc/DiscFigureKinds.h"
#include "imaging/Bild32.h"
#include "imaging/ImagingFigureKinds.h"
#include "io/FreeDBCacheFile.h"
#include "io/PastedPicture.h"
#include "shapes/ShapeFigureKinds.h"
#include "text/TextFigureKinds.h"

#include <mutex>

void RegisterAllFigureKinds()
{
    static std::once_flag once;
    // call_once runs the registrations a single time, even when several threads or entry points
    // call this first.
    std::call_once(once, [] {
        RegisterTextFigureKinds();
        RegisterShapeFigureKinds();
        RegisterBarcodeFigureKinds();
        RegisterImagingFigureKinds();
        RegisterPicturePaste();
        RegisterDiscFigureKinds();
        RegisterFreeDBCacheFile();
        RegisterAudioCDReading();
    });
}

void RegisterPicturePaste()
{
    RegisterPictureFigureFactory([](FigureHost *host, const PastedPicture &picture) -> std::unique_ptr<TFigure> {
        // A metafile passes its raw data and no image; any other kind passes its decoded image and
        // no data.
        const bool metafile = picture.kind == PastedPicture::Kind::Metafile;
        return PictureFigureOfNaturalSize(host, picture.mimeType, metafile ? picture.data : QByteArray(),
            metafile ? QImage() : picture.image, picture.pixelsPerMM);
    });
}
