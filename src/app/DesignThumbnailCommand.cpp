/*
 * Runs the --thumbnail command. It refuses an output path that names the input, draws the design
 * preview within a square of the requested size, and saves it as PNG through SafeFileWriter
 * without a backup. Errors become one line on |errors| and an exit code: 2 for the same-file case,
 * 1 for any other LocalizedError.
 */
#include "app/DesignThumbnailCommand.h"

#include "core/localisation/Localizer.h"
#include "io/DesignThumbnail.h"
#include "io/EtikettFiler.h"
#include "io/SafeFileWriter.h"
#include "core/stream/StreamError.h"

#include <QDir>
#include <QImage>
#include <QTextStream>

int WriteDesignThumbnailFile(const CommandLine::ThumbnailRequest &request, QTextStream &errors)
{
    try {
        SafeFileWriter::RefuseSameFile(request.input, request.output);
        const QImage preview = DrawDesignPreview(request.input, QSize(request.size, request.size));
        // A null image means no preview could be drawn, and it is reported as an invalid design
        // file with exit code 1.
        if (preview.isNull())
            throw InvalidDesignFile(QDir::toNativeSeparators(request.input));
        SafeFileWriter::Save(
            request.output,
            [&preview](QIODevice &file) {
                // A failed save throws inside the writer callback, so the write as a whole counts
                // as failed.
                if (!preview.save(&file, "PNG"))
                    throw StreamError::writeFailed();
            },
            SafeFileWriter::Backup::None);
        return 0;
    } catch (const SafeFileWriter::SameFileError &error) {
        errors << "rondisc: " << error.text() << '\n';
        return 2;
    } catch (const LocalizedError &error) {
        errors << "rondisc: " << error.text() << '\n';
        return 1;
    }
}
