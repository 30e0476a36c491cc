/*
 * Gives the text alignment dialog a preview painter that draws a fixed sample sentence in Arial
 * into the preview box, using the dialog's horizontal and vertical choice and no rotation.
 */
#include "text/TextAlignDialogPreview.h"

#include "document/TextAlignDialog.h"
#include "platform/Canvas.h"
#include "text/BoxText.h"

void InstallAlignDialogPreview()
{
    TextAlignDialog::SetPreviewPainter([](TCanvas &canvas, const QRect &box, const TTextAlignment &alignment) {
        canvas.setFont(TFont(QStringLiteral("Arial"), -12));
        TBoxTextResult result;
        DrawBoxText(canvas,
            QStringLiteral("Lorem ipsum dolor sit amet, consetetur sadipscing elitr, sed diam nonumy eirmod"), box,
            result, BoxTextFlags(alignment.Horizontal, alignment.Vertical), 0);
    });
}
