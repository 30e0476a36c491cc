/*
 * Checks the start-up windows: version text formatting, the splash picture's frame, the About
 * dialog's texts in English and as designed, and the error box's text. Tests that need translated
 * texts create a TLocalizer and keep a LocalizerInstallation alive for their whole body. Language
 * 1 gives the English texts expected here.
 */
#include "app/DlgInfo.h"
#include "app/FileInfo.h"
#include "app/RondiscApplication.h"
#include "app/Startbild.h"
#include "core/localisation/Localizer.h"
#include "platform/LocalizedError.h"
#include "support/GermanTable.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(StartUpWindows, VersionTextsPadTheParts)
{
    // Minor 5 becomes "05", and release 17 and build 201 are padded to four digits, "0017" and
    // "0201"; the short text keeps only major and minor.
    const TProjVersion version { 2, 5, 17, 201 };
    EXPECT_EQ(version.ShortText(), QStringLiteral("Version 2.05"));
    EXPECT_EQ(version.LongText(), QStringLiteral("Version 2.05.0017 Build 0201"));
    // The running program's version is the project's (1.0.0).
    EXPECT_EQ(TFileInfo::Instance().Version().LongText(), QStringLiteral("Version 1.00.0000 Build 0000"));
}

TEST(StartUpWindows, SplashShowsTheShortVersionInsideAOnePixelFrame)
{
    TStartbild splash;
    EXPECT_EQ(splash.VersionText(), QStringLiteral("Version 1.00"));
    const QImage picture = splash.grab().toImage();
    ASSERT_EQ(picture.size(), TStartbild::PictureSize);
    // The frame is black along the edge: the corner (0,0) and the middle of the right column are
    // black, while (1,1), just inside the frame, is not.
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(picture.width() - 1, picture.height() / 2), QColor(Qt::black));
    EXPECT_NE(picture.pixelColor(1, 1), QColor(Qt::black));
}

TEST(StartUpWindows, AboutShowsTheLongVersionInTheUsersLanguage)
{
    TLocalizer localizer;
    const LocalizerInstallation installed(localizer);
    localizer.SwitchLanguage(1);
    TDlgInfo dialog;
    dialog.translateForm();
    EXPECT_EQ(dialog.VersionText(), QStringLiteral("Version 1.00.0000 Build 0000"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(dialog.LicenceText(), QStringLiteral("© 2026 Korvalind. All rights reserved."));
}

TEST(StartUpWindows, AboutTextsAsDesignedAreTheGermanTable)
{
    const QTemporaryDir folder;
    const QString dumpFile = folder.filePath(QStringLiteral("rondisc.txt"));
    {
        // The localizer is given the file that the check below reads. The inner scope ends the
        // dialog, the installation and the localizer before ExpectDumpIsGermanTable opens the
        // file.
        TLocalizer dumping(true, dumpFile);
        const LocalizerInstallation installed(dumping);
        TDlgInfo dialog;
        dialog.translateForm();
    }
    ExpectDumpIsGermanTable(dumpFile, QStringLiteral("TDlgInfo"));
}

TEST(StartUpWindows, TheErrorBoxNamesTheProblem)
{
    TLocalizer localizer;
    const LocalizerInstallation installed(localizer);
    localizer.SwitchLanguage(1);
    // Both a LocalizedError and a plain std::runtime_error produce the fixed English heading, a
    // line break, and then the exception's message.
    EXPECT_EQ(
        RondiscApplication::ErrorText(std::make_exception_ptr(LocalizedError(QStringLiteral("Disk full")))),
        QStringLiteral("A problem has occurred:\nDisk full"));
    EXPECT_EQ(RondiscApplication::ErrorText(std::make_exception_ptr(std::runtime_error("bad_alloc"))),
        QStringLiteral("A problem has occurred:\nbad_alloc"));
}

} // namespace
