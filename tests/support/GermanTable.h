#pragma once

#include "core/localisation/MyMemIniFile.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Expects |section| of a localiser dump (what a form says as designed) to
// hold exactly the keys and texts of the same section of the German table:
// otherwise a switch back to German would leave texts of the previous
// language behind.
inline void ExpectDumpIsGermanTable(const QString &dumpFile, const QString &section)
{
    TMyMemIniFile dump;
    ASSERT_TRUE(dump.LoadFromFile(dumpFile));
    TMyMemIniFile german;
    QFile resource(QStringLiteral(":/lang/deu.lng"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    ASSERT_TRUE(german.LoadFromStream(resource));

    QStringList designed = dump.ReadSection(section);
    QStringList table = german.ReadSection(section);
    designed.sort();
    table.sort();
    EXPECT_EQ(designed.join(u' ').toStdString(), table.join(u' ').toStdString());
    for (const QString &key : designed)
        EXPECT_EQ(dump.ReadString(section, key, {}), german.ReadString(section, key, {}))
            << key.toStdString();
}
