// The ten language tables compiled into the program must offer the same keys
// with the same placeholders, so that no text is missing in any language.
#include "core/localisation/Localizer.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Reads one compiled-in table from the Qt resource path :/lang/<code>.lng. It uses EXPECT rather
// than ASSERT, so a missing or unreadable table is reported with its code and the caller goes on
// with whatever was loaded, possibly an empty table.
TMyMemIniFile loadTable(const char *code)
{
    TMyMemIniFile table;
    QFile file(QStringLiteral(":/lang/%1.lng").arg(QLatin1String(code)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << code;
    EXPECT_TRUE(table.LoadFromStream(file));
    return table;
}

// Collects format specifiers such as %s, %d, %1:s or %-5.2f: an optional index with a colon, an
// optional minus, a width, a precision and one of the letters dusxfegn. Sorting makes the
// comparison ignore their order, so a translation may place its arguments differently; for "%s von
// %d" the result is ["%d", "%s"].
QStringList placeholders(const QString &text)
{
    // Static, so the pattern is compiled once for all calls.
    static const QRegularExpression spec(QStringLiteral("%(\\d+:)?-?\\d*(\\.\\d+)?[dusxfegn]"));
    QStringList found;
    for (const QRegularExpressionMatch &m : spec.globalMatch(text))
        found << m.captured();
    found.sort();
    return found;
}

TEST(LanguageTables, EveryLanguageHasEveryKeyOfTheGermanTable)
{
    TLocalizer localizer; // makes the compiled-in tables available
    const TMyMemIniFile german = loadTable("deu");
    // Walks TLocalizer::Languages and compares each table against the German one, section by
    // section.
    for (const InterfaceLanguage &language : TLocalizer::Languages) {
        const TMyMemIniFile table = loadTable(language.code);
        for (const QString &section : german.ReadSections()) {
            QStringList expected = german.ReadSection(section);
            QStringList actual = table.ReadSection(section);
            // Sorting ignores case so that key order in the file does not matter; the equality
            // check itself still requires the exact spelling.
            expected.sort(Qt::CaseInsensitive);
            actual.sort(Qt::CaseInsensitive);
            EXPECT_EQ(actual, expected) << language.code << " [" << section.toStdString() << "]";
            for (const QString &key : expected) {
                const QString text = table.ReadString(section, key, {});
                // A key that is present but blank would show an empty text in the program, so
                // whitespace-only values fail as well.
                EXPECT_FALSE(text.trimmed().isEmpty()) << language.code << " " << key.toStdString();
                // Requires the same placeholders as the German text, so formatting a translated
                // message never meets a missing or extra argument.
                EXPECT_EQ(placeholders(text), placeholders(german.ReadString(section, key, {})))
                    << language.code << " " << key.toStdString();
            }
        }
        // The loop above visits only the German sections; equal section counts catch a table that
        // has an extra section.
        EXPECT_EQ(table.ReadSections().size(), german.ReadSections().size()) << language.code;
    }
}

TEST(LanguageTables, GermanTableHoldsEveryMessageOfTheProgram)
{
    // Every key the program looks up in the Default section, gathered in one list.
    const char *const keys[] = {
        "cCaptionNoColor",
        "cCaptionMoreColor",
        "cCaptionGradient",
        "cCaptionStruktur",
        "IDS_MASTERMSG1",
        "IDS_DATEINAME",
        "IDS_MNURUECKGAENGIG",
        "IDS_CHILDMSG1",
        "IDS_CHILDMSG2",
        "IDS_CHILDMSG3",
        "IDS_CHILDSAVE1",
        "IDS_CHILDSAVE3",
        "IDS_CHILDMSG4",
        "IDS_CHILDMSG5",
        "IDS_CHILDZoom1",
        "IDS_ERROR",
        "IDS_CHILDMSG6",
        "IDS_CHILDMSG7",
        "IDS_CHILDZoom2",
        "IDS_CHILDZoom3",
        "IDS_CHILDZoom4",
        "IDS_CHILDZoom5",
        "IDS_CHILDZoom6",
        "IDS_CANNOTREADPICT",
        "IDS_NOCOPYELEMENT",
        "IDS_CANNOTPASTE",
        "IDS_DLGDEFETIKETTMSG1",
        "IDS_DLGDEFETIKETTMSG2",
        "IDS_DLGDEFETIKETTMSG3",
        "IDS_DLGDEFETIKETTMSG4",
        "IDS_DLGDEFETIKETTMSG5",
        "IDS_DLGSELETIKETTMSG1",
        "IDS_DLGDRUCKENCAPTION",
        "IDS_DLGDRUCKABBRECHENMSG1",
        "IDS_DLGDRUCKABBRECHENMSG2",
        "IDS_DLGDRUCKABBRECHENMSG3",
        "IDS_DIROUTLINEBTNWEITER",
        "IDS_DIROUTLINENUMREAD",
        "IDS_DIROUTLINEANZAHLDIR",
        "IDS_DLGSELGRAFIK26",
        "IDS_DLGSELGRAFIK27",
        "IDS_DLGSELGRAFIK28",
        "IDS_DLGSELGRAFIK29",
        "IDS_DLGSELGRAFIK30",
        "IDS_DLGSELGRAFIK31",
        "IDS_DLGSELGRAFIK32",
        "IDS_DLGSELGRAFIK33",
        "IDS_DLGPOSDRUCKMSG1",
        "IDS_DLGPOSDRUCKMSG2",
        "IDS_DLGPOSDRUCKMSG3",
        "IDS_DLGPOSDRUCKMSG4",
        "IDS_DLGPOSDRUCKMSG5",
        "IDS_RTFDLGMSG1",
        "IDS_UNDOPOSITION",
        "IDS_UNDOPENCOLOR",
        "IDS_UNDOPENWIDTH",
        "IDS_UNDOFILLCOLOR",
        "IDS_UNDOFILLSTYLE",
        "IDS_UNDOFILL",
        "IDS_UNDOFONTNAME",
        "IDS_UNDOFONTSIZE",
        "IDS_UNDOFONTSTYLE",
        "IDS_UNDOFONTCOLOR",
        "IDS_UNDOTEXTALIGN",
        "IDS_UNDOONEUP",
        "IDS_UNDOTOFRONT",
        "IDS_UNDOONEDOWN",
        "IDS_UNDOTOBACK",
        "IDS_UNDODELETE",
        "IDS_UNDODUPLICATE",
        "IDS_UNDOCHANGETEXT",
        "IDS_UNDOPEN",
        "IDS_UNDOPROPERTIES",
        "IDS_UNDOANGLE",
        "IDS_UNDOSIZE",
        "IDS_UNDOGROUP",
        "IDS_UNDOUNGROUP",
        "IDS_UNDONEWELEMENT",
        "IDS_UNDOPASTE",
        "IDS_CANNOTREADFILE",
        "IDS_LOADFILE",
        "IDS_INVALIDFILE",
        "IDS_INVALIDELEMENT",
        "IDS_BARCODE1",
        "IDS_BARCODE2",
        "IDS_BARCODE4",
        "IDS_BARCODE5",
        "IDS_BARCODE6",
        "IDS_BARCODE7",
        "IDS_BARCODE8",
        "IDS_DRUCKDLG1",
        "IDS_DIRTREEDLG1",
        "IDS_DIRTREEDLG2",
        "IDS_DIRTREEDLG3",
        "IDS_DIRTREEDLG4",
        "IDS_DIRTREEDLG5",
        "IDS_DIRTREEDLG6",
        "IDS_DIRTREEDLG7",
        "IDS_PROPPAGEDLG1",
        "IDS_PROPPAGEDLG2",
        "IDS_PROPPAGEDLG3",
        "IDS_LAST4DAT1",
        "IDS_CDINFO1",
        "IDS_CDINFO2",
        "IDS_CDINFO3",
        "IDS_CDINFO4",
        "IDS_TRACKTABELLE1",
        "IDS_TRACKTABELLE2",
        "IDS_TRACKTABELLE3",
        "IDS_DYNINETERROR",
        "IDS_DYNINET1",
        "IDS_DYNINET2",
        "IDS_mbYes",
        "IDS_mbNo",
        "IDS_mbOK",
        "IDS_mbCancel",
        "IDS_mbAbort",
        "IDS_mbRetry",
        "IDS_mbIgnore",
        "IDS_mbAll",
        "IDS_mbNoToAll",
        "IDS_mbYesToAll",
        "IDS_mbHelp",
        "IDS_mtWarning",
        "IDS_mtError",
        "IDS_mtInformation",
        "IDS_mtConfimation",
        "IDS_OPVorschau",
        "IDS_DIBERROR",
        "IDS_PRINTSUPP1",
        "IDS_PRINTSUPP2",
        "IDS_PRINTSUPP3",
        "IDS_PRINTSUPP4",
        "IDS_GRADIENT1",
        "IDS_GRADIENT2",
        "IDS_GRADIENT3",
        "IDS_GRADIENT4",
        "IDS_GRADIENT5",
        "IDS_THUMBLI1",
        "IDS_VIEWERNOGRAPHIC",
        "IDS_VIEWERLOADING",
        "IDS_NZFalscherEintrag",
        "IDS_NZOutOfRange",
        "IDS_NZFalscherBuchstabe",
        "XSmkcBkSp",
        "XSmkcTab",
        "XSmkcEsc",
        "XSmkcEnter",
        "XSmkcSpace",
        "XSmkcPgUp",
        "XSmkcPgDn",
        "XSmkcEnd",
        "XSmkcHome",
        "XSmkcLeft",
        "XSmkcUp",
        "XSmkcRight",
        "XSmkcDown",
        "XSmkcIns",
        "XSmkcDel",
        "XSmkcShift",
        "XSmkcCtrl",
        "XSmkcAlt",
        "IDS_CANNOTSAVEFILE",
        "IDS_CANNOTSAVEFILE2",
        "IDS_NOACROBAT",
        "IDS_NOPDFFILE",
        "IDS_NOPRINTER",
        "IDS_FILEFILTER",
    };
    // Guards the list itself: adding or dropping an entry without updating this count fails here.
    ASSERT_EQ(std::size(keys), 168u);
    const TLocalizer localizer;
    for (const char *key : keys) {
        // Defaults() holds the built-in German texts, so they are checked without loading any
        // table.
        EXPECT_TRUE(localizer.Defaults().ValueExists(QStringLiteral("Default"), QLatin1String(key))) << key;
    }
    // A text outside the Default section, in Localizer, which is the text that reports a language
    // table that could not be loaded.
    EXPECT_EQ(localizer.LookupText(QStringLiteral("Localizer"), QStringLiteral("NoLanguageFile")),
        QStringLiteral("Die Sprache wird nicht unterstützt"));
}

} // namespace
