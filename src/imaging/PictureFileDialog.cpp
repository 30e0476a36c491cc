#include "imaging/PictureFileDialog.h"

#include "core/localisation/Localizer.h"
#include "figures/FigureTools.h"
#include "imaging/Bild32.h"
#include "imaging/BusyCursor.h"
#include "imaging/NZMetaFile.h"
#include "imaging/PMTRotate90DIB.h"
#include "imaging/PictureDecoder.h"
#include "platform/Canvas.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>

namespace {

constexpr int kPreviewSide = 160;

// A small picture of a file for the dialog's preview; null when it is none.
QImage PreviewOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (!QFileInfo(fileName).isFile())
        return {};
    TBild32 figure(nullptr);
    if (!figure.LoadFromFile(fileName))
        return {};
    if (figure.Mode == TBild32::ModeBitmap) {
        const QImage image = figure.Picture().DIB().toImage();
        return image.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    const QSize size = figure.PictureSize();
    if (size.isEmpty())
        return {};
    const QSize fitted = size.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio);
    QImage image(kPreviewSide, kPreviewSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    figure.MetaFile().Draw(canvas, kPreviewSide / 2, kPreviewSide / 2, fitted.width(), fitted.height(), 0);
    return image;
}

} // namespace

QString AskPictureFile(QWidget *parent)
{
    QStringList patterns;
    for (const QString &suffix : PictureDecoder::supportedSuffixes())
        patterns << QStringLiteral("*.") + suffix;
    patterns << QStringLiteral("*.wmf") << QStringLiteral("*.emf") << QStringLiteral("*.svg");
    QFileDialog dialog(parent, GetText(QStringLiteral("IDS_DLGSELGRAFIK26")));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({ GetText(QStringLiteral("IDS_PICTUREFILES")) + QStringLiteral(" (")
            + patterns.join(QLatin1Char(' ')) + QLatin1Char(')') });
    auto *preview = new QLabel(&dialog);
    preview->setObjectName(QStringLiteral("lblPreview"));
    preview->setFixedSize(kPreviewSide, kPreviewSide);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
        grid->addWidget(preview, 1, grid->columnCount(), 1, 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString &path) {
        const QImage image = PreviewOf(path);
        preview->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

std::unique_ptr<TFigure> CreatePictureFromDialog(const FigureCreation &request)
{
    const QString fileName = AskPictureFile(request.dialogParent);
    if (fileName.isEmpty())
        return nullptr;
    auto figure = std::make_unique<TBild32>(request.host);
    bool loaded = false;
    {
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
