// The track dialog, the options and the choice of matches against a fake
// server; with RONDISC_PICTURE_DIR set their pictures are kept there for a
// person to look at.
#include "DiscTestSupport.h"

#include "core/localisation/Localizer.h"
#include "disc/AudioCDDialogs.h"
#include "disc/DlgFreeDBMultiMatch.h"
#include "disc/DlgFreeDBOptionen.h"
#include "disc/DlgTrackEinlesen.h"
#include "disc/DlgTrackTabelle.h"
#include "disc/TrackTabelleData.h"
#include "support/GermanTable.h"
#include "support/ModalDialog.h"
#include "support/WidgetPicture.h"
#include "text/RTFTextDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

namespace {

// Drives the track-reading dialog, the match chooser and the options dialog through a local fake
// HTTP server whose handlers are built here. AnsweringWith answers query commands with given lines
// and every other command with Entry. Silence is for lookups that must end only by Stop or by a
// timeout. ReadFromServer and FetchSites keep an event loop running until their requests end, so
// whenModal polls for the modal dialog they open and must be armed before the call that opens it.
// Each test shares the toc, settings and passwords objects, and a cache filled by one lookup
// answers later dialogs in the same test.
const QList<QByteArray> Entry {
    "210 rock 1502ec03 CD database entry follows",
    "DTITLE=The Band / Summer Songs",
    "TTITLE0=Intro",
    "TTITLE1=Long Road Home",
    "TTITLE2=Outro",
    ".",
};

// Builds a handler that tells requests apart by the cmd form field: a cmd beginning with
// cddb+query gets the given query lines and every other cmd gets Entry, so one server answers both
// the query and the read that follows it. For example, after a 211 answer the read for the chosen
// match still receives Entry.
FakeHttpServer::Handler AnsweringWith(QList<QByteArray> query)
{
    // query is captured by copy, so the handler stays valid after the caller's list is gone.
    return [query](const FakeHttpServer::Request &request) {
        FakeHttpServer::Reply reply;
        reply.body = FakeHttpServer::cddb(request.formValue("cmd").startsWith("cddb+query") ? query : Entry);
        return reply;
    };
}

// Used where a lookup must stay running: the tests below expect it to end only by the Stop button
// or by the timeout.
FakeHttpServer::Reply Silence(const FakeHttpServer::Request &)
{
    FakeHttpServer::Reply reply;
    reply.silent = true;
    return reply;
}

// Runs |action| on the next modal dialog of type Dialog as soon as it shows
// (waiting up to five seconds): requests keep the event loop running, so the
// dialog may come only after some of them.
template<typename Dialog> void whenModal(std::function<void(Dialog &)> action)
{
    // The timer has no parent and removes itself with deleteLater, so it outlives this call and
    // fires inside whatever event loop the caller starts next.
    auto *timer = new QTimer;
    // Shared so every copy of the lambda counts the same tries.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action, tries] {
        // qobject_cast gives null when no modal widget is active or when it is of another type, so
        // polling simply goes on.
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            // Stopped before action runs, so a nested event loop inside action cannot fire the
            // timer again and run action twice.
            timer->stop();
            timer->deleteLater();
            action(*dialog);
        } else if (++*tries >= 500) {
            ADD_FAILURE() << "the expected dialog is not shown";
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// Closes the next message box and keeps its text in |text|.
void closeNextMessageBox(QString *text)
{
    // Accepting the box ends its modal loop and lets the blocked caller continue.
    whenModal<QMessageBox>([text](QMessageBox &box) {
        *text = box.text();
        box.accept();
    });
}

// Relies on every cell in the column holding an item, since QTableWidget::item gives null for an
// empty cell.
QStringList Column(const QTableWidget &grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row)
        texts.append(grid.item(row, column)->text());
    return texts;
}

// Shows the window and processes pending events so it is laid out and painted before
// WidgetPicture::Check takes its picture under name.
void keep(QWidget &window, const QString &name)
{
    window.show();
    QApplication::processEvents();
    WidgetPicture::Check(window, name);
}

} // namespace

// Uses the DiscTest fixture unchanged.
class TrackDialog : public DiscTest
{
};

// The first block fills the cache by a server lookup. The second opens a new dialog after that
// server is gone and expects the same titles, so they must come from the cache.
TEST_F(TrackDialog, ShowsTracksTitlesFromTheServerThenFromTheCache)
{
    {
        TDlgTrackEinlesen dialog;
        // Before any lookup the grid shows numbers, placeholder titles and the lengths from the
        // fixture's table of contents.
        EXPECT_EQ(Column(*dialog.grdTracks, 0), (QStringList { "1", "2", "3" }));
        EXPECT_EQ(Column(*dialog.grdTracks, 1), (QStringList { "Track1", "Track2", "Track3" }));
        EXPECT_EQ(Column(*dialog.grdTracks, 2), (QStringList { "4:08", "3:49", "4:29" }));
        FakeHttpServer server(AnsweringWith({ "200 rock 1502ec03 The Band / Summer Songs" }));
        useServer(server);
        // ReadFromServer returns only after the query and the read have been answered, so the grid
        // can be checked right after it.
        dialog.ReadFromServer();
        EXPECT_EQ(Column(*dialog.grdTracks, 1), (QStringList { "Intro", "Long Road Home", "Outro" }));
        EXPECT_EQ(dialog.Artist, QStringLiteral("The Band"));
        EXPECT_EQ(dialog.Title, QStringLiteral("Summer Songs"));
        const AudioCDContents contents = dialog.Contents();
        // Artist, title, then number, title and length for each track.
        EXPECT_EQ(AudioCDTextLines(contents),
            (QStringList { "The Band", "Summer Songs", "1 Intro 4:08", "2 Long Road Home 3:49", "3 Outro 4:29" }));
    }
    {
        // The server is gone: the cache answers when the dialog opens.
        TDlgTrackEinlesen again;
        EXPECT_EQ(Column(*again.grdTracks, 1), (QStringList { "Intro", "Long Road Home", "Outro" }));
        EXPECT_EQ(again.Artist, QStringLiteral("The Band"));
    }

    // More titles than tracks: the rows of the disc only.
    toc = QStringLiteral("150 9000");
    // A one-track table of contents while Entry still has three titles: only Intro fills the
    // single row.
    TDlgTrackEinlesen oneTrack;
    // Whatever id the query names, the read is answered with Entry.
    FakeHttpServer server(AnsweringWith({ "200 rock 0200ec01 x" }));
    useServer(server);
    oneTrack.ReadFromServer();
    EXPECT_EQ(Column(*oneTrack.grdTracks, 1), QStringList { "Intro" });
}

TEST_F(TrackDialog, ChoosingTheSecondOfTwoMatches)
{
    // A 211 answer lists two matches and ends with a dot line, which makes the dialog offer a
    // choice.
    FakeHttpServer server(
        AnsweringWith({ "211 close matches", "rock 1502ec02 The Band / Summer", "jazz abcdef12 The Band / Songs", "." }));
    useServer(server);
    {
        TDlgTrackEinlesen dialog;
        int offered = 0;
        // Armed before ReadFromServer, because the chooser is shown inside that call.
        whenModal<TDlgFreeDBMultiMatch>([&](TDlgFreeDBMultiMatch &choice) {
            offered = choice.lbMatches->count();
            EXPECT_EQ(choice.lbMatches->currentRow(), 0);
            choice.lbMatches->setCurrentRow(1);
            choice.accept();
        });
        dialog.ReadFromServer();
        EXPECT_EQ(offered, 2);
        // The read carries the category and id of the second match, not the first.
        EXPECT_EQ(server.requests().last().formValue("cmd"), "cddb+read+jazz+abcdef12");
        EXPECT_EQ(Column(*dialog.grdTracks, 1), (QStringList { "Intro", "Long Road Home", "Outro" }));
        QStringList cached;
        // The entry is cached under the disc's own id, not under the id of the chosen match.
        EXPECT_TRUE(FreeDBCache().ReadEntry(QStringLiteral("1502EC03"), cached));
        EXPECT_FALSE(FreeDBCache().ReadEntry(QStringLiteral("ABCDEF12"), cached));
    }

    // Cancelling the choice leaves the titles as they were.
    const qsizetype before = server.requests().size();
    // A two-track table of contents is a different disc, so the cache filled above does not
    // answer.
    toc = QStringLiteral("150 9000 20000");
    TDlgTrackEinlesen other;
    whenModal<TDlgFreeDBMultiMatch>([](TDlgFreeDBMultiMatch &choice) { choice.reject(); });
    other.ReadFromServer();
    // Only the query was sent: rejecting the choice skips the read.
    EXPECT_EQ(server.requests().size(), before + 1);
    EXPECT_EQ(Column(*other.grdTracks, 1), (QStringList { "Track1", "Track2" }));
}

TEST_F(TrackDialog, RunningLookupKeepsTheDialogOpenUntilStoppedOrTimedOut)
{
    FakeHttpServer server(Silence);
    useServer(server);
    TDlgTrackEinlesen dialog;
    dialog.show();
    bool checked = false;
    // Runs while ReadFromServer below waits on the silent server: every button but Stop is
    // disabled, and neither reject nor close hides the dialog while the lookup runs.
    QTimer::singleShot(100, &dialog, [&] {
        EXPECT_TRUE(dialog.LookupRunning());
        for (QPushButton *button :
            { dialog.BtnEinlesen, dialog.BtnOptionen, dialog.BtnHomepage, dialog.BtnOK, dialog.BtnCancel })
            EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
        EXPECT_TRUE(dialog.BtnStop->isEnabled());
        dialog.reject();
        EXPECT_FALSE(dialog.close());
        EXPECT_TRUE(dialog.isVisible());
        checked = true;
        // Stop ends the lookup; the message it brings up is closed by the handler armed below.
        dialog.BtnStop->click();
    });
    QString message;
    // Armed before ReadFromServer, since the message box is shown inside it.
    closeNextMessageBox(&message);
    dialog.ReadFromServer();
    EXPECT_TRUE(checked);
    EXPECT_EQ(message, GetText(QStringLiteral("IDS_CDDBSTOPPED")));
    EXPECT_FALSE(dialog.LookupRunning());
    for (QPushButton *button : { dialog.BtnEinlesen, dialog.BtnOptionen, dialog.BtnOK, dialog.BtnCancel })
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_FALSE(dialog.BtnStop->isEnabled());

    // A short timeout so the second lookup on the silent server ends by itself.
    dialog.TimeoutMs = 300;
    closeNextMessageBox(&message);
    dialog.ReadFromServer();
    EXPECT_EQ(message, FormatText(QStringLiteral("IDS_CDDBTIMEOUT"), { 1 }));
    // After a timeout the buttons work again and the placeholder titles stay, since no entry came
    // back.
    EXPECT_TRUE(dialog.BtnOK->isEnabled());
    EXPECT_EQ(Column(*dialog.grdTracks, 1), (QStringList { "Track1", "Track2", "Track3" }));
    // With no lookup running, reject now hides the dialog, unlike above.
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TrackDialog, AudioCDReadingForTablesAndTexts)
{
    // No audio CD: the message, and nothing read.
    toc = QStringLiteral("data:150 9000");
    QString message;
    closeNextMessageBox(&message);
    // With this table of contents ReadAudioCDTracks shows the message and returns an empty
    // optional.
    EXPECT_FALSE(ReadAudioCDTracks(nullptr).has_value());
    EXPECT_EQ(message, GetText(QStringLiteral("IDS_CDINFO2")));

    toc = ThreeTrackToc;
    // A cached entry with one title: track 1 becomes x from the cache, while tracks 2 and 3 keep
    // placeholders, and all lengths come from the table of contents.
    FreeDBCache().WriteEntry(QStringLiteral("1502EC03"), QStringList { "210 rock 1502ec03", "DTITLE=A / B", "TTITLE0=x" });
    whenShown<TDlgTrackEinlesen>([](TDlgTrackEinlesen &dialog) { dialog.accept(); });
    const auto rows = ReadAudioCDTracks(nullptr);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 3);
    EXPECT_EQ((*rows)[0].title, QStringLiteral("x"));
    EXPECT_EQ((*rows)[2].title, QStringLiteral("Track3"));
    EXPECT_EQ((*rows)[2].time, QStringLiteral("4:29"));
    whenShown<TDlgTrackEinlesen>([](TDlgTrackEinlesen &dialog) { dialog.reject(); });
    // Rejecting the track dialog makes the reading return an empty optional.
    EXPECT_FALSE(ReadAudioCDTracks(nullptr).has_value());

    // The rich-text dialog's button inserts artist, title and the tracks.
    const auto previous = TDlgRTFText::AudioCDLines();
    RegisterAudioCDReading();
    {
        TDlgRTFText text;
        ASSERT_FALSE(text.btnAudioCD->isHidden());
        whenShown<TDlgTrackEinlesen>([](TDlgTrackEinlesen &dialog) { dialog.accept(); });
        text.btnAudioCD->click();
        // Artist, title, then one line per track, joined by newlines.
        EXPECT_EQ(text.Panel->edText->toPlainText(), QStringLiteral("A\nB\n1 x 4:08\n2 Track2 3:49\n3 Track3 4:29"));
    }
    {
        // An empty table of contents: the button shows its message and the text stays empty.
        toc = QString();
        TDlgRTFText text;
        closeNextMessageBox(&message);
        text.btnAudioCD->click();
        EXPECT_EQ(message, GetText(QStringLiteral("IDS_RTFDLGMSG1")));
        EXPECT_TRUE(text.Panel->edText->toPlainText().isEmpty());
    }
    TDlgRTFText::AudioCDLines() = previous;

    // The track table's button fills its rows from the same dialog.
    toc = ThreeTrackToc;
    {
        TDlgTrackTabelle table;
        ASSERT_TRUE(bool(TDlgTrackTabelle::AudioCDRows()));
        whenShown<TDlgTrackEinlesen>([](TDlgTrackEinlesen &dialog) { dialog.accept(); });
        table.btnAudioCD->click();
        TNZTrackTabelleData data;
        table.SaveTo(data);
        // The table may hold more rows than the disc, so only the first three are checked.
        ASSERT_GE(data.Count(), 3);
        EXPECT_EQ(data.Title(0), QStringLiteral("x"));
        EXPECT_EQ(data.Title(2), QStringLiteral("Track3"));
        EXPECT_EQ(data.Length(2), QStringLiteral("4:29"));
    }
}

TEST_F(TrackDialog, OptionsKeepThePasswordOutOfTheSettings)
{
    const QString section = QStringLiteral("freedb");
    // Site 101 repeats the built-in host, site 102 is also the saved Server line, and an old
    // password sits under ProxyPWD.
    settings.WriteString(QStringLiteral("freedb\\Sites"), QStringLiteral("101"),
        QStringLiteral("gnudb.gnudb.org https 443 /~cddb/cddb.cgi N000.00 W000.00 duplicate of the built-in"));
    settings.WriteString(QStringLiteral("freedb\\Sites"), QStringLiteral("102"),
        QStringLiteral("old.example http 80 /~cddb/cddb.cgi N051.30 W000.10 An old server"));
    settings.WriteString(section, QStringLiteral("Server"),
        QStringLiteral("old.example http 80 /~cddb/cddb.cgi N051.30 W000.10 An old server"));
    ASSERT_TRUE(settings.WriteString(section, QStringLiteral("ProxyPWD"), QStringLiteral("0A1B")));
    {
        TDlgFreeDBOptionen dialog;
        dialog.Load(settings);
        EXPECT_FALSE(dialog.cbProxy->isChecked());
        EXPECT_FALSE(dialog.edProxyServer->isEnabled());
        // The duplicate of the built-in site collapses into one row with the built-in description,
        // leaving two rows, and the saved Server line selects row 1.
        ASSERT_EQ(dialog.lbServer->count(), 2);
        EXPECT_EQ(dialog.lbServer->item(0)->text(), QStringLiteral("gnudb.gnudb.org gnudb server"));
        EXPECT_EQ(dialog.lbServer->item(1)->text(), QStringLiteral("old.example An old server"));
        EXPECT_EQ(dialog.lbServer->currentRow(), 1);
        dialog.cbProxy->setChecked(true);
        EXPECT_TRUE(dialog.edProxyServer->isEnabled());
        dialog.edProxyServer->setText(QStringLiteral("proxy.example"));
        dialog.edProxyPort->setText(QStringLiteral("3128"));
        dialog.edProxyUser->setText(QStringLiteral("reader"));
        dialog.edProxyPassword->setText(QStringLiteral("s3cret"));
        dialog.lbServer->setCurrentRow(0);
        // Save writes the proxy fields to the settings, puts the password only in the password
        // store under user, host and port, and drops ProxyPWD.
        dialog.Save(settings);
    }
    EXPECT_TRUE(settings.ReadBool(section, QStringLiteral("UseProxy"), false));
    EXPECT_EQ(settings.ReadString(section, QStringLiteral("Proxyport"), {}), QStringLiteral("3128"));
    // Row 0 is the built-in site, so its line becomes the saved Server.
    EXPECT_EQ(settings.ReadString(section, QStringLiteral("Server"), {}), TCDDBConnect::BuiltInSiteLine);
    // The site list is left as it was, duplicate included.
    EXPECT_EQ(settings.ReadSection(QStringLiteral("freedb\\Sites")), (QStringList { "101", "102" }));
    EXPECT_EQ(passwords.Read(QStringLiteral("reader@proxy.example:3128")), QStringLiteral("s3cret"));
    // The raw settings file is read to prove that neither the password nor the old key is left in
    // it.
    QFile ini(settings.fileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray stored = ini.readAll();
    EXPECT_FALSE(stored.contains("s3cret"));
    EXPECT_FALSE(stored.contains("ProxyPWD"));

    // A new dialog gets the password back from the store through the saved user, host and port.
    TDlgFreeDBOptionen reopened;
    reopened.Load(settings);
    EXPECT_TRUE(reopened.edProxyServer->isEnabled());
    EXPECT_EQ(reopened.edProxyPassword->text(), QStringLiteral("s3cret"));
    EXPECT_EQ(reopened.lbServer->currentRow(), 0);
}

TEST_F(TrackDialog, SiteListIsFetchedWithoutWritingAFile)
{
    // Fails the test if any command other than sites arrives.
    FakeHttpServer server([](const FakeHttpServer::Request &request) {
        EXPECT_EQ(request.formValue("cmd"), "sites");
        FakeHttpServer::Reply reply;
        // Four sites come back. The expected list keeps the http and HTTPS mirrors, drops the
        // cddbp line and puts BuiltInSiteLine in place of the built-in host's line.
        reply.body = FakeHttpServer::cddb({ "210 OK, site information follows (until terminating `.')",
            "gnudb.gnudb.org https 443 /~cddb/cddb.cgi N000.00 W000.00 gnudb.org", "mirror.example http 80 "
            "/~cddb/cddb.cgi N052.31 E013.24 Berlin, Germany",
            "mirror.example cddbp 8880 - N052.31 E013.24 Berlin, Germany",
            "secure.example HTTPS 443 /cddb N000.00 W000.00 Secure", "." });
        return reply;
    });
    TDlgFreeDBOptionen dialog;
    dialog.Load(settings);
    // Points the fetch at the fake server's port.
    dialog.SitesServerLine = QStringLiteral("127.0.0.1 http %1 /~cddb/cddb.cgi x y Test").arg(server.port());
    // Comparing the file list before and after proves FetchSites writes no file in the working
    // directory.
    const QStringList before = QDir::current().entryList(QDir::Files);
    dialog.FetchSites();
    EXPECT_EQ(dialog.SiteLines(),
        (QStringList { TCDDBConnect::BuiltInSiteLine,
            "mirror.example http 80 /~cddb/cddb.cgi N052.31 E013.24 Berlin, Germany",
            "secure.example HTTPS 443 /cddb N000.00 W000.00 Secure" }));
    EXPECT_EQ(dialog.lbServer->currentRow(), 0);
    EXPECT_EQ(QDir::current().entryList(QDir::Files), before);

    // A server that does not answer: a message, the list unchanged.
    FakeHttpServer silent(Silence);
    dialog.SitesServerLine = QStringLiteral("127.0.0.1 http %1 /~cddb/cddb.cgi x y Test").arg(silent.port());
    // A short timeout so the fetch from the silent server ends quickly.
    dialog.TimeoutMs = 200;
    QString message;
    closeNextMessageBox(&message);
    dialog.FetchSites();
    EXPECT_EQ(message, FormatText(QStringLiteral("IDS_CDDBTIMEOUT"), { 1 }));
    // Still the three sites from the first fetch.
    EXPECT_EQ(dialog.SiteLines().size(), 3);
    EXPECT_TRUE(dialog.BtnOK->isEnabled());
}

TEST_F(TrackDialog, ProxyPasswordIsAskedForWhenNoneIsKept)
{
    // The proxy accepts only Basic credentials for reader with the password typed below; every
    // other request gets 407 with a Basic challenge.
    const QByteArray expected = "Basic " + QByteArray("reader:s3cret").toBase64();
    FakeHttpServer proxy([&](const FakeHttpServer::Request &request) {
        if (request.headers.value("proxy-authorization") != expected) {
            FakeHttpServer::Reply reply;
            reply.status = 407;
            reply.headers.append(std::pair<QByteArray, QByteArray>("Proxy-Authenticate", "Basic realm=\"cddb\""));
            return reply;
        }
        // Authorised requests are answered like a plain server.
        return AnsweringWith({ "200 rock 1502ec03 x" })(request);
    });
    const QString section = QStringLiteral("freedb");
    settings.WriteString(section, QStringLiteral("Server"),
        QStringLiteral("cddb.invalid http 80 /~cddb/cddb.cgi N000.00 W000.00 Behind a proxy"));
    settings.WriteBool(section, QStringLiteral("UseProxy"), true);
    settings.WriteString(section, QStringLiteral("Proxyserver"), QStringLiteral("127.0.0.1"));
    settings.WriteString(section, QStringLiteral("Proxyport"), QString::number(proxy.port()));
    // A user but no password, so the dialog has to ask.
    settings.WriteString(section, QStringLiteral("ProxyUser"), QStringLiteral("reader"));

    // Cancelled: no request at all.
    TDlgTrackEinlesen dialog;
    dialog.TimeoutMs = 1500;
    // Cancelling the prompt ends the lookup before any request reaches the proxy.
    whenModal<QInputDialog>([](QInputDialog &ask) { ask.reject(); });
    dialog.ReadFromServer();
    EXPECT_TRUE(proxy.requests().isEmpty());

    QString prompt;
    whenModal<QInputDialog>([&](QInputDialog &ask) {
        prompt = ask.labelText();
        EXPECT_EQ(ask.textEchoMode(), QLineEdit::Password);
        ask.setTextValue(QStringLiteral("s3cret"));
        ask.accept();
    });
    dialog.ReadFromServer();
    EXPECT_TRUE(prompt.contains(QStringLiteral("reader"))) << prompt.toStdString();
    EXPECT_EQ(Column(*dialog.grdTracks, 1), (QStringList { "Intro", "Long Road Home", "Outro" }));
    // The typed password is stored under the account built from user, proxy host and port.
    EXPECT_EQ(passwords.Read(ProxyAccount(QStringLiteral("reader"), QStringLiteral("127.0.0.1"), proxy.port())),
        QStringLiteral("s3cret"));

    // Known for the rest of the run: not asked again.
    const qsizetype before = proxy.requests().size();
    // No prompt is armed now: if one were shown nothing would close it, so this call returning
    // proves the password was not asked for again.
    dialog.ReadFromServer();
    EXPECT_GT(proxy.requests().size(), before);
    QFile ini(settings.fileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("s3cret"));
}

TEST_F(TrackDialog, TextsAsDesignedAreTheGermanTable)
{
    const QString dumpFile = dir.filePath(QStringLiteral("rondisc.txt"));
    {
        // The dialogs' design-time texts are collected into dumpFile while this localizer is
        // installed.
        TLocalizer dumping(true, dumpFile);
        const LocalizerInstallation installed(dumping);
        TDlgTrackEinlesen tracks;
        tracks.translateForm();
        TDlgFreeDBOptionen options;
        options.translateForm();
        TDlgFreeDBMultiMatch matches({ "211 close", "rock 1502ec02 The Band / Summer", "." });
        matches.translateForm();
    }
    // Runs after the block, so the localizer and its installation are destroyed before the dump is
    // compared, section by section, with the German table.
    for (const char *section : { "TDlgTrackEinlesen", "TDlgFreeDBOptionen", "TDlgFreeDBMultiMatch" })
        ExpectDumpIsGermanTable(dumpFile, QLatin1String(section));
}

// Parameterised by a language code. SetUp switches the fixture's own localizer to that language
// before each test.
class DiscDialogPictures : public DiscTest, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override { localizer.SwitchLanguage(TLocalizer::LanguageIndex(GetParam())); }
    // Appended to picture names so each language keeps its own pictures.
    QString suffix() const { return QLatin1String(GetParam()); }

    TLocalizer localizer;
    // Declared after localizer, so it is built from a constructed localizer and destroyed before
    // it.
    LocalizerInstallation installation { localizer };
};

TEST_P(DiscDialogPictures, TrackDialogFilledFromTheServerAndTheOptions)
{
    FakeHttpServer server(AnsweringWith({ "200 rock 1502ec03 The Band / Summer Songs" }));
    useServer(server);
    TDlgTrackEinlesen dialog;
    dialog.translateForm();
    dialog.ReadFromServer();
    EXPECT_EQ(dialog.grdTracks->item(1, 1)->text(), QStringLiteral("Long Road Home"));
    keep(dialog, QStringLiteral("DlgTrackEinlesen-%1").arg(suffix()));

    TDlgFreeDBOptionen options;
    // Written after the dialog is built but before Load, which is what reads them.
    settings.WriteBool(QStringLiteral("freedb"), QStringLiteral("UseProxy"), true);
    settings.WriteString(QStringLiteral("freedb\\Sites"), QStringLiteral("101"),
        QStringLiteral("mirror.example http 80 /~cddb/cddb.cgi N052.31 E013.24 Berlin, Germany"));
    options.Load(settings);
    options.translateForm();
    keep(options, QStringLiteral("DlgFreeDBOptionen-%1").arg(suffix()));

    TDlgFreeDBMultiMatch matches(
        { "211 close", "rock 1502ec02 The Band / Summer", "jazz abcdef12 The Band / Summer Songs", "." });
    matches.translateForm();
    keep(matches, QStringLiteral("DlgFreeDBMultiMatch-%1").arg(suffix()));
}

// Every picture test runs once per language code.
INSTANTIATE_TEST_SUITE_P(Languages, DiscDialogPictures, ::testing::Values("deu", "eng"));
