#pragma once

#include "imaging/PictureDecoder.h"

#include <QImage>
#include <QSize>
#include <QString>

// Loads a picture for the picture browser. Pictures larger than twice the
// screen in either direction are reduced to fit into (2 x screen width,
// 2 x screen height) keeping their aspect ratio. ".bmt" and ".bml" files are
// plain BMP files. A file that cannot be read gives the crossed placeholder,
// never an error.
QImage LoadBitmapFile(
    const QString &fileName, QSize screenSize, const PictureDecoder &decoder = PictureDecoder());

// The same for the primary screen's size in device pixels.
QImage LoadBitmapFile(const QString &fileName);

// 50 x 50 white pixels with a black frame and both black diagonals.
QImage CrossedPlaceholder();
