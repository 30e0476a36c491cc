#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class FigureHost;
class QMimeData;
class TFigure;

// A picture another program put on the clipboard, as the picture figure
// takes it over: a metafile (SVG, EMF or WMF bytes) or a bitmap.
struct PastedPicture
{
    enum class Kind { Metafile, Bitmap };

    Kind kind = Kind::Bitmap;
    QString mimeType;
    QByteArray data; // the metafile's bytes
    QImage image; // the bitmap
    // Screen pixels per millimetre of the design view, for the picture's
    // natural size in millimetres.
    double pixelsPerMM = 96 / 25.4;
};

// Makes a picture figure of its natural size (any centre) for |picture|, or
// null when the picture cannot be used. The picture figures register it.
using PictureFigureFactory
    = std::function<std::unique_ptr<TFigure>(FigureHost *host, const PastedPicture &picture)>;
void RegisterPictureFigureFactory(PictureFigureFactory factory);
const PictureFigureFactory &PictureFigureFactoryInstalled();

// The first picture |mime| offers, metafiles before bitmaps; false when it
// offers none.
bool PictureFromMimeData(const QMimeData &mime, PastedPicture &picture);
bool OffersPicture(const QMimeData &mime);

// Where a pasted picture of |sizeMM| goes on a design area of |area| mm:
// centred on the area and scaled, keeping its aspect ratio, so that it just
// fits 90 % of the area's width and height (it may grow or shrink). An empty
// size gives an empty box at the centre.
QRectF PastedPictureBox(QSizeF sizeMM, QSizeF area);
