/*
 * Builds the clipboard payload for a design's selection and turns clipboard or dropped-file data
 * back into figures. Copying stores the selection's file records under FigureMimeType, along with
 * bitmap, SVG and EMF pictures whenever SelectionExport produces them. Pasting prefers those
 * records. Otherwise the installed picture factory turns the offered picture into one figure,
 * fitted into the design area. Both warning and error handlers are optional, and every failed
 * paste ends in Fail, which reports IDS_CANNOTPASTE and returns false.
 */
#include "io/SystemClipboard.h"

#include "core/canvas/Scaler.h"
#include "core/localisation/Localizer.h"
#include "core/stream/StreamError.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/Figure.h"
#include "imaging/PictureDecoder.h"
#include "io/EtikettFiler.h"
#include "io/PastedPicture.h"
#include "io/SelectionExport.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// The design area a pasted picture is fitted into.
QSizeF DesignArea(const TEinzelEtikett &design)
{
    // The owner document's design size is used when there is one; a design without an owner falls
    // back to the size a default-constructed TEtikett reports.
    if (const LabelDocument *document = design.OwnerDocument())
        return QSizeF(document->DesignWidth(), document->DesignHeight());
    const TEtikett stock;
    return QSizeF(stock.DesignWidth(), stock.DesignHeight());
}

double ScreenPixelsPerMM()
{
    // A scaler reset to the screen device gives the vertical screen resolution, which PastePicture
    // hands over with the picture.
    TScaler screen;
    screen.Reset(TCustomScaler::ScreenDevice);
    return screen.PixelsPerMMY();
}

} // namespace

const QString SystemClipboard::FigureMimeType = QStringLiteral("application/x-korvalind-figur32");
const QStringList SystemClipboard::EmfMimeTypes = { QStringLiteral("image/emf"), QStringLiteral("image/x-emf"),
    QStringLiteral("application/x-openoffice-emf;windows_formatname=\"Image EMF\"") };

// A null clipboard means the application's own, so every member can use m_clipboard without a
// check.
SystemClipboard::SystemClipboard(QClipboard *clipboard)
    : m_clipboard(clipboard ? clipboard : QGuiApplication::clipboard())
{ }

void SystemClipboard::Warn(const QString &text) const
{
    if (m_warning)
        m_warning(text);
}

bool SystemClipboard::Fail() const
{
    // Returning false lets each paste path end with "return Fail();".
    if (m_error)
        m_error(GetText(QStringLiteral("IDS_CANNOTPASTE")));
    return false;
}

std::unique_ptr<QMimeData> SystemClipboard::SelectionMimeData(TEinzelEtikett &design)
{
    // Nothing is built for an empty selection, so CopySelection can tell "nothing selected" apart
    // from a payload that merely lacks pictures.
    if (design.SelectionCount() == 0)
        return nullptr;
    auto mime = std::make_unique<QMimeData>();
    mime->setData(FigureMimeType, TEtikettFiler::WriteSelection(design));
    // The pictures are for other programs; copying works without them.
    const QImage bitmap = SelectionExport::Bitmap(design);
    if (!bitmap.isNull())
        mime->setImageData(bitmap);
    const QByteArray svg = SelectionExport::Svg(design);
    if (!svg.isEmpty())
        mime->setData(QStringLiteral("image/svg+xml"), svg);
    const QByteArray emf = SelectionExport::Emf(design);
    if (!emf.isEmpty()) {
        // The same metafile bytes go under every name in EmfMimeTypes, so a program that looks for
        // any one of them finds it.
        for (const QString &type : EmfMimeTypes)
            mime->setData(type, emf);
    }
    return mime;
}

bool SystemClipboard::CopySelection(TEinzelEtikett &design)
{
    std::unique_ptr<QMimeData> mime = SelectionMimeData(design);
    if (!mime) {
        Warn(GetText(QStringLiteral("IDS_NOCOPYELEMENT")));
        return false;
    }
    // QClipboard takes ownership of the mime data, so the pointer is released rather than freed
    // here.
    m_clipboard->setMimeData(mime.release());
    return true;
}

bool SystemClipboard::CanPaste() const
{
    const QMimeData *mime = m_clipboard->mimeData();
    // An empty clipboard (null mime data) cannot be pasted from.
    return mime && (mime->hasFormat(FigureMimeType) || OffersPicture(*mime));
}

bool SystemClipboard::Paste(TEinzelEtikett &design)
{
    const QMimeData *mime = m_clipboard->mimeData();
    if (!mime)
        return Fail();
    // Our own records win whenever they are present. A copy made by this program also carries
    // pictures, but pasting it back gives the figures rather than the bitmap.
    if (mime->hasFormat(FigureMimeType))
        return PasteFigures(design, mime->data(FigureMimeType));
    return PastePicture(design, *mime);
}

bool SystemClipboard::PasteFigures(TEinzelEtikett &design, const QByteArray &data)
{
    TEtikettFiler filer;
    // Damaged records that the filer can still read are reported through the warning handler, not
    // as an error.
    filer.SetWarningHandler([this](const QString &text) { Warn(text); });
    std::vector<std::unique_ptr<TFigure>> figures;
    try {
        // All records are read before the first is added, so damaged data
        // adds nothing.
        figures = filer.ReadFigureList(data, &design);
    } catch (const StreamError &) {
        return Fail();
    }
    // Readable data with no figures in it counts as a failed paste.
    if (figures.empty())
        return Fail();
    // The pasted figures replace the selection, so afterwards exactly the new figures are selected
    // and drawn.
    design.ClearSelection();
    for (std::unique_ptr<TFigure> &figure : figures) {
        TFigure &added = design.AddFigure(std::move(figure), false);
        design.SelectFigure(added);
        added.Invalidate();
    }
    design.ShowTrackers(1);
    design.SetModified();
    return true;
}

bool SystemClipboard::PastePicture(TEinzelEtikett &design, const QMimeData &mime)
{
    PastedPicture picture;
    // The screen resolution is set before the picture is read from the mime data.
    picture.pixelsPerMM = ScreenPixelsPerMM();
    const PictureFigureFactory &factory = PictureFigureFactoryInstalled();
    // Without an installed factory, or when the mime data holds no usable picture, nothing is
    // added.
    if (!factory || !PictureFromMimeData(mime, picture))
        return Fail();
    std::unique_ptr<TFigure> figure;
    try {
        figure = factory(&design, picture);
    } catch (const LocalizedError &) {
        return Fail();
    }
    if (!figure)
        return Fail();
    // The figure's own size and the design area give the box, and the figure takes that box's size
    // and centre before it is added.
    const QRectF box = PastedPictureBox(QSizeF(figure->Width(), figure->Height()), DesignArea(design));
    figure->SetWidth(box.width());
    figure->SetHeight(box.height());
    figure->SetCenterX(box.center().x());
    figure->SetCenterY(box.center().y());
    TFigure &added = design.AddFigure(std::move(figure), true);
    added.Invalidate();
    return true;
}

std::unique_ptr<QMimeData> SystemClipboard::PictureFileMimeData(const QString &fileName)
{
    // The suffix is lower-cased, so "LOGO.SVG" is matched as "svg".
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    static const QHash<QString, QString> metafileTypes {
        { QStringLiteral("svg"), QStringLiteral("image/svg+xml") },
        { QStringLiteral("emf"), QStringLiteral("image/x-emf") },
        { QStringLiteral("wmf"), QStringLiteral("image/x-wmf") },
    };
    auto mime = std::make_unique<QMimeData>();
    // Metafiles and SVG are passed on as raw bytes, never decoded. A file larger than
    // PictureLimits().maxFileBytes, or one that cannot be opened, gives null.
    if (metafileTypes.contains(suffix)) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly) || file.size() > PictureLimits().maxFileBytes)
            return nullptr;
        mime->setData(metafileTypes.value(suffix), file.readAll());
        return mime;
    }
    // Any other file must have a suffix PictureDecoder supports and must decode to a non-null
    // image.
    if (!PictureDecoder::SupportedSuffixes().contains(suffix))
        return nullptr;
    const QImage image = PictureDecoder().DecodeFile(fileName).toImage();
    if (image.isNull())
        return nullptr;
    mime->setImageData(image);
    return mime;
}
