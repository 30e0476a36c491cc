/*
 * Tests TNZRegIniFile, a store of sections and keys kept as text in a file that each test's
 * fixture places under its own temporary directory; the file appears only once something is
 * written. The cases check how integers, booleans and floats parse and are written independent of
 * the locale, case-insensitive nested section names, round trips of arbitrary text, replacement of
 * the file by rename, and refusal to rewrite files the store cannot read or decode. Further cases
 * cover keeping hand-made lines, the read-only scope, a full disk, and which store Settings()
 * answers with.
 */
#include "platform/Settings.h"

#include "platform/SettingsFile.h"
#include "platform/SettingsReadOnly.h"
#include "support/FullDisk.h"
#include "support/FuzzSeed.h"
#include "support/LocaleScope.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares the same as an
// empty one.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SettingsTest : public TempDirTest
{
protected:
    QString fileName() const { return path(QStringLiteral("Korvalind/Rondisc.ini")); }
    // No directory is made here: the first write creates the Korvalind directory and the file, as
    // ReadsCreateNothingAndWritesCreateTheSection relies on.
    TNZRegIniFile settings { fileName() };
};

TEST_F(SettingsTest, IntegersAndBooleansParseAsTheirTextSays)
{
    struct Case
    {
        const char *stored;
        int asInteger; // read with default -7
        bool asBool; // read with default true
        bool asBoolDefaultFalse;
    };
    // Worked cases: "abc", the empty text, "1.5" and "99999999999", which overflows int, are not
    // integers, so ReadInteger gives -7 and ReadBool gives whichever default it was passed; " 12 "
    // reads as 12 despite its spaces, and any non-zero integer, even -5, is true.
    const Case cases[] = {
        { "2", 2, true, true },
        { "0", 0, false, false },
        { "1", 1, true, true },
        { "-5", -5, true, true },
        { "abc", -7, true, false },
        { "", -7, true, false },
        { " 12 ", 12, true, true },
        { "1.5", -7, true, false },
        { "99999999999", -7, true, false },
    };
    for (const Case &c : cases) {
        // The same key is overwritten for each case, so each read sees only that case's text.
        ASSERT_TRUE(settings.WriteString(
            QStringLiteral("Allgemein"), QStringLiteral("Wert"), QString::fromLatin1(c.stored)));
        EXPECT_EQ(settings.ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("Wert"), -7), c.asInteger)
            << c.stored;
        EXPECT_EQ(settings.ReadBool(QStringLiteral("Allgemein"), QStringLiteral("Wert"), true), c.asBool)
            << c.stored;
        EXPECT_EQ(settings.ReadBool(QStringLiteral("Allgemein"), QStringLiteral("Wert"), false),
            c.asBoolDefaultFalse)
            << c.stored;
    }
}

TEST_F(SettingsTest, WritesStoreTheDocumentedText)
{
    // Booleans are stored as "1" and "0", integers as plain decimal text.
    settings.WriteBool(QStringLiteral("Allgemein"), QStringLiteral("Gitter"), true);
    settings.WriteBool(QStringLiteral("Allgemein"), QStringLiteral("Preview"), false);
    settings.WriteInteger(QStringLiteral("Allgemein"), QStringLiteral("Gitterfarbe"), 15790320);
    EXPECT_EQ(
        settings.ReadString(QStringLiteral("Allgemein"), QStringLiteral("Gitter"), {}), QStringLiteral("1"));
    EXPECT_EQ(
        settings.ReadString(QStringLiteral("Allgemein"), QStringLiteral("Preview"), {}), QStringLiteral("0"));
    EXPECT_EQ(settings.ReadString(QStringLiteral("Allgemein"), QStringLiteral("Gitterfarbe"), {}),
        QStringLiteral("15790320"));
}

// A value written in one language reads the same in every other: the store
// has one number format, a decimal point.
TEST_F(SettingsTest, FloatsAreStoredInOneFormatWhateverTheLanguage)
{
    {
        // LocaleScope switches the locale for this block; a German locale would write the decimal
        // comma, which the store must not use.
        const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        settings.WriteFloat(QStringLiteral("Raster"), QStringLiteral("Gitterweite2"), 0.5);
        EXPECT_EQ(settings.ReadString(QStringLiteral("Raster"), QStringLiteral("Gitterweite2"), {}),
            QStringLiteral("0.5"));
        EXPECT_DOUBLE_EQ(
            settings.ReadFloat(QStringLiteral("Raster"), QStringLiteral("Gitterweite2"), 9), 0.5);

        // No digit grouping, and up to 15 significant digits.
        settings.WriteFloat(QStringLiteral("Drucker"), QStringLiteral("OffsetX"), 1234.5);
        EXPECT_EQ(settings.ReadString(QStringLiteral("Drucker"), QStringLiteral("OffsetX"), {}),
            QStringLiteral("1234.5"));
        // The double sum is a hair above 0.3; fifteen significant digits print it as "0.3".
        settings.WriteFloat(QStringLiteral("Drucker"), QStringLiteral("OffsetY"), 0.1 + 0.2);
        EXPECT_EQ(settings.ReadString(QStringLiteral("Drucker"), QStringLiteral("OffsetY"), {}),
            QStringLiteral("0.3"));
        settings.WriteFloat(QStringLiteral("Drucker"), QStringLiteral("Gross"), -2.5e20);
        EXPECT_DOUBLE_EQ(settings.ReadFloat(QStringLiteral("Drucker"), QStringLiteral("Gross"), 0), -2.5e20);

        // Text that is no number gives the default back.
        settings.WriteString(QStringLiteral("Drucker"), QStringLiteral("Kaputt"), QStringLiteral("zwei"));
        EXPECT_DOUBLE_EQ(settings.ReadFloat(QStringLiteral("Drucker"), QStringLiteral("Kaputt"), 7.25), 7.25);
    }
    const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    // The values written under the German locale read back unchanged under English.
    EXPECT_DOUBLE_EQ(settings.ReadFloat(QStringLiteral("Raster"), QStringLiteral("Gitterweite2"), 9), 0.5);
    EXPECT_DOUBLE_EQ(settings.ReadFloat(QStringLiteral("Drucker"), QStringLiteral("OffsetX"), 9), 1234.5);
    settings.WriteFloat(QStringLiteral("Raster"), QStringLiteral("Gitterweite2"), 0.25);
    EXPECT_EQ(settings.ReadString(QStringLiteral("Raster"), QStringLiteral("Gitterweite2"), {}),
        QStringLiteral("0.25"));
}

// Older versions wrote the decimal comma of a German desktop; such a value
// still reads in any language, a comma that can only be grouping does not.
TEST_F(SettingsTest, FloatsWithTheOldDecimalCommaStillRead)
{
    for (const QLocale::Language language : { QLocale::English, QLocale::German }) {
        const LocaleScope locale(language);
        // A lone comma with no point can only be a decimal comma, so "-1,5" reads as -1.5.
        settings.WriteString(QStringLiteral("Drucker"), QStringLiteral("OffsetX"), QStringLiteral("-1,5"));
        EXPECT_DOUBLE_EQ(settings.ReadFloat(QStringLiteral("Drucker"), QStringLiteral("OffsetX"), 9), -1.5);
        // A comma before a point can only group digits, so the whole text is rejected and the
        // default 9 returned.
        settings.WriteString(QStringLiteral("Drucker"), QStringLiteral("OffsetX"), QStringLiteral("1,234.5"));
        EXPECT_DOUBLE_EQ(settings.ReadFloat(QStringLiteral("Drucker"), QStringLiteral("OffsetX"), 9), 9);
    }
}

TEST_F(SettingsTest, ReadsCreateNothingAndWritesCreateTheSection)
{
    // A missing section yields the default and an empty key list without creating the file.
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Fehlt"), QStringLiteral("Wert"), 42), 42);
    EXPECT_TRUE(settings.ReadSection(QStringLiteral("Fehlt")).isEmpty());
    EXPECT_FALSE(QFile::exists(fileName()));

    settings.WriteInteger(QStringLiteral("Da"), QStringLiteral("Wert"), 1);
    const QByteArray before = fileBytes(fileName());
    EXPECT_EQ(settings.ReadString(QStringLiteral("Fehlt"), QStringLiteral("Wert"), QStringLiteral("d")),
        QStringLiteral("d"));
    // Even with the file present, reading a missing section leaves its bytes unchanged.
    EXPECT_EQ(fileBytes(fileName()), before);

    settings.WriteString(QStringLiteral("Fehlt"), QStringLiteral("Wert"), QStringLiteral("x"));
    EXPECT_EQ(settings.ReadSection(QStringLiteral("Fehlt")), QStringList { QStringLiteral("Wert") });
}

TEST_F(SettingsTest, EveryWriteIsSeenByTheNextReadOfAnyInstance)
{
    // A second instance on the same file: each read returns what the other instance just wrote, so
    // neither may answer from a stale copy.
    TNZRegIniFile other(fileName());
    // An empty section names the base key, whose entries are written before any section header.
    settings.WriteString(QString(), QStringLiteral("Sprache"), QStringLiteral("5"));
    EXPECT_EQ(other.ReadInteger(QString(), QStringLiteral("Sprache"), -99), 5);
    other.WriteInteger(QString(), QStringLiteral("Sprache"), 3);
    EXPECT_EQ(settings.ReadInteger(QString(), QStringLiteral("Sprache"), -99), 3);
    // The base key needs no section header.
    EXPECT_TRUE(fileBytes(fileName()).startsWith("Sprache=3\n"));
}

TEST_F(SettingsTest, SectionsNestAndNamesIgnoreCase)
{
    // A backslash nests a section; a sibling whose name only begins with the same letters stays
    // apart.
    settings.WriteInteger(QStringLiteral("Druckoption\\HP LaserJet"), QStringLiteral("Druckstil"), 1);
    settings.WriteInteger(QStringLiteral("Druckoption"), QStringLiteral("Alt"), 2);
    settings.WriteInteger(QStringLiteral("Druckoptionen"), QStringLiteral("Andere"), 3);
    EXPECT_EQ(
        settings.ReadInteger(QStringLiteral("druckoption\\hp laserjet"), QStringLiteral("DRUCKSTIL"), 0), 1);
    EXPECT_TRUE(fileBytes(fileName()).contains("[Druckoption\\HP LaserJet]\n"));

    // A write differing only in case updates the existing key and keeps its first spelling.
    settings.WriteInteger(QStringLiteral("DRUCKOPTION"), QStringLiteral("alt"), 4);
    EXPECT_EQ(settings.ReadSection(QStringLiteral("Druckoption")), QStringList { QStringLiteral("Alt") });
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Druckoption"), QStringLiteral("Alt"), 0), 4);

    // Erasing a section also erases the sections nested under it, but not "Druckoptionen", which
    // merely shares the prefix.
    EXPECT_TRUE(settings.EraseSection(QStringLiteral("Druckoption")));
    EXPECT_EQ(
        settings.ReadInteger(QStringLiteral("Druckoption\\HP LaserJet"), QStringLiteral("Druckstil"), 0), 0);
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Druckoptionen"), QStringLiteral("Andere"), 0), 3);

    settings.WriteString(QStringLiteral("RecentFiles"), QStringLiteral("File0"), QStringLiteral("a"));
    settings.WriteString(QStringLiteral("RecentFiles"), QStringLiteral("File1"), QStringLiteral("b"));
    // Deleting a key matches its name case-insensitively.
    EXPECT_TRUE(settings.DeleteKey(QStringLiteral("RecentFiles"), QStringLiteral("file0")));
    EXPECT_EQ(settings.ReadSection(QStringLiteral("RecentFiles")), QStringList { QStringLiteral("File1") });
}

TEST_F(SettingsTest, AnyTextSurvivesTheFile)
{
    // Values carrying separators, line breaks, a backslash path, edge spaces, brackets, a comment
    // marker, non-ASCII characters and the empty string.
    const QString values[] = {
        QStringLiteral("a=b=c"),
        QStringLiteral("zwei\nZeilen\r\n"),
        QStringLiteral("C:\\Etiketten\\n.rdk"),
        QStringLiteral("  Leerzeichen "),
        QStringLiteral("[Kopf]"),
        QStringLiteral("Grüße ★"),
        QStringLiteral("; kein Kommentar"),
        QString(),
    };
    const QString names[]
        = { QStringLiteral("[x]"), QStringLiteral("a=b"), QStringLiteral(";n"), QStringLiteral("\\") };
    // The section name carries a closing bracket, a percent sign and a line break with a second
    // bracketed name.
    const QString section = QStringLiteral("Druckoption\\Drucker ]100%\n[zwei]");
    int i = 0;
    for (const QString &value : values) {
        // Names cycle through four awkward forms with the index appended, so each is unique: i = 5
        // gives "a=b5".
        const QString name = names[i % 4] + QString::number(i);
        ASSERT_TRUE(settings.WriteString(section, name, value));
        ++i;
    }
    i = 0;
    for (const QString &value : values) {
        const QString name = names[i % 4] + QString::number(i);
        EXPECT_EQ(settings.ReadString(section, name, QStringLiteral("fehlt")), value) << i;
        ++i;
    }
    // Exactly eight keys come back, so no odd name was split into several or merged with another.
    EXPECT_EQ(settings.ReadSection(section).size(), qsizetype(std::size(values)));
}

TEST_F(SettingsTest, WritesReplaceTheFileAtomically)
{
    settings.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
    // Zero-initialised so a failed stat leaves no stray inode number.
    struct stat before
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(fileName()).constData(), &before), 0);
    settings.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2"));
    struct stat after
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(fileName()).constData(), &after), 0);
    // A new file renamed over the old one, never the old one rewritten in place.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(settings.ReadString(QStringLiteral("A"), QStringLiteral("x"), {}), QStringLiteral("2"));
}

TEST_F(SettingsTest, AFileItCannotReadIsNeverOverwritten)
{
    QFile file(fileName());
    ASSERT_TRUE(QDir().mkpath(dirPath() + QStringLiteral("/Korvalind")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray line("Wert=1\n");
    // Writes just over 8 MiB of well-formed lines, more than the store will read.
    for (qint64 written = 0; written <= 8 * 1024 * 1024; written += line.size())
        file.write(line);
    file.close();
    const qint64 size = QFileInfo(fileName()).size();

    // A file too large to read gives defaults, the write fails and the file keeps its size.
    EXPECT_EQ(settings.ReadInteger(QString(), QStringLiteral("Wert"), 9), 9);
    EXPECT_FALSE(settings.WriteInteger(QString(), QStringLiteral("Neu"), 1));
    EXPECT_EQ(QFileInfo(fileName()).size(), size);
}

TEST_F(SettingsTest, WritingKeepsWhatTheProgramDoesNotKnow)
{
    ASSERT_TRUE(QDir().mkpath(dirPath() + QStringLiteral("/Korvalind")));
    // Carriage-return line ends, comments, a line without '=', a repeated key and an unknown
    // nested section, all of which a rewrite must keep.
    const QByteArray handMade = "; written by hand\r\n"
                                "InstallDir=/opt/rondisc\r\n"
                                "\r\n"
                                "[Allgemein]\r\n"
                                "# another comment\r\n"
                                "Gitterfarbe=15790320\r\n"
                                "a line without separator\r\n"
                                "Gitterfarbe=2\r\n"
                                "Fremd=wert\r\n"
                                "\r\n"
                                "[Unbekannt\\Tief]\r\n"
                                "x=1\r\n";
    QFile file(fileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(handMade);
    file.close();
    saveFuzzSeed(QStringLiteral("settings_file"), QStringLiteral("handmade.ini"), handMade);

    // Rewriting a value as it is changes nothing at all.
    EXPECT_TRUE(
        settings.WriteString(QString(), QStringLiteral("InstallDir"), QStringLiteral("/opt/rondisc")));
    // Writing an unchanged value leaves every byte in place, carriage returns included.
    EXPECT_EQ(fileBytes(fileName()), handMade);
    // The first of repeated names counts.
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("Gitterfarbe"), 0), 15790320);

    ASSERT_TRUE(
        settings.WriteString(QStringLiteral("Allgemein"), QStringLiteral("Fremd"), QStringLiteral("neu")));
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("Allgemein"), QStringLiteral("Raster"), 5));
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("Neu"), QStringLiteral("y"), 2));
    ASSERT_TRUE(settings.DeleteKey(QStringLiteral("Unbekannt\\Tief"), QStringLiteral("x")));
    // Lines left untouched keep their "\r\n"; a changed or new line ends in "\n"; a new key
    // follows the section's last key, before its blank line; a deleted key's line goes; and a new
    // section goes at the end after a blank line.
    EXPECT_EQ(fileBytes(fileName()),
        QByteArray("; written by hand\r\n"
                   "InstallDir=/opt/rondisc\r\n"
                   "\r\n"
                   "[Allgemein]\r\n"
                   "# another comment\r\n"
                   "Gitterfarbe=15790320\r\n"
                   "a line without separator\r\n"
                   "Gitterfarbe=2\r\n"
                   "Fremd=neu\n"
                   "Raster=5\n"
                   "\r\n"
                   "[Unbekannt\\Tief]\r\n"
                   "\n"
                   "[Neu]\n"
                   "y=2\n"));
}

TEST_F(SettingsTest, AFileThatIsNoUtf8TextIsNeverRewritten)
{
    ASSERT_TRUE(QDir().mkpath(dirPath() + QStringLiteral("/Korvalind")));
    const QString text = QStringLiteral("[Allgemein]\r\nWert=1\r\n");
    // Text with a UTF-16 byte order mark, text holding NUL bytes, and a Latin-1 byte that is not
    // valid UTF-8.
    const QByteArray cases[] = {
        QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2).prepend("\xFF\xFE"),
        QByteArray("Wert=1\n\x00\x01\x02 binary", 17),
        QByteArray("Wert=\xE4\n"), // Latin-1, not UTF-8
    };
    for (const QByteArray &bytes : cases) {
        QFile file(fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        EXPECT_FALSE(settings.WriteInteger(QString(), QStringLiteral("Neu"), 1));
        EXPECT_FALSE(settings.DeleteKey(QString(), QStringLiteral("Wert")));
        // Neither the failed write nor the failed delete changed a byte.
        EXPECT_EQ(fileBytes(fileName()), bytes);
    }
    // A FIFO is neither waited on nor replaced.
    QFile::remove(fileName());
    // A read from the FIFO gives the default without blocking on it, and the write fails without
    // putting a regular file in its place.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fileName()).constData(), 0600), 0);
    EXPECT_EQ(settings.ReadInteger(QString(), QStringLiteral("Wert"), 9), 9);
    EXPECT_FALSE(settings.WriteInteger(QString(), QStringLiteral("Neu"), 1));
    EXPECT_TRUE(QFileInfo(fileName()).exists() && !QFileInfo(fileName()).isFile());
}

TEST_F(SettingsTest, AReadOnlyStoreReadsButNeverWrites)
{
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("A"), QStringLiteral("x"), 1));
    const QByteArray before = fileBytes(fileName());
    // While this scope lives, reads work but every write, delete and erase returns false.
    const SettingsReadOnlyScope readOnly;
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("A"), QStringLiteral("x"), 0), 1);
    EXPECT_FALSE(settings.WriteInteger(QStringLiteral("A"), QStringLiteral("x"), 2));
    EXPECT_FALSE(settings.DeleteKey(QStringLiteral("A"), QStringLiteral("x")));
    EXPECT_FALSE(settings.EraseSection(QStringLiteral("A")));
    EXPECT_EQ(fileBytes(fileName()), before);
    {
        // A nested scope given false allows writes again until it ends, after which the outer
        // scope applies once more.
        const SettingsReadOnlyScope writable(false);
        EXPECT_TRUE(settings.WriteInteger(QStringLiteral("A"), QStringLiteral("x"), 2));
    }
    EXPECT_FALSE(settings.WriteInteger(QStringLiteral("A"), QStringLiteral("x"), 3));
}

TEST_F(SettingsTest, AFullDiskKeepsTheOldFile)
{
    // A small file system whose free space the test controls.
    FullDisk disk;
    ASSERT_TRUE(disk.IsValid());
    TNZRegIniFile onDisk(disk.Path(QStringLiteral("Rondisc.ini")));
    ASSERT_TRUE(onDisk.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1")));
    const QByteArray before = fileBytes(onDisk.fileName());
    // With no space left the bigger write fails.
    disk.LeaveFree(0);
    EXPECT_FALSE(onDisk.WriteString(QStringLiteral("A"), QStringLiteral("y"), QString(8192, u'y')));
    disk.Release();
    // The old contents survive the failed write.
    EXPECT_EQ(fileBytes(onDisk.fileName()), before);
    // Only the settings file is left in the directory; no half-written temporary file remains.
    EXPECT_EQ(disk.Entries(), QStringList { QStringLiteral("Rondisc.ini") });
}

TEST_F(SettingsTest, InstallationDecidesWhatSettingsAnswers)
{
    // Settings() answers with the installed store while a SettingsInstallation lives, then with
    // the default store again, whose file ends in Korvalind/Rondisc.ini.
    TNZRegIniFile &before = Settings();
    {
        const SettingsInstallation installed(settings);
        EXPECT_EQ(&Settings(), &settings);
    }
    EXPECT_EQ(&Settings(), &before);
    EXPECT_TRUE(before.fileName().endsWith(QStringLiteral("/Korvalind/Rondisc.ini")));
}

} // namespace
