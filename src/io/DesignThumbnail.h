#pragma once

#include <QImage>
#include <QString>

class QIODevice;
class TThumbManager;

// The preview of a design file for the open dialog: the label of the file's
// first design with its background, its figures (each clipped to the label
// holding its centre, field texts left out) and its guides. Read by the
// design-file reader in its forgiving mode, without messages; what could be
// read of a damaged design is drawn.

// The preview drawn to fit into |box|: the label's longer side spans the box
// side less one pixel. Null when the file is no design file or its stock or
// first design cannot be read.
QImage DrawDesignPreview(QIODevice &device, QSize box);
QImage DrawDesignPreview(const QString &fileName, QSize box);

// Fills |bitmap| (its size is the box) white and draws the preview fitted
// and centred into it, taking the preview from |cache| when it is there for
// the file's time and storing it there otherwise. False when the file has no
// preview.
bool DesignThumbnail(QImage &bitmap, const QString &fileName, TThumbManager &cache);
