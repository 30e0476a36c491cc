/*
 * Maps Windows face names to installed font files through fontconfig. resolve() first registers
 * the Wine and extra faces, then checks a cache keyed by name and style under a shared mutex. On a
 * miss it substitutes the name, asks for a face of that family or its aliases, falls back to
 * DejaVu Sans and then to any face, and reads the chosen file's symbol, bold and italic traits
 * with FreeType. faceCharacter() then moves characters into the U+F0xx range for symbol faces.
 */
#include "platform/FontLookup.h"

#include "platform/Cp1252.h"
#include "platform/FreeTypeFace.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <array>
#include <fontconfig/fontconfig.h>
#include <memory>

namespace {

struct Substitution
{
    const char *windowsName;
    const char *family;
};

// Faces metric-compatible with the Windows core fonts, and Wine's free
// look-alikes of the Windows symbol and user-interface faces.
constexpr std::array<Substitution, 8> kSubstitutions = { {
    { "Arial", "Liberation Sans" },
    { "Times New Roman", "Liberation Serif" },
    { "Courier New", "Liberation Mono" },
    { "Wingdings", "Wingdings" },
    { "Webdings", "Webdings" },
    { "Symbol", "Symbol" },
    { "Tahoma", "Tahoma" },
    { "MS Sans Serif", "Liberation Sans" },
} };

constexpr const char *kFallbackFamily = "DejaVu Sans";
constexpr const char *kWineFontDir = "/usr/share/wine/fonts";
constexpr std::array<const char *, 5> kWineFaces
    = { "wingding.ttf", "webdings.ttf", "symbol.ttf", "tahoma.ttf", "tahomabd.ttf" };

// One mutex guards both the one-time font registration and the resolve cache.
QMutex &lookupMutex()
{
    static QMutex mutex;
    return mutex;
}

struct PatternDeleter
{
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// Empty when the property or its n-th value is absent; specificFamilies takes empty as the end of
// the list.
QString patternString(FcPattern *pattern, const char *object, int n = 0)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

int patternInt(FcPattern *pattern, const char *object, int fallback)
{
    int value = fallback;
    return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

// specificFamilies stops at the first of these names.
bool isGenericFamily(const QString &family)
{
    static const QStringList generic = { "sans-serif", "serif", "monospace", "fantasy", "cursive",
        "system-ui", "emoji", "math", "sans", "mono" };
    return generic.contains(family, Qt::CaseInsensitive);
}

// The families fontconfig's configuration puts in place of the request
// before it falls back to generic ones: the name itself and its aliases
// (metric-compatible faces such as Nimbus Sans for Helvetica).
QStringList specificFamilies(FcPattern *pattern)
{
    QStringList families;
    // The loop ends at the first empty or generic entry, so a specific name listed after a generic
    // one is not counted.
    for (int n = 0;; ++n) {
        const QString name = patternString(pattern, FC_FAMILY, n);
        if (name.isEmpty() || isGenericFamily(name))
            break;
        families.append(name);
    }
    return families;
}

// fontconfig's best face for |family|. It always answers with something;
// unless |anyFace|, only a face of the family, of one of its aliases or of
// the DejaVu families (fontconfig's own last resort) counts.
PatternPtr matchFamily(const QString &family, bool bold, bool italic, bool anyFace)
{
    PatternPtr pattern(FcPatternCreate());
    if (!pattern)
        return nullptr;
    const QByteArray utf8 = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(utf8.constData()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Substitution runs on the request pattern, filling in the aliases that specificFamilies later
    // reads back from it.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    // A match without a file path cannot be opened, so it counts as no match.
    if (!match || result != FcResultMatch || patternString(match.get(), FC_FILE).isEmpty())
        return nullptr;
    if (anyFace)
        return match;
    // Example: for Helvetica with Nimbus Sans as alias, a Nimbus Sans match is kept, while a face
    // of an unrelated family is rejected unless it is a DejaVu face.
    const QString found = patternString(match.get(), FC_FAMILY);
    if (found.startsWith(QLatin1String("DejaVu"), Qt::CaseInsensitive)
        || specificFamilies(pattern.get()).contains(found, Qt::CaseInsensitive))
        return match;
    return nullptr;
}

// What the face file itself holds: fontconfig reports the requested weight
// and slant for faces it would embolden or slant synthetically.
void readFaceTraits(FontFace *face)
{
    // One FreeType library serves every call; when the file cannot be opened, symbol, bold and
    // italic stay false.
    static const auto library = std::make_shared<const FreeTypeLibrary>();
    const FreeTypeFace ftFace(library, face->filePath, face->faceIndex);
    if (!ftFace.isValid())
        return;
    face->symbol = ftFace.isSymbol();
    face->bold = ftFace.isBold();
    face->italic = ftFace.isItalic();
}

FontFace faceFromMatch(FcPattern *match, const QString &requested)
{
    FontFace face;
    face.requestedFamily = requested;
    face.family = patternString(match, FC_FAMILY);
    face.filePath = patternString(match, FC_FILE);
    // A collection file holds several faces; the index picks one, 0 when fontconfig gives none.
    face.faceIndex = patternInt(match, FC_INDEX, 0);
    readFaceTraits(&face);
    return face;
}

// Wine's faces, and any the user keeps in the folder RONDISC_EXTRA_FONTS names.
QStringList bundledFontFiles()
{
    QStringList files;
    const QDir wine(QString::fromLatin1(kWineFontDir));
    for (const char *name : kWineFaces) {
        const QString path = wine.filePath(QString::fromLatin1(name));
        // Missing Wine files are skipped.
        if (QFile::exists(path))
            files.append(path);
    }
    const QString extra = qEnvironmentVariable("RONDISC_EXTRA_FONTS");
    if (!extra.isEmpty()) {
        const QDir dir(extra);
        for (const QString &name : dir.entryList({ "*.ttf", "*.otf", "*.ttc" }, QDir::Files))
            files.append(dir.filePath(name));
    }
    return files;
}

} // namespace

void FontLookup::addBundledFonts()
{
    // The two halves are tracked apart so a call before the GUI application exists still registers
    // with fontconfig, and a later call completes the Qt part.
    static bool fontconfigDone = false;
    static bool qtDone = false;
    QMutexLocker lock(&lookupMutex());
    if (!fontconfigDone) {
        FcInit();
        for (const QString &path : bundledFontFiles()) {
            const QByteArray encoded = QFile::encodeName(path);
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(encoded.constData()));
        }
        fontconfigDone = true;
    }
    // Qt's font database exists only once a GUI application does; a later
    // call catches up.
    if (!qtDone && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        for (const QString &path : bundledFontFiles())
            QFontDatabase::addApplicationFont(path);
        qtDone = true;
    }
}

QString FontLookup::substituteFamily(const QString &windowsName)
{
    const QString trimmed = windowsName.trimmed();
    // Case and surrounding spaces are ignored: " arial " gives Liberation Sans, and an unknown
    // name comes back trimmed.
    for (const Substitution &s : kSubstitutions) {
        if (trimmed.compare(QLatin1String(s.windowsName), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.family);
    }
    return trimmed;
}

FontFace FontLookup::resolve(const QString &windowsName, bool bold, bool italic)
{
    addBundledFonts();
    // Example: "Arial " bold, not italic, gives the key "arial/10", shared by every spelling
    // differing only in case or outer spaces.
    const QString key = windowsName.trimmed().toLower() + QLatin1Char('/') + QChar(u'0' + int(bold))
        + QChar(u'0' + int(italic));
    // Taken after addBundledFonts, which locks the same non-recursive mutex itself.
    QMutexLocker lock(&lookupMutex());
    static QHash<QString, FontFace> cache;
    if (const auto it = cache.constFind(key); it != cache.constEnd()) {
        FontFace face = *it;
        // The cached entry may have been made under another spelling, so the caller's exact name
        // is put back.
        face.requestedFamily = windowsName;
        return face;
    }
    const QString family = substituteFamily(windowsName);
    // An empty or all-space name goes straight to the fallback family.
    PatternPtr match = family.isEmpty() ? nullptr : matchFamily(family, bold, italic, false);
    if (!match)
        match = matchFamily(QString::fromLatin1(kFallbackFamily), bold, italic, false);
    if (!match)
        match = matchFamily(QString::fromLatin1(kFallbackFamily), bold, italic, true);
    FontFace face;
    // Failures are cached too, so a key with no usable face is not looked up again.
    if (match)
        face = faceFromMatch(match.get(), windowsName);
    else
        face.requestedFamily = windowsName;
    cache.insert(key, face);
    return face;
}

char32_t FontLookup::faceCharacter(const FontFace &face, char32_t ch)
{
    if (!face.symbol)
        return ch;
    // Example: "A" (0x41) in a symbol face becomes U+F041.
    if (ch >= 0x20 && ch <= 0xFF)
        return 0xF000 + ch;
    if (ch <= 0xFFFF) {
        // When Windows-1252 encodes the character as a byte of 0x20 or more, such as the euro sign
        // at 0x80, that byte is shifted instead.
        const int byte = Cp1252::encodeChar(char16_t(ch));
        if (byte >= 0x20)
            return 0xF000 + char32_t(byte);
    }
    return ch;
}
