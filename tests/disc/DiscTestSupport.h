#pragma once

#include "FakeHttpServer.h"

#include "disc/CDInfo.h"
#include "disc/FreeDBCache.h"
#include "disc/ProxyPassword.h"
#include "io/FreeDBCacheFile.h"
#include "platform/Settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The three-track disc whose FreeDB id is 1502EC03.
inline const QString ThreeTrackToc = QStringLiteral("00:02:00 04:10:20 08:00:00 12:30:00");

// A test with an audio CD in a drive of its own (a table of contents given as
// text), the cache, the settings and the proxy passwords in a folder of the
// test's own.
class DiscTest : public ::testing::Test
{
protected:
    DiscTest()
        : sources([this] { return std::make_unique<TextTocSource>(toc); })
        , settings(dir.filePath(QStringLiteral("Rondisc.ini")))
        , settingsInstalled(settings)
        , passwordsInstalled(passwords)
    {
        InstallFreeDBCache(std::make_unique<TFreeDBCacheFile>(cacheFile()));
    }
    ~DiscTest() override { InstallFreeDBCache(nullptr); }

    QString cacheFile() const { return dir.filePath(QStringLiteral("FreeDBCache.dat")); }
    // Points the "Server" setting at |server| over plain HTTP.
    void useServer(const FakeHttpServer &server)
    {
        settings.WriteString(QStringLiteral("freedb"), QStringLiteral("Server"),
            QStringLiteral("127.0.0.1 http %1 /~cddb/cddb.cgi N000.00 W000.00 Test server").arg(server.port()));
    }

    QTemporaryDir dir;
    QString toc = ThreeTrackToc;
    TocSourceInstallation sources;
    TNZRegIniFile settings;
    SettingsInstallation settingsInstalled;
    RunPasswordStore passwords;
    ProxyPasswordInstallation passwordsInstalled;
};
