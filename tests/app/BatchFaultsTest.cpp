// The batch commands against faults from outside: a full disk, output over
// its own input, special files, read-only output, damaged input and the
// user's settings file. The last tests run the program itself.
#include "app/BatchExport.h"
#include "app/BatchPrint.h"
#include "app/CommandLine.h"
#include "core/localisation/FileFaultText.h"
#include "core/localisation/Localizer.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/Rechteck.h"
#include "io/EtikettFiler.h"
#include "platform/Settings.h"
#include "print/PrinterSupport.h"
#include "support/FullDisk.h"
#include "support/ImageProbe.h"
#include "support/LocaleScope.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns an empty array when the file cannot be opened, so an output that has vanished compares
// unequal to its old content.
QByteArray ReadAll(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the whole array was written.
bool WriteAll(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// lstat does not follow links, so a symlink reports S_IFLNK; the result is 0 when the name does
// not exist.
mode_t TypeOf(const QString &name)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(name).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// Messages name files with the platform's separators, so expected texts pass through this too.
QString Shown(const QString &file)
{
    return QDir::toNativeSeparators(file);
}

// Fixture shared by both runners. Export and Print each clear messages and return the exit code,
// and Expected builds the exact line that a file fault prints.
class BatchFaults : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The settings live in an ini file inside the temporary folder.
        settings = std::make_unique<TNZRegIniFile>(path(QStringLiteral("Rondisc.ini")));
        installed = std::make_unique<SettingsInstallation>(*settings);
    }

    // A 2 x 5 sheet of 90 x 50 mm labels whose design holds a red box; with
    // |width| 0 the labels have no size.
    QString WriteDesignFile(const QString &name = QStringLiteral("label.rdk"), float width = 90)
    {
        LabelDocument document;
        TEtikett &stock = document.Stock();
        stock.SetLabelWidth(width);
        // With width 0 the height is 0 as well, so the label has no area at all.
        stock.SetLabelHeight(width > 0 ? 50 : 0);
        stock.SetColumns(2);
        stock.SetRows(5);
        TEinzelEtikett &design = *document.AddDesign();
        auto box = std::make_unique<TRechteck>(&design);
        box->SetCenterX(20);
        box->SetCenterY(10);
        box->SetWidth(30);
        box->SetHeight(12);
        box->SetFillColor(0x0000FF);
        design.AddFigure(std::move(box), false);
        const QString file = path(name);
        TEtikettFiler().SaveDocument(document, file);
        return file;
    }

    int Export(const QString &input, const QString &output, int dpi = 300)
    {
        ExportRequest request;
        request.input = input;
        request.output = output;
        request.dpi = dpi;
        // The format follows the extension, as the command line would choose it; anything else
        // becomes PNG.
        request.format = output.endsWith(QLatin1String(".svg")) ? ExportRequest::Format::Svg
            : output.endsWith(QLatin1String(".pdf"))            ? ExportRequest::Format::Pdf
                                                                : ExportRequest::Format::Png;
        messages.clear();
        QTextStream stream(&messages);
        return BatchExport::Run(request, stream);
    }

    int Print(const QString &input, const QString &pdf)
    {
        BatchPrintOptions options;
        options.requested = true;
        options.file = input;
        options.pdf = pdf;
        messages.clear();
        QTextStream stream(&messages);
        return BatchPrint(options).Run(support, stream);
    }

    // The whole expected output: the prefix, the fault text for the key and file, and one newline.
    QString Expected(const char *key, const QString &file, FileFault fault) const
    {
        return QStringLiteral("rondisc: ") + FileFaultMessage(QString::fromLatin1(key), file, fault)
            + QLatin1Char('\n');
    }

    // settings is declared before installed, which is given *settings, so the installation is
    // destroyed first.
    std::unique_ptr<TNZRegIniFile> settings;
    std::unique_ptr<SettingsInstallation> installed;
    TPrinterSupport support;
    QString messages;
};

TEST_F(BatchFaults, AFullDiskKeepsTheOldOutputAndFails)
{
    const QString input = WriteDesignFile();
    FullDisk disk;
    // The test stops here when the disk could not be set up.
    ASSERT_TRUE(disk.IsValid());
    struct Case
    {
        QString name;
        bool print;
        int dpi;
        qint64 free; // bytes left: less than the new output needs
    };
    const Case cases[] = {
        { QStringLiteral("o.png"), false, 300, 0 },
        { QStringLiteral("big.png"), false, 2400, 16 * 1024 }, // a truncated PNG before
        { QStringLiteral("o.svg"), false, 300, 0 },
        { QStringLiteral("o.pdf"), false, 1200, 0 },
        { QStringLiteral("p.pdf"), true, 300, 0 },
    };
    for (const Case &c : cases) {
        const QString out = disk.Path(c.name);
        // An old output of the same kind, made while there was space.
        ASSERT_EQ(c.print ? Print(input, out) : Export(input, out, 150), 0) << messages.toStdString();
        const QByteArray old = ReadAll(out);
        ASSERT_GT(old.size(), 0);
        // Space is taken away only after the old output exists, so the first run always has room.
        disk.LeaveFree(c.free);
        EXPECT_EQ(c.print ? Print(input, out) : Export(input, out, c.dpi), 1) << c.name.toStdString();
        // Released before reading back, so the comparison does not depend on free space.
        disk.Release();
        // The failed write must leave the earlier file intact byte for byte, not a truncated one.
        EXPECT_EQ(ReadAll(out), old) << c.name.toStdString();
        // The printer writes the PDF itself and does not say why it failed;
        // the check of the finished file does.
        EXPECT_EQ(messages,
            Expected("IDS_CANNOTSAVEFILE", out, c.print ? FileFault::Incomplete : FileFault::DiskFull));
        // Nothing besides the output is left on the disk, so any temporary copy was removed.
        EXPECT_EQ(disk.Entries(), QStringList { c.name });
        // Frees the disk for the next case.
        QFile::remove(out);
    }
}

TEST_F(BatchFaults, OutputOverItsOwnInputIsRefused)
{
    const QString input = WriteDesignFile();
    const QByteArray design = ReadAll(input);
    ASSERT_TRUE(QFile::link(input, path("soft.rdk")));
    ASSERT_EQ(
        ::link(QFile::encodeName(input).constData(), QFile::encodeName(path("hard.rdk")).constData()), 0);
    // The same file spelled four ways: as given, through a ./ step, through a symlink and through
    // a hard link.
    const QString outputs[] = {
        input,
        dirPath() + QStringLiteral("/./label.rdk"),
        path("soft.rdk"),
        path("hard.rdk"),
    };
    for (const QString &output : outputs) {
        const QString expected = QStringLiteral("rondisc: ")
            + FormatText(QStringLiteral("IDS_OUTPUTISINPUT"), { Shown(output) }) + QLatin1Char('\n');
        // Exit code 2 marks this refusal, set apart from the 1 of write failures; both runners
        // print the same text.
        EXPECT_EQ(Export(input, output), 2) << output.toStdString();
        EXPECT_EQ(messages, expected);
        EXPECT_EQ(Print(input, output), 2) << output.toStdString();
        EXPECT_EQ(messages, expected);
        // The design file is never touched.
        EXPECT_EQ(ReadAll(input), design);
    }
    // The input named through a link is the same file too.
    EXPECT_EQ(Export(path("soft.rdk"), input), 2);
    // The link is still a link and has not been replaced by a regular file.
    EXPECT_EQ(TypeOf(path("soft.rdk")), mode_t(S_IFLNK));
}

TEST_F(BatchFaults, SpecialFilesAreNeverReplacedNorWaitedOn)
{
    const QString input = WriteDesignFile();
    // A device as output is written directly: /dev/full reports the full disk.
    EXPECT_EQ(Export(input, QStringLiteral("/dev/full")), 1);
    EXPECT_EQ(messages, Expected("IDS_CANNOTSAVEFILE", QStringLiteral("/dev/full"), FileFault::DiskFull));
    // The device is still a character device after the failed write.
    EXPECT_EQ(TypeOf(QStringLiteral("/dev/full")), mode_t(S_IFCHR));
    // Writing into /dev/null succeeds with exit 0.
    EXPECT_EQ(Export(input, QStringLiteral("/dev/null")), 0) << messages.toStdString();
    EXPECT_EQ(TypeOf(QStringLiteral("/dev/null")), mode_t(S_IFCHR));
    // A PDF printed there could not be checked, so print refuses devices.
    EXPECT_EQ(Print(input, QStringLiteral("/dev/null")), 1);
    EXPECT_EQ(messages, Expected("IDS_CANNOTSAVEFILE", QStringLiteral("/dev/null"), FileFault::NotRegular));
    EXPECT_EQ(TypeOf(QStringLiteral("/dev/null")), mode_t(S_IFCHR));

    const QString fifo = path("pipe");
    // A named pipe with nothing reading at the other end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(Export(input, fifo), 1); // nobody reads it
    EXPECT_EQ(messages, Expected("IDS_CANNOTSAVEFILE", fifo, FileFault::NoReader));
    // As input, the pipe is refused as not a regular file, by export and print alike.
    EXPECT_EQ(Export(fifo, path("out.png")), 1);
    EXPECT_EQ(messages, Expected("IDS_CANNOTREADFILE", fifo, FileFault::NotRegular));
    EXPECT_EQ(Print(fifo, path("out.pdf")), 1);
    EXPECT_EQ(messages, Expected("IDS_CANNOTREADFILE", fifo, FileFault::NotRegular));
    EXPECT_EQ(TypeOf(fifo), mode_t(S_IFIFO));
    // Neither failed run created an output.
    EXPECT_FALSE(QFile::exists(path("out.png")) || QFile::exists(path("out.pdf")));
}

TEST_F(BatchFaults, PrintingIntoAPdfIsAsCarefulAsExporting)
{
    const QString input = WriteDesignFile();
    const QString locked = path("locked.pdf");
    ASSERT_TRUE(WriteAll(locked, "keep me"));
    // Read-only for owner and group, so replacing the file must fail.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    for (const bool print : { false, true }) {
        // Both runners refuse with IDS_CANNOTSAVEFILE2, which names only the file, not a fault.
        EXPECT_EQ(print ? Print(input, locked) : Export(input, locked), 1);
        EXPECT_EQ(messages,
            QStringLiteral("rondisc: ") + FormatText(QStringLiteral("IDS_CANNOTSAVEFILE2"), { Shown(locked) })
                + QLatin1Char('\n'));
        // The old content survives.
        EXPECT_EQ(ReadAll(locked), QByteArray("keep me"));

        // A folder that does not exist gives the FolderMissing fault.
        const QString missing = path("no/folder.pdf");
        EXPECT_EQ(print ? Print(input, missing) : Export(input, missing), 1);
        EXPECT_EQ(messages, Expected("IDS_CANNOTSAVEFILE", missing, FileFault::FolderMissing));
    }
    // No temporary file left behind.
    EXPECT_EQ(QDir(dirPath()).entryList(
                  QStringList { QStringLiteral("*.pdf*"), QStringLiteral(".*") }, QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("locked.pdf") });
}

TEST_F(BatchFaults, PrintReportsADamagedFileAsExportDoes)
{
    const QString input = WriteDesignFile();
    QByteArray bytes = ReadAll(input);
    // The box's pen style (an Integer, then the blue pen's Longint) gets the
    // Longint tag: a wrong tag the reader reads over.
    const qsizetype at = bytes.indexOf(QByteArray::fromHex("0200000000030000ff00"));
    // The pattern is found past the first byte, and only the first byte of the match is changed.
    ASSERT_GT(at, 0);
    bytes[at] = '\x03';
    const QString damaged = path("damaged.rdk");
    ASSERT_TRUE(WriteAll(damaged, bytes));

    // The export still succeeds with exit 0, but it prints a warning.
    EXPECT_EQ(Export(damaged, path("out.png")), 0);
    const QString exported = messages;
    EXPECT_TRUE(exported.startsWith(QStringLiteral("rondisc: "))) << exported.toStdString();
    // Longer than the nine-character prefix, so some text follows it.
    EXPECT_GT(exported.size(), 10);
    EXPECT_EQ(Print(damaged, path("out.pdf")), 0);
    // Print prints the same warning, character for character.
    EXPECT_EQ(messages, exported);
}

TEST_F(BatchFaults, ALabelWithoutSizeIsSaidSo)
{
    // Numbers are written with a decimal comma, hence 0,0 for both width and height.
    const LocaleScope german(QLocale::German);
    const QString input = WriteDesignFile(QStringLiteral("flat.rdk"), 0);
    // A label without size gives exit 1.
    EXPECT_EQ(Export(input, path("out.png")), 1);
    EXPECT_EQ(messages,
        QStringLiteral("rondisc: ")
            + FormatText(
                QStringLiteral("IDS_EXPORTEMPTYLABEL"), { QStringLiteral("0,0"), QStringLiteral("0,0") })
            + QLatin1Char('\n'));
}

// --- the program itself --------------------------------------------------------------------

class ProgramRun : public BatchFaults
{
protected:
    // Runs rondisc with a settings folder of its own; the exit code.
    int Run(const QStringList &arguments, const QString &lang = QStringLiteral("C.UTF-8"))
    {
        // The settings and data folders point into the temporary folder, and the offscreen
        // platform needs no display. LC_ALL is removed so that LANG alone picks the locale.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LANG"), lang);
        environment.remove(QStringLiteral("LC_ALL"));
        process.setProcessEnvironment(environment);
        // RONDISC_PROGRAM is a macro holding the program's path.
        process.start(QStringLiteral(RONDISC_PROGRAM), arguments);
        // Waits at most 60 seconds.
        EXPECT_TRUE(process.waitForFinished(60000));
        errors = QString::fromUtf8(process.readAllStandardError());
        // Returns -1 when the program crashed instead of exiting.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Where the program's settings land under the XDG_CONFIG_HOME that Run sets.
    QString SettingsFileName() const { return path(QStringLiteral("config/Korvalind/Rondisc.ini")); }

    QString errors;
};

TEST_F(ProgramRun, BatchCommandsLeaveTheSettingsFileAlone)
{
    const QString input = WriteDesignFile();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFileName()).absolutePath()));
    // Comments, a foreign key, a line without =, a duplicated key and a foreign section, all of
    // which must survive byte for byte.
    const QByteArray handMade = "; my own notes\nInstallDir=/somewhere/else\nno separator here\n\n"
                                "[Allgemein]\nSprache=0\nSprache=1\n[Fremd]\nx=y\n";
    ASSERT_TRUE(WriteAll(SettingsFileName(), handMade));
    struct stat before
    {
    };
    // Taken before the runs, for the inode compared at the end.
    ASSERT_EQ(::stat(QFile::encodeName(SettingsFileName()).constData(), &before), 0);

    // German number format: the resolution and the sizes still read right.
    for (const QString &lang : { QStringLiteral("C.UTF-8"), QStringLiteral("de_DE.UTF-8") }) {
        EXPECT_EQ(Run({ QStringLiteral("--export"), input, QStringLiteral("--dpi"), QStringLiteral("150"),
                          QStringLiteral("-o"), path("out.png") },
                      lang),
            0)
            << errors.toStdString();
        const QImage image(path("out.png"));
        // 90 / 25.4 x 150 = 531.5 and 50 / 25.4 x 150 = 295.3, both taken down to whole pixels.
        EXPECT_EQ(image.size(), QSize(531, 295)) << lang.toStdString(); // 90 x 50 mm at 150 dpi
        EXPECT_EQ(
            Run({ QStringLiteral("--print"), input, QStringLiteral("--pdf"), path("out.pdf") }, lang), 0)
            << errors.toStdString();
        // Checks only that a readable PDF came out.
        EXPECT_FALSE(ImageProbe::rasterisePdf(path("out.pdf"), 20).isNull());
    }
    // Not rewritten, not even replaced by an equal copy.
    struct stat after
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(SettingsFileName()).constData(), &after), 0);
    EXPECT_EQ(ReadAll(SettingsFileName()), handMade);
    // The same inode, so the file was not replaced by a new one.
    EXPECT_EQ(after.st_ino, before.st_ino);
    // No backup or temporary file sits beside it.
    EXPECT_EQ(QDir(QFileInfo(SettingsFileName()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("Rondisc.ini") });
}

TEST_F(ProgramRun, ExitCodesSayWhatWentWrong)
{
    const QString input = WriteDesignFile();
    // Output over input gives exit 2, and the message names the file.
    EXPECT_EQ(Run({ QStringLiteral("--export"), input, QStringLiteral("-o"), input }), 2);
    EXPECT_TRUE(errors.contains(Shown(input))) << errors.toStdString();
    // --print catches the ./ spelling as well.
    EXPECT_EQ(Run({ QStringLiteral("--print"), input, QStringLiteral("--pdf"),
                  dirPath() + QStringLiteral("/./label.rdk") }),
        2);
    // A full device gives exit 1.
    EXPECT_EQ(
        Run({ QStringLiteral("--export"), input, QStringLiteral("-o"), QStringLiteral("/dev/full") }), 1);
    EXPECT_EQ(TypeOf(QStringLiteral("/dev/full")), mode_t(S_IFCHR));
    EXPECT_EQ(Run({ QStringLiteral("--print"), input, QStringLiteral("--pdf"), path("no/folder.pdf") }), 1);
    EXPECT_TRUE(errors.contains(Shown(path("no/folder.pdf")))) << errors.toStdString();
    // No Qt painter warning leaks onto stderr.
    EXPECT_FALSE(errors.contains(QLatin1String("QPainter"))) << errors.toStdString();
    // The input still loads with its one design.
    EXPECT_EQ(TEtikettFiler().LoadDocument(input)->DesignCount(), 1);
}

} // namespace
