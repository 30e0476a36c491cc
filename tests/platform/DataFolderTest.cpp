/*
 * Tests DataFolderLocation, which derives the user's data folder from a data home and a program
 * folder. The folder is created below the data home, with a fallback to the program folder when
 * that fails. Its file() method moves a file out of the program folder the first time it is asked
 * for. The fixture makes only the program folder, so creating the folder below the data home is
 * left to the code under test.
 */
#include "platform/DataFolder.h"

#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class DataFolderTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(programDir()));
    }
    QString programDir() const { return path(QStringLiteral("program")); }
    QString dataHome() const { return path(QStringLiteral("data")); }

    static void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readFile(const QString &name)
    {
        QFile file(name);
        // A file that can't be opened reads as an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(DataFolderTest, FolderIsCreatedBelowTheDataHome)
{
    const DataFolderLocation location(dataHome(), programDir());
    // The returned folder ends in a slash, so file names are appended to it directly.
    EXPECT_EQ(location.folder(), dataHome() + QStringLiteral("/Korvalind/Rondisc/"));
    EXPECT_TRUE(QDir(location.folder()).exists());
}

TEST_F(DataFolderTest, FallsBackToTheProgramFolder)
{
    // A plain file where the data home should be blocks creating any folder beneath it.
    writeFile(dataHome(), "a file where the folder should be");
    EXPECT_EQ(DataFolderLocation(dataHome(), programDir()).folder(), programDir() + u'/');
    // An empty data home also falls back, with a slash appended to the program folder.
    EXPECT_EQ(DataFolderLocation(QString(), programDir()).folder(), programDir() + u'/');
}

TEST_F(DataFolderTest, MovesAFileLeftInTheProgramFolderOnce)
{
    const DataFolderLocation location(dataHome(), programDir());
    writeFile(programDir() + QStringLiteral("/Gradient.ini"), "[Blau]\n");

    const QString moved = location.file(QStringLiteral("Gradient.ini"));
    EXPECT_EQ(moved, location.folder() + QStringLiteral("Gradient.ini"));
    EXPECT_EQ(readFile(moved), QByteArray("[Blau]\n"));
    // Moving removes the program-folder copy.
    EXPECT_FALSE(QFile::exists(programDir() + QStringLiteral("/Gradient.ini")));

    // A later copy in the program folder never replaces the user's file.
    writeFile(programDir() + QStringLiteral("/Gradient.ini"), "[Rot]\n");
    // The second call keeps the existing data-folder file and leaves the new program-folder copy
    // where it is.
    EXPECT_EQ(location.file(QStringLiteral("Gradient.ini")), moved);
    EXPECT_EQ(readFile(moved), QByteArray("[Blau]\n"));
    EXPECT_EQ(readFile(programDir() + QStringLiteral("/Gradient.ini")), QByteArray("[Rot]\n"));

    // A file found nowhere is simply named.
    EXPECT_EQ(
        location.file(QStringLiteral("custcolo.dat")), location.folder() + QStringLiteral("custcolo.dat"));
    // Naming a missing file creates nothing.
    EXPECT_FALSE(QFile::exists(location.folder() + QStringLiteral("custcolo.dat")));
}

TEST_F(DataFolderTest, UserFolderLiesInTheDataHomeOfTheUser)
{
    // The parameterless DataFolder() must end in the same subfolder and exist after the call.
    EXPECT_TRUE(DataFolder().endsWith(QStringLiteral("/Korvalind/Rondisc/")));
    EXPECT_TRUE(QDir(DataFolder()).exists());
}

} // namespace
