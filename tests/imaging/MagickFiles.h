#pragma once

#include "support/TempDir.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

// Test pictures written by ImageMagick's convert at run time, so the decoders
// are checked against files an independent writer produced.
class MagickFilesTest : public TempDirTest
{
protected:
    // Runs "convert <args...> <format:>name" in the test's folder and returns
    // the file's path; fails the test when convert fails.
    QString convert(const QStringList &args, const QString &name, const QString &format = {})
    {
        const QString target = path(name);
        QProcess process;
        process.start(QStringLiteral("convert"),
            QStringList(args) << (format.isEmpty() ? target : format + QLatin1Char(':') + target));
        const bool finished = process.waitForFinished(120000);
        EXPECT_TRUE(finished && process.exitCode() == 0)
            << "convert " << args.join(QLatin1Char(' ')).toStdString() << ": "
            << process.readAllStandardError().toStdString();
        return target;
    }

    // A 48 x 32 picture in four quadrants: red, lime / blue, white.
    static QStringList quadrants()
    {
        return QStringLiteral("-size 24x16 xc:red -size 24x16 xc:lime +append ( -size 24x16 xc:blue "
                              "-size 24x16 xc:white +append ) -append")
            .split(QLatin1Char(' '));
    }

    // A 48 x 32 picture, left half black, right half white.
    static QStringList blackWhite()
    {
        return QStringLiteral("-size 24x32 xc:black -size 24x32 xc:white +append").split(QLatin1Char(' '));
    }
};
