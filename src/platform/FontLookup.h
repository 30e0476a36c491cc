#pragma once

#include <QString>

// One installed face file chosen for a requested Windows face name.
struct FontFace
{
    // The family the program asked for ("Arial") and the family drawn
    // ("Liberation Sans").
    QString requestedFamily;
    QString family;
    QString filePath;
    int faceIndex = 0;
    // The face's own style; when it lacks the requested weight or slant the
    // device context simulates it.
    bool bold = false;
    bool italic = false;
    // A face with a Windows symbol character map: characters 0x20-0xFF are
    // looked up at U+F020-U+F0FF.
    bool symbol = false;

    bool isValid() const { return !filePath.isEmpty(); }
};

// Finds installed faces for the Windows face names designs use. Arial, Times
// New Roman and Courier New map to the metric-compatible Liberation faces,
// Wingdings, Webdings, Symbol and Tahoma to Wine's free faces (added to the
// program's font set by addBundledFonts). Other names take the installed
// face of that name or of a fontconfig alias (Helvetica -> Nimbus Sans), and
// DejaVu for the rest. Results are cached per name and style.
class FontLookup
{
public:
    // Adds Wine's faces from /usr/share/wine/fonts (and the folder named by
    // the environment variable RONDISC_EXTRA_FONTS, if set) to fontconfig and
    // to Qt's font database. Idempotent; called at program start and by the
    // font layer before its first lookup. Needs a QGuiApplication for the Qt
    // half; without one only fontconfig learns the faces.
    static void addBundledFonts();

    // The family fontconfig is asked for in place of |windowsName|; the name
    // itself when there is no substitution.
    static QString substituteFamily(const QString &windowsName);

    // Never fails while any font is installed: the last resort is DejaVu Sans
    // and then whatever fontconfig offers. An invalid face only when the
    // system has no usable font file at all.
    static FontFace resolve(const QString &windowsName, bool bold = false, bool italic = false);

    // The glyph the face draws for |ch|, after the symbol code-page mapping
    // (see FontFace::symbol): Unicode for ordinary faces; for symbol faces a
    // character 0x20-0xFF, or a Windows-1252 character standing for such a
    // byte, maps to U+F000 + byte.
    static char32_t faceCharacter(const FontFace &face, char32_t ch);
};
