#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Tests that build meaningful inputs hand them to the fuzzers as seeds: when
// RONDISC_FUZZ_SEEDS names a folder (scripts/fuzz sets it), |bytes| is saved
// as <folder>/<fuzzer>/<name>. Without the variable this does nothing.
inline void saveFuzzSeed(const QString &fuzzer, const QString &name, const QByteArray &bytes)
{
    const QString root = qEnvironmentVariable("RONDISC_FUZZ_SEEDS");
    if (root.isEmpty())
        return;
    const QDir dir(root + QLatin1Char('/') + fuzzer);
    if (!dir.mkpath(QStringLiteral(".")))
        return;
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}
