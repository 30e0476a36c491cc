#pragma once

// Registers the figure classes of this subsystem with the figure registry
// (file tags, upgrades of older kinds) and their drawing tools with the tool
// registry. Called once by RegisterAllFigureKinds.
void RegisterImagingFigureKinds();

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

class FigureHost;
class TBild32;

// A picture figure of the picture's natural size (any centre) for a picture
// from the clipboard or a dropped file: a metafile's bytes of |mimeType|
// (SVG drawings become enhanced metafiles), or else |image| at
// |pixelsPerMM|. Null when the picture cannot be used.
std::unique_ptr<TBild32> PictureFigureOfNaturalSize(FigureHost *host, const QString &mimeType,
    const QByteArray &metafile, const QImage &image, double pixelsPerMM);
