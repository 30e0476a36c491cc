/*
 * Tests the disc lookup against a CDDB-style HTTP service. It covers how TCDDBEntry parses an
 * entry's lines and how CDDBResponse splits a body into status and lines. It also covers the
 * query-then-read sequence of TCDDBConnect against a local FakeHttpServer, server and proxy
 * settings, the cache kept in a compound file, and the proxy password store. A lookup first posts
 * a cddb query; on a single match or one chosen through ChooseMatch it posts a read, parses the
 * entry and caches its lines under the drive's disc id. Failures surface as LocalizedError, whose
 * text ErrorOf returns so cases can compare it with localized messages.
 */
#include "DiscTestSupport.h"

#include "core/localisation/Localizer.h"
#include "disc/CDDBConnect.h"
#include "disc/CDDBEntry.h"
#include "io/KVCompoundFile.h"
#include "platform/DataFolder.h"
#include "platform/LocalizedError.h"
#include "support/FuzzSeed.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>

namespace {

// A full read reply: a 210 status line with category and disc id, the entry's key=value lines, and
// the '.' that ends it.
const QList<QByteArray> ReadResponse {
    "210 rock 1502ec03 CD database entry follows (until terminating `.')",
    "# xmcd",
    "DISCID=1502ec03",
    "DTITLE=The Band / Summer Songs",
    "DYEAR=2026",
    "TTITLE0=Intro",
    "TTITLE1=Long Road",
    "TTITLE2=Outro",
    "EXTD=",
    ".",
};

QStringList Lines(const QList<QByteArray> &lines)
{
    QStringList result;
    for (const QByteArray &line : lines)
        result.append(QString::fromUtf8(line));
    return result;
}

// Turns a LocalizedError into its text and no error into "no error", so cases compare strings; any
// other exception still propagates.
std::string ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const LocalizedError &error) {
        return error.text().toStdString();
    }
    return "no error";
}

// Answers queries with |query| and reads with the entry above.
FakeHttpServer::Handler Answering(QList<QByteArray> query)
{
    // The handler captures query by value because the server calls it after this function returns;
    // every command that is not a query gets the read reply.
    return [query](const FakeHttpServer::Request &request) {
        const QByteArray command = request.formValue("cmd");
        FakeHttpServer::Reply reply;
        reply.body = FakeHttpServer::cddb(command.startsWith("cddb+query") ? query : ReadResponse);
        return reply;
    };
}

} // namespace

TEST(CDDBEntry, ParseTakesTheFirstValueOfEachKey)
{
    // Rules from the cases: only the first value of a key counts, keys match in any case, a value
    // runs from the first '=', DTITLE splits at its first '/' with spaces trimmed or fills both
    // fields, titles run from TTITLE0 until one is missing or empty, and the category is the
    // status line's second word.
    const struct {
        const char *name;
        QList<QByteArray> lines;
        const char *artist;
        const char *title;
        QStringList tracks;
        const char *category;
    } cases[] = {
        { "title with a slash", ReadResponse, "The Band", "Summer Songs",
            { QStringLiteral("Intro"), QStringLiteral("Long Road"), QStringLiteral("Outro") }, "rock" },
        { "title without a slash", { "210 jazz 0a0b0c01", "DTITLE=Various Hits", "TTITLE0=One", "." },
            "Various Hits", "Various Hits", { QStringLiteral("One") }, "jazz" },
        { "empty TTITLE3 ends the titles",
            { "210 misc x", "DTITLE=A/B", "TTITLE0=a", "TTITLE1=b", "TTITLE2=c", "TTITLE3=", "TTITLE4=e", "." },
            "A", "B", { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }, "misc" },
        { "missing TTITLE1 ends the titles", { "210 misc x", "TTITLE0=a", "TTITLE2=c" }, "", "",
            { QStringLiteral("a") }, "misc" },
        { "continuation lines ignored, keys in any case",
            { "210 folk x", "dtitle=Artist With A Long Name / Album", "DTITLE= continued", "ttitle0=First part",
                "TTITLE0= of a long title", "TTitle1=Second", "." },
            "Artist With A Long Name", "Album", { QStringLiteral("First part"), QStringLiteral("Second") }, "folk" },
        { "slashes after the first stay in the title", { "210 rock x", "DTITLE=AC/DC / Live/Best Of" }, "AC",
            "DC / Live/Best Of", {}, "rock" },
        { "no lines at all", {}, "", "", {}, "" },
        { "values keep their equals signs", { "210 data x", "DTITLE=E=mc2", "TTITLE0==1", "." }, "E=mc2", "E=mc2",
            { QStringLiteral("=1") }, "data" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TCDDBEntry entry;
        // The stale title shows that Parse replaces TrackTitles rather than appending to it.
        entry.TrackTitles = QStringList { QStringLiteral("stale") };
        // EntryDiscId takes this argument, whatever id the status line carries.
        entry.Parse(Lines(c.lines), QStringLiteral("1502EC03"));
        EXPECT_EQ(entry.Artist.toStdString(), c.artist);
        EXPECT_EQ(entry.Title.toStdString(), c.title);
        EXPECT_EQ(entry.TrackTitles, c.tracks);
        EXPECT_EQ(entry.TitleCount(), c.tracks.size());
        EXPECT_EQ(entry.Category.toStdString(), c.category);
        EXPECT_EQ(entry.EntryDiscId, QStringLiteral("1502EC03"));
        QByteArray bytes;
        for (const QByteArray &line : c.lines)
            bytes += line + "\r\n";
        // Each case's lines, joined with CR LF as a server would send them, become a fuzzer seed.
        saveFuzzSeed(QStringLiteral("cddb_response"), QString::fromLatin1(c.name), bytes);
    }
}

TEST(CDDBResponse, StatusAndLinesOfABody)
{
    const struct {
        QByteArray body;
        int status;
        QStringList lines;
    } cases[] = {
        { "200 rock 1502ec03 Title\r\n", 200, { QStringLiteral("200 rock 1502ec03 Title") } },
        { "211 close\nrock a b\rjazz c d\r\n.\r\n", 211,
            { QStringLiteral("211 close"), QStringLiteral("rock a b"), QStringLiteral("jazz c d"), QStringLiteral(".") } },
        { "20", 0, { QStringLiteral("20") } },
        { "2x0 odd", 0, { QStringLiteral("2x0 odd") } },
        { "", 0, {} },
        { "+12 x", 0, { QStringLiteral("+12 x") } },
        // Latin-1 bytes that are no UTF-8 read as Windows-1252.
        { "210 x\r\nTTITLE0=Caf\xe9 \x80\r\n", 210, { QStringLiteral("210 x"), QStringLiteral("TTITLE0=Caf\u00E9 \u20AC") } },
        { "210 x\r\nTTITLE0=Caf\xc3\xa9\r\n", 210, { QStringLiteral("210 x"), QStringLiteral("TTITLE0=Caf\u00E9") } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        const CDDBResponse response = CDDBResponse::FromBody(c.body);
        EXPECT_EQ(response.Status, c.status);
        EXPECT_EQ(response.Lines, c.lines);
    }
}

class CDDBLookup : public DiscTest
{
protected:
    // Loads the fixture's settings, shortens the timeout, lets the case adjust the connection,
    // then looks up a default TCDInfo against the fixture's cache.
    bool lookup(TCDDBEntry &entry, const std::function<void(TCDDBConnect &)> &adjust = {})
    {
        TCDInfo cd;
        TCDDBConnect connection;
        connection.LoadSettings(settings);
        connection.TimeoutMs = 2000;
        if (adjust)
            adjust(connection);
        return connection.Lookup(entry, cd, FreeDBCache());
    }
    QStringList cached(const QString &id)
    {
        QStringList lines;
        // A fresh cache object on the same file, so the check reads what the lookup left in the
        // file.
        TFreeDBCacheFile(cacheFile()).ReadEntry(id, lines);
        return lines;
    }
};

TEST_F(CDDBLookup, ExactMatchIsReadAndCached)
{
    FakeHttpServer server(Answering({ "200 rock 1502ec03 The Band / Summer Songs" }));
    useServer(server);
    TCDDBEntry entry;
    ASSERT_TRUE(lookup(entry));
    EXPECT_EQ(entry.Artist, QStringLiteral("The Band"));
    EXPECT_EQ(entry.Title, QStringLiteral("Summer Songs"));
    EXPECT_EQ(entry.TrackTitles.size(), 3);

    // One query and one read, in that order.
    ASSERT_EQ(server.requests().size(), 2);
    const FakeHttpServer::Request &query = server.requests()[0];
    EXPECT_EQ(query.method, "POST");
    EXPECT_EQ(query.target, "/~cddb/cddb.cgi");
    EXPECT_EQ(query.headers.value("content-type"), "application/x-www-form-urlencoded");
    // Track starts in frames, then the disc length in seconds.
    EXPECT_EQ(query.formValue("cmd"), "cddb+query+1502EC03+3+150+18770+36000+748");
    EXPECT_EQ(query.formValue("proto"), "4");
    // Only the start of the hello field is fixed.
    EXPECT_TRUE(query.formValue("hello").startsWith("Unknown+Unknown+")) << query.body.toStdString();
    // The read takes the category from the match line and the disc id in capitals, as the query
    // did.
    EXPECT_EQ(server.requests()[1].formValue("cmd"), "cddb+read+rock+1502EC03");
    // The cache holds the read reply's lines unchanged, status line and final '.' included.
    EXPECT_EQ(cached(QStringLiteral("1502EC03")), Lines(ReadResponse));

    // The cache subfile: the response as CR LF lines, time 0.
    TKVCompoundFile container(cacheFile(), TKVCompoundFile::OpenMode::OpenReadWrite);
    const TaaCFDirEntry *subfile = container.RootFolder()->FindEntry(QStringLiteral("1502EC03"), TaaCFDirEntry::SubfileKind);
    ASSERT_NE(subfile, nullptr);
    EXPECT_EQ(subfile->Time, 0.0);
    const QByteArray content = container.ReadEntry(*subfile);
    EXPECT_TRUE(content.startsWith("210 rock 1502ec03 CD database entry follows"));
    // Lines are joined with CR LF, but no break follows the final '.'.
    EXPECT_TRUE(content.endsWith("EXTD=\r\n."));
    // The container is closed before QFile reads the same file for the seed.
    container.Close();
    QFile file(cacheFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    saveFuzzSeed(QStringLiteral("cddb_response"), QStringLiteral("cache"), file.readAll());
}

TEST_F(CDDBLookup, AnswersOtherThanAMatch)
{
    const struct {
        const char *name;
        QList<QByteArray> query;
        std::string error;
    } cases[] = {
        { "no match", { "202 No match for disc ID 1502ec03." }, GetText(QStringLiteral("IDS_CDINFO3")).toStdString() },
        { "unexpected status", { "409 No handshake", "more text" },
            (GetText(QStringLiteral("IDS_CDINFO4")) + QStringLiteral("409 No handshake\nmore text")).toStdString() },
        { "no status at all", { "<html>gone</html>" },
            (GetText(QStringLiteral("IDS_CDINFO4")) + QStringLiteral("<html>gone</html>")).toStdString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server(Answering(c.query));
        useServer(server);
        TCDDBEntry entry;
        // Each non-match stops after the query; 202 has its own message, and any other answer gets
        // IDS_CDINFO4 followed by the whole body, lines joined with newlines.
        EXPECT_EQ(ErrorOf([&] { lookup(entry); }), c.error);
        EXPECT_EQ(server.requests().size(), 1);
    }
    // No failure wrote anything into the cache.
    EXPECT_TRUE(cached(QStringLiteral("1502EC03")).isEmpty());
}

TEST_F(CDDBLookup, ReadOtherThan210EndsQuietly)
{
    FakeHttpServer server([](const FakeHttpServer::Request &request) {
        FakeHttpServer::Reply reply;
        reply.body = request.formValue("cmd").startsWith("cddb+query") ? FakeHttpServer::cddb({ "200 rock 1502ec03 x" })
                                                                       : FakeHttpServer::cddb({ "401 rock 1502ec03 No such CD entry in database." });
        return reply;
    });
    useServer(server);
    TCDDBEntry entry;
    // A read reply other than 210 makes Lookup return false without an error, leaving the entry
    // empty and the cache untouched.
    EXPECT_FALSE(lookup(entry));
    EXPECT_TRUE(entry.TrackTitles.isEmpty());
    EXPECT_TRUE(cached(QStringLiteral("1502EC03")).isEmpty());
}

TEST_F(CDDBLookup, SeveralMatchesReadTheChosenOneUnderTheDrivesId)
{
    FakeHttpServer server(Answering({ "211 close matches found", "rock 1502ec02 The Band / Summer",
        "jazz abcdef12 The Band / Summer Songs", "." }));
    useServer(server);
    QStringList offered;
    TCDDBEntry entry;
    // ChooseMatch sees all four lines of the 211 reply, status and '.' included, but its answer
    // counts among the match lines only, from 0, so 1 picks the jazz line.
    ASSERT_TRUE(lookup(entry, [&](TCDDBConnect &connection) {
        connection.ChooseMatch = [&](const QStringList &lines) {
            offered = lines;
            return 1;
        };
    }));
    EXPECT_EQ(offered.size(), 4);
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[1].formValue("cmd"), "cddb+read+jazz+abcdef12");
    // The entry is cached under the drive's id, not the chosen match's id.
    EXPECT_EQ(cached(QStringLiteral("1502EC03")), Lines(ReadResponse));
    EXPECT_TRUE(cached(QStringLiteral("ABCDEF12")).isEmpty());

    // Cancelled, or an index beyond the matches: nothing is read.
    for (const int choice : { -1, 2, 7 }) {
        SCOPED_TRACE(choice);
        const qsizetype before = server.requests().size();
        TCDDBEntry other;
        EXPECT_FALSE(lookup(other, [&](TCDDBConnect &connection) {
            connection.ChooseMatch = [&](const QStringList &) { return choice; };
        }));
        EXPECT_EQ(server.requests().size(), before + 1);
    }
}

TEST_F(CDDBLookup, RequestsEndOnTimeOutStopAndOversizedAnswers)
{
    FakeHttpServer silent([](const FakeHttpServer::Request &) {
        FakeHttpServer::Reply reply;
        reply.silent = true;
        return reply;
    });
    useServer(silent);
    TCDDBEntry entry;
    // A server that never answers runs into the 200 ms timeout, whose message is formatted with
    // the argument 1.
    EXPECT_EQ(ErrorOf([&] { lookup(entry, [](TCDDBConnect &connection) { connection.TimeoutMs = 200; }); }),
        FormatText(QStringLiteral("IDS_CDDBTIMEOUT"), { 1 }).toStdString());

    EXPECT_EQ(ErrorOf([&] {
        lookup(entry, [](TCDDBConnect &connection) {
            // The timer can only fire while Lookup waits in an event loop; Busy is true then, and
            // Stop ends the request with IDS_CDDBSTOPPED.
            QTimer::singleShot(50, &connection, [&connection] {
                EXPECT_TRUE(connection.Busy());
                connection.Stop();
            });
        });
    }),
        GetText(QStringLiteral("IDS_CDDBSTOPPED")).toStdString());

    FakeHttpServer flood([](const FakeHttpServer::Request &) {
        FakeHttpServer::Reply reply;
        // The body is MaxResponseBytes plus the status line, so it is over the limit however the
        // limit is counted.
        reply.body = "210 ok\r\n" + QByteArray(TCDDBConnect::MaxResponseBytes, 'x');
        return reply;
    });
    useServer(flood);
    EXPECT_EQ(ErrorOf([&] { lookup(entry); }), GetText(QStringLiteral("IDS_CDDBTOOLARGE")).toStdString());

    FakeHttpServer missing([](const FakeHttpServer::Request &) {
        FakeHttpServer::Reply reply;
        // An HTTP error status wins over a body that looks like a match, and its reason phrase
        // appears in the error text.
        reply.status = 404;
        reply.body = "200 rock 1502ec03 not this";
        return reply;
    });
    useServer(missing);
    const std::string error = ErrorOf([&] { lookup(entry); });
    EXPECT_NE(error, "no error");
    EXPECT_NE(error.find("Not Found"), std::string::npos) << error;
}

TEST_F(CDDBLookup, ProxyWithBasicAuthentication)
{
    const QByteArray expected = "Basic " + QByteArray("reader:s3cret").toBase64();
    FakeHttpServer proxy([&](const FakeHttpServer::Request &request) {
        // Without the expected Proxy-Authorization header the proxy answers 407 with a Basic
        // challenge.
        if (request.headers.value("proxy-authorization") != expected) {
            FakeHttpServer::Reply reply;
            reply.status = 407;
            reply.headers.append(std::pair<QByteArray, QByteArray>("Proxy-Authenticate", "Basic realm=\"cddb\""));
            return reply;
        }
        return Answering({ "200 rock 1502ec03 x" })(request);
    });
    const QString section = QStringLiteral("freedb");
    // The .invalid host can never resolve, so the request can only succeed through the proxy; the
    // line has more than four words, so it is used.
    settings.WriteString(section, QStringLiteral("Server"),
        QStringLiteral("cddb.invalid http 8080 /cgi/cddb.cgi N000.00 W000.00 Behind a proxy"));
    settings.WriteBool(section, QStringLiteral("UseProxy"), true);
    settings.WriteString(section, QStringLiteral("Proxyserver"), QStringLiteral("127.0.0.1"));
    settings.WriteString(section, QStringLiteral("Proxyport"), QString::number(proxy.port()));
    settings.WriteString(section, QStringLiteral("ProxyUser"), QStringLiteral("reader"));

    // Without the password the proxy refuses.
    TCDDBEntry entry;
    // A user is set but no password is stored, so the 407 stands.
    EXPECT_NE(ErrorOf([&] { lookup(entry); }), "no error");

    // The stored password is keyed by user, proxy host and port, so these must equal the
    // Proxyserver and Proxyport settings.
    passwords.Write(ProxyAccount(QStringLiteral("reader"), QStringLiteral("127.0.0.1"), proxy.port()),
        QStringLiteral("s3cret"));
    ASSERT_TRUE(lookup(entry));
    EXPECT_EQ(entry.Artist, QStringLiteral("The Band"));
    const FakeHttpServer::Request &last = proxy.requests().last();
    // Through a proxy, the request target is the absolute URL built from the Server line.
    EXPECT_EQ(last.target, "http://cddb.invalid:8080/cgi/cddb.cgi");
    EXPECT_EQ(last.formValue("cmd"), "cddb+read+rock+1502EC03");
    QFile ini(settings.fileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The password is kept only in the password store and never reaches the settings file.
    EXPECT_FALSE(ini.readAll().contains("s3cret"));
}

TEST_F(CDDBLookup, SettingsChooseServerAndProxy)
{
    const struct {
        const char *name;
        QString serverLine;
        const char *url;
    } cases[] = {
        { "built in", QString(), "https://gnudb.gnudb.org/~cddb/cddb.cgi" },
        { "http site line", QStringLiteral("freedb.example http 80 /~cddb/cddb.cgi N000.00 W000.00 Old server"),
            "http://freedb.example/~cddb/cddb.cgi" },
        { "https site line", QStringLiteral("db.example HTTPS 8443 /cddb N0 W0 x"), "https://db.example:8443/cddb" },
        { "four words keep the built-in server", QStringLiteral("db.example http 80 /cddb"),
            "https://gnudb.gnudb.org/~cddb/cddb.cgi" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The settings carry over between iterations, so each case sets or removes the key itself.
        if (c.serverLine.isEmpty())
            settings.DeleteKey(QStringLiteral("freedb"), QStringLiteral("Server"));
        else
            settings.WriteString(QStringLiteral("freedb"), QStringLiteral("Server"), c.serverLine);
        TCDDBConnect connection;
        connection.LoadSettings(settings);
        EXPECT_EQ(connection.RequestUrl().toStdString(), c.url);
        // UseProxy is not set here, so no proxy is taken from the settings.
        EXPECT_TRUE(connection.ProxyServer.isEmpty());
    }
    // The proxy only counts when it is switched on; an unreadable port is 80.
    settings.WriteString(QStringLiteral("freedb"), QStringLiteral("Proxyserver"), QStringLiteral("proxy.example"));
    settings.WriteString(QStringLiteral("freedb"), QStringLiteral("Proxyport"), QStringLiteral("eighty"));
    TCDDBConnect off;
    off.LoadSettings(settings);
    EXPECT_TRUE(off.ProxyServer.isEmpty());
    settings.WriteBool(QStringLiteral("freedb"), QStringLiteral("UseProxy"), true);
    TCDDBConnect on;
    on.LoadSettings(settings);
    EXPECT_EQ(on.ProxyServer, QStringLiteral("proxy.example"));
    EXPECT_EQ(on.ProxyPort, 80);
}

TEST_F(CDDBLookup, CacheFileSurvivesDamageAndReplacesEntries)
{
    TFreeDBCacheFile cache(cacheFile());
    QStringList lines;
    EXPECT_FALSE(cache.ReadEntry(QStringLiteral("1502EC03"), lines));
    EXPECT_FALSE(QFile::exists(cacheFile())) << "a read creates nothing";
    cache.WriteEntry(QStringLiteral("1502EC03"), { QStringLiteral("210 a"), QStringLiteral(".") });
    cache.WriteEntry(QStringLiteral("0A0B0C01"), { QStringLiteral("210 b"), QStringLiteral("TTITLE0=\u00C9t\u00E9 \u65E5") });
    // A second write under the same id replaces the first entry.
    cache.WriteEntry(QStringLiteral("1502EC03"), { QStringLiteral("210 c") });
    ASSERT_TRUE(cache.ReadEntry(QStringLiteral("1502EC03"), lines));
    EXPECT_EQ(lines, QStringList { QStringLiteral("210 c") });
    ASSERT_TRUE(cache.ReadEntry(QStringLiteral("0A0B0C01"), lines));
    // The accented and CJK characters come back unchanged.
    EXPECT_EQ(lines.value(1), QStringLiteral("TTITLE0=\u00C9t\u00E9 \u65E5"));
    // Names that are no disc id are neither read nor written.
    cache.WriteEntry(QStringLiteral("..\\x"), { QStringLiteral("210 d") });
    // The id is refused on write as well, so the read finds nothing.
    EXPECT_FALSE(cache.ReadEntry(QStringLiteral("..\\x"), lines));

    // A damaged file: reads find nothing, writes are lost, nothing throws.
    QFile file(cacheFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The intact bytes are kept to become a fuzzer seed at the end.
    const QByteArray whole = file.readAll();
    file.seek(0);
    // Overwriting the first 64 bytes leaves the container unreadable to the cache.
    file.write(QByteArray(64, 'z'));
    file.close();
    EXPECT_FALSE(cache.ReadEntry(QStringLiteral("1502EC03"), lines));
    cache.WriteEntry(QStringLiteral("1502EC03"), { QStringLiteral("210 e") });
    // The write did not repair the file, so the entry is still not found.
    EXPECT_FALSE(cache.ReadEntry(QStringLiteral("1502EC03"), lines));

    // The cache of the program lives in the user's data folder.
    TFreeDBCacheFile user;
    EXPECT_TRUE(user.FileName().endsWith(QStringLiteral("/Korvalind/Rondisc/FreeDBCache.dat"))) << user.FileName().toStdString();
    // The cache file lies in DataFolder(), not beside the executable.
    EXPECT_EQ(user.FileName(), DataFolder() + QStringLiteral("FreeDBCache.dat"));
    EXPECT_FALSE(user.FileName().startsWith(QCoreApplication::applicationDirPath()));
    saveFuzzSeed(QStringLiteral("cddb_response"), QStringLiteral("cache-two-entries"), whole);
}

TEST(ProxyPassword, WithoutAKeyringThePasswordIsKeptForTheRun)
{
    // A session bus that is not there: the keyring cannot answer.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // A session bus path that does not exist makes every keyring call fail.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/rondisc-test-bus");
    KeyringPasswordStore store;
    const QString account = ProxyAccount(QStringLiteral("reader"), QStringLiteral("proxy.example"), 3128);
    EXPECT_FALSE(store.Read(account).has_value());
    // Write returns false because the keyring failed, yet this store object keeps the value.
    EXPECT_FALSE(store.Write(account, QStringLiteral("s3cret")));
    EXPECT_EQ(store.Read(account), QStringLiteral("s3cret"));
    // A second store object does not see the value, so it is held by the one object it was written
    // to.
    EXPECT_FALSE(KeyringPasswordStore().Read(account).has_value()) << "kept by the store of this run only";
    // Puts the original bus address back for the tests that follow.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}
