// Pastes arbitrary bytes as copied figures through the application's
// clipboard. Whatever pastes must copy again and paste back to the same
// figures, kind by kind; damaged data must paste nothing. Nothing may crash,
// hang or allocate without bound. (Values are not compared byte for byte: a
// fill record is normalised when it is read.)
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/Figure.h"
#include "io/EtikettFiler.h"
#include "io/SystemClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// The kinds of the design's figures in z-order.
QByteArray Kinds(const TEinzelEtikett &design)
{
    QByteArray kinds;
    for (int i = 0; i < design.FigureCount(); ++i)
        kinds += char(design.FigureAt(i)->Kind());
    return kinds;
}

// Pastes |records| into a new design; the design's figures after it.
int PasteInto(TEinzelEtikett &design, const QByteArray &records)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setData(SystemClipboard::FigureMimeType, records);
    QGuiApplication::clipboard()->setMimeData(mime.release());
    SystemClipboard clipboard;
    const int before = design.FigureCount();
    if (!clipboard.Paste(design) && design.FigureCount() != before)
        std::abort(); // a failed paste added figures
    return design.FigureCount();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: libFuzzer leaves through exit(), after Qt's thread
    // storage is gone, and tearing the application down then crashes.
    static QApplication *const app = new QApplication(*argc, *argv);
    Q_UNUSED(app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    LabelDocument document;
    TEinzelEtikett &design = *document.AddDesign();
    if (PasteInto(design, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))) == 0)
        return 0;
    // The pasted figures are selected: their records paste into another
    // design and give the same records again.
    const QByteArray copied = TEtikettFiler::WriteSelection(design);
    LabelDocument other;
    TEinzelEtikett &second = *other.AddDesign();
    PasteInto(second, copied);
    if (Kinds(second) != Kinds(design))
        std::abort();
    return 0;
}
