#pragma once

#include <QByteArray>
#include <QImage>

// The program's own pictures for directory listings. The plus and minus
// signs and the older listing's root, folder and plus pictures are drawn as
// enhanced metafiles, so that they scale and turn with the listing; the
// folder and file icons are small pictures for image lists, used where the
// desktop's icon theme has none.
namespace TreeIcons {

QByteArray PlusMetafile();
QByteArray MinusMetafile();
// The older listing's pictures.
QByteArray RootMetafile();
QByteArray FolderMetafile();

// Icons of |side| pixels, transparent around the drawing.
QImage FolderIcon(int side = 16);
QImage OpenFolderIcon(int side = 16);
QImage FileIcon(int side = 16);
QImage ProgramIcon(int side = 16);
QImage PictureIcon(int side = 16);
QImage LinkIcon(int side = 16);
QImage DriveIcon(int side = 16);

// |image| as an enhanced metafile of filled rectangles, one per run of equal
// opaque pixels (runs repeated on the rows below grow into taller
// rectangles), so that the picture can be turned by any angle. Transparent
// pixels are left out. The metafile's frame is the whole image.
QByteArray MetafileFromImage(const QImage &image);

} // namespace TreeIcons
