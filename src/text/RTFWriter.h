#pragma once

#include "text/RTFDrawer.h"

#include <QString>

#include <functional>
#include <vector>

// A run of rich text in one format, or the end of a paragraph.
struct TRTFRun
{
    QString Text;
    TRTFFormat Format;
    bool ParagraphEnd = false;
};

namespace RTFWriter {

// RTF of the runs: a font table (one entry per name and charset), a colour
// table (entry 0 the automatic colour), each run as a group with \f \fs \cf
// \b \i \ul \strike, \par for paragraph ends. Characters outside ASCII are
// written as \'xx when the font's code page is Windows-1252, else as \uN
// with a "?" fallback. The result is 7-bit ASCII.
QString Write(const std::vector<TRTFRun> &runs);

// The runs of an RTF text as the reader sees it: neighbouring tokens of the
// same format joined. Throws RTFParseException.
std::vector<TRTFRun> ReadRuns(const QString &rtf);
// The runs of a loaded drawer's tokens.
std::vector<TRTFRun> RunsOf(const TRTFBasicDrawer &reader);

// The format covering the most characters; |fallback| when there is no text.
TRTFFormat DominantFormat(const std::vector<TRTFRun> &runs, const TRTFFormat &fallback);

// The RTF of |text| in one format; lines (CR LF, LF or CR) become
// paragraphs.
QString FromPlainText(const QString &text, const TRTFFormat &format);

// The text without formats, one entry per paragraph.
QStringList PlainLines(const std::vector<TRTFRun> &runs);

// Reads |rtf|, lets |change| alter every run's format and writes it again:
// the formatting commands that act on a whole rich text.
QString ChangeFormats(const QString &rtf, const std::function<void(TRTFFormat &)> &change);

} // namespace RTFWriter
