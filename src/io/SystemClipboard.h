#pragma once

#include "document/FigureClipboard.h"

#include <QString>

#include <functional>
#include <memory>

class QClipboard;
class QMimeData;

// Copy and paste of figures through the desktop clipboard. Copied figures
// travel as their file records (the selected figures in z-order, then the
// end byte) under their own MIME type, together with a PNG, an SVG and an
// enhanced-metafile picture of the selection for other programs. Pasting takes our figures first, then
// a metafile picture (SVG, EMF, WMF), then a bitmap.
class SystemClipboard : public FigureClipboard
{
public:
    using MessageHandler = std::function<void(const QString &text)>;

    static const QString FigureMimeType; // "application/x-korvalind-figur32"
    // The names other Linux programs give an enhanced metafile on the
    // clipboard: the media types and LibreOffice's own flavour.
    static const QStringList EmfMimeTypes;

    // |clipboard| null: the application's clipboard.
    explicit SystemClipboard(QClipboard *clipboard = nullptr);

    // "IDS_NOCOPYELEMENT" and damaged clipboard data that could still be read.
    void SetWarningHandler(MessageHandler handler) { m_warning = std::move(handler); }
    // "IDS_CANNOTPASTE".
    void SetErrorHandler(MessageHandler handler) { m_error = std::move(handler); }

    bool CopySelection(TEinzelEtikett &design) override;
    bool Paste(TEinzelEtikett &design) override;
    bool CanPaste() const override;

    // Adds the picture |mime| offers to |design| as a paste does (files
    // dropped on a design come this way); false after IDS_CANNOTPASTE.
    bool PastePictureData(TEinzelEtikett &design, const QMimeData &mime) { return PastePicture(design, mime); }
    // The picture of a picture file as a paste would find it on the
    // clipboard: a metafile's or SVG drawing's bytes, or the decoded image;
    // null when the file is no picture.
    static std::unique_ptr<QMimeData> PictureFileMimeData(const QString &fileName);

    // What CopySelection puts on the clipboard; null when nothing is selected.
    static std::unique_ptr<QMimeData> SelectionMimeData(TEinzelEtikett &design);

private:
    bool PasteFigures(TEinzelEtikett &design, const QByteArray &data);
    bool PastePicture(TEinzelEtikett &design, const QMimeData &mime);
    void Warn(const QString &text) const;
    bool Fail() const;

    QClipboard *m_clipboard;
    MessageHandler m_warning;
    MessageHandler m_error;
};
