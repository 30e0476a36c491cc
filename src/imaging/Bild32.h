#pragma once

#include "figures/Rechteck.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TNZMetaFile;
class TPMTRotate90DIB;

// A picture on a label: a box that shows a raster picture or a metafile
// stretched into it. Raster pictures keep the imported file's bytes and turn
// in quarter turns only; metafiles are played at any angle. Pen and fill of
// the rectangle exist but are not drawn.
class TBild32 : public TRechteck
{
public:
    enum : quint8 { ModeMetafile = 0, ModeBitmap = 1 };

    explicit TBild32(FigureHost *document);
    ~TBild32() override;

    TNZMetaFile &MetaFile() const { return *m_metaFile; }
    TPMTRotate90DIB &Picture() const { return *m_picture; }
    quint8 Mode = ModeBitmap;

    // Metafile mode for ".wmf", ".emf" and ".svg" files (an SVG drawing
    // becomes an enhanced metafile), bitmap mode for every other picture.
    // False when the file cannot be read; the caller tells the user
    // (IDS_CANNOTREADPICT).
    bool LoadFromFile(const QString &fileName);
    // Metafile mode with the bytes of a metafile; false when they are not one.
    bool LoadMetafileBytes(const QByteArray &bytes);
    // The picture's pixel size: the DIB's, or the metafile's extent.
    QSize PictureSize() const;
    // Makes the box take the picture's aspect ratio once, keeping the side
    // that limits it.
    void FitAspect();

    void CreateTracker() override;
    // Inside the turned box, one pixel grown to the left and top.
    bool HitTest(QPoint p) override;
    void RotateBy(double degrees) override;
    bool AngleEditable() const override { return false; }
    bool TurnsFreely() const override { return Mode == ModeMetafile; }
    void TrackFinished(TRectTracker &tracker, const TTrackGeometry &g) override;
    bool TrackMoving(TRectTracker &tracker, const TTrackGeometry &g) override;

    void WriteData(TypedValueWriter &filer) const override;
    void ReadData(TypedValueReader &filer) override;
    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    QString ClassName() const override { return QStringLiteral("TBild32"); }
    void Assign(const TFigure &source) override;

    // The picture block the record stores: the picture holder's block in
    // bitmap mode, the metafile's bytes in metafile mode.
    QByteArray PictureBlock() const;
    void SetPictureBlock(quint8 mode, const QByteArray &block);

protected:
    // The picture stretched into the turned box, the same on every target;
    // in outline mode the box's frame with the canvas's pen.
    void DrawShape(TScaleCanvas &canvas, const DrawContext &context) override;

private:
    std::unique_ptr<TNZMetaFile> m_metaFile;
    std::unique_ptr<TPMTRotate90DIB> m_picture;
    // A stored metafile that could not be read, kept to be saved again.
    QByteArray m_unreadMetafile;
};

// The picture figure of old files: a rectangle with a picture file of the
// platform's bitmap or metafile format. Read only; replaced by a TBild32 at
// once.
class TBild : public TRechteck
{
public:
    explicit TBild(FigureHost *document);
    int PictureKind = 1; // 1 bitmap, 0 metafile
    QByteArray PictureBytes;

    void ReadData(TypedValueReader &filer) override;
    void WriteData(TypedValueWriter &filer) const override;
    QString ClassName() const override { return QStringLiteral("TBild"); }
};

// The TBild32 that replaces an old picture figure.
std::unique_ptr<TFigure> UpgradeBild(std::unique_ptr<TFigure> old);

// The enhanced metafile of an SVG drawing, played by Qt's SVG renderer onto
// the metafile writer, and its size in millimetres; empty when the bytes are
// no SVG drawing.
QByteArray SvgToEnhancedMetafile(const QByteArray &svg, QSizeF *sizeMM = nullptr);
