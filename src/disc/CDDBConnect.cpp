/*
 * Speaks the CDDB protocol over HTTP form posts. LoadSettings and ApplySiteLine set the server,
 * the path and the proxy; SendCommand builds the form body, posts it and runs a local event loop
 * until the reply finishes, the timer fires, Stop is called or the size cap is reached;
 * CDDBResponse splits the body into a status and lines. Lookup chains two commands, a query from
 * the disc's identifier and track positions, then a read of the chosen category and identifier,
 * whose lines are cached and parsed. m_reply marks a running request, and m_ending records why it
 * was aborted.
 */
#include "disc/CDDBConnect.h"

#include "core/localisation/Localizer.h"
#include "disc/CDDBEntry.h"
#include "disc/CDInfo.h"
#include "disc/FreeDBCache.h"
#include "disc/ProxyPassword.h"
#include "imaging/BusyCursor.h"
#include "platform/LocalizedError.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

namespace {

const QString Section = QStringLiteral("freedb");
// An unexpected answer is shown in a message box: only its start.
constexpr int MaxShownResponse = 2000;

// "&My App" becomes "MyApp"; a name left empty falls back to "Unknown".
QString DefaultClientName()
{
    QString name = QCoreApplication::applicationName();
    name.remove(QLatin1Char('&'));
    name.remove(QLatin1Char(' '));
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

// A word of the hello part: blanks as "+", anything that would end the form
// field escaped.
QByteArray FormWord(const QString &text)
{
    // Blanks are left unescaped and then turned into "+", while a literal "+" or "&" is
    // percent-encoded, so "John Doe" gives "John+Doe" and "a+b" gives "a%2Bb" and cannot split the
    // hello field into extra words.
    return QUrl::toPercentEncoding(text, " ").replace(' ', '+');
}

// Category and disc id words from the server go back into a command: keep
// them to the characters such words have.
QString CommandWord(const QString &word)
{
    // Only ASCII letters and digits survive, so "rock\r" gives "rock" and a "+" or "&" from the
    // server cannot add words or form fields to the next command.
    QString clean;
    for (const QChar c : word) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            clean.append(c);
    }
    return clean;
}

} // namespace

const QString TCDDBConnect::BuiltInServer = QStringLiteral("https://gnudb.gnudb.org");
const QString TCDDBConnect::DefaultCGIPath = QStringLiteral("/~cddb/cddb.cgi");
const QString TCDDBConnect::BuiltInSiteLine
    = QStringLiteral("gnudb.gnudb.org https 443 /~cddb/cddb.cgi N000.00 W000.00 gnudb server");

CDDBResponse CDDBResponse::FromBody(const QByteArray &body)
{
    CDDBResponse response;
    response.Lines = CDDBBytesToLines(body);
    // "200 rock ..." gives status 200; a body starting "<ht" or shorter than three bytes leaves 0.
    const QByteArray code = body.left(3);
    if (code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        response.Status = code.toInt();
    return response;
}

TCDDBConnect::TCDDBConnect(QObject *owner)
    : QObject(owner)
    , ClientName(DefaultClientName())
{
}

TCDDBConnect::~TCDDBConnect()
{
    // The QPointer is null once the reply has been deleted, so only a live reply is aborted.
    if (m_reply)
        m_reply->abort();
}

void TCDDBConnect::LoadSettings(const TNZRegIniFile &settings)
{
    ApplySiteLine(settings.ReadString(Section, QStringLiteral("Server"), BuiltInSiteLine));
    // Without "UseProxy" the proxy fields keep the values they already had.
    if (!settings.ReadBool(Section, QStringLiteral("UseProxy"), false))
        return;
    ProxyServer = settings.ReadString(Section, QStringLiteral("Proxyserver"), QString()).trimmed();
    bool ok = false;
    const int port = settings.ReadString(Section, QStringLiteral("Proxyport"), QString()).trimmed().toInt(&ok);
    // "8080" gives 8080; an empty, non-numeric or out-of-range entry gives 80.
    ProxyPort = ok && port > 0 && port < 65536 ? port : 80;
    ProxyUser = settings.ReadString(Section, QStringLiteral("ProxyUser"), QString());
    if (!ProxyUser.isEmpty() && !ProxyServer.isEmpty())
        ProxyPassword = ProxyPasswords().Read(ProxyAccount(ProxyUser, ProxyServer, ProxyPort)).value_or(QString());
}

void TCDDBConnect::ApplySiteLine(const QString &line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Words are host, protocol, port and path from index 0; a line needs at least five words.
    if (words.size() <= 4)
        return;
    const bool https = words[1].toLower() == QLatin1String("https");
    bool ok = false;
    const int port = words[2].toInt(&ok);
    Server = (https ? QStringLiteral("https://") : QStringLiteral("http://")) + words[0];
    if (ok && port > 0 && port < 65536 && port != (https ? 443 : 80))
        Server += QLatin1Char(':') + QString::number(port);
    CGIPath = words[3];
}

QString TCDDBConnect::RequestUrl() const
{
    const QString server = Server.contains(QLatin1String("://")) ? Server : QStringLiteral("http://") + Server;
    return server + CGIPath;
}

QByteArray TCDDBConnect::RequestBody(const QString &command) const
{
    // The command goes in unescaped, so its words must already be joined by "+"; "sites" gives
    // "cmd=sites&hello=Unknown+Unknown+MyApp+1.0&proto=4".
    return "cmd=" + command.toUtf8() + "&hello=" + FormWord(UserName) + '+' + FormWord(HostName) + '+'
        + FormWord(ClientName) + '+' + FormWord(ClientVersion) + "&proto=4";
}

void TCDDBConnect::AbortWith(Ending ending)
{
    if (!m_reply)
        return;
    // The cause is recorded before the abort, so SendCommand reports it instead of the cancelled
    // reply's network error.
    m_ending = ending;
    m_reply->abort();
}

void TCDDBConnect::Stop()
{
    AbortWith(Ending::Stopped);
}

const QStringList &TCDDBConnect::SendCommand(const QString &command)
{
    // The local event loop can deliver user input, which could call SendCommand again while a
    // request runs.
    if (m_reply)
        throw LocalizedError(GetText(QStringLiteral("IDS_CDDBBUSY")));
    BusyCursor busy;
    // Cleared first, so a request that throws leaves no lines and status 0 from the previous one.
    m_responseLines.clear();
    m_statusCode = 0;
    m_ending = Ending::None;

    const QByteArray body = RequestBody(command);
    if (OnSendData)
        OnSendData(*this, QString::fromUtf8(body));

    // The proxy is set for every request, so changes to the proxy fields between calls take
    // effect.
    if (ProxyServer.isEmpty()) {
        m_manager.setProxy(QNetworkProxy::NoProxy);
    } else {
        m_manager.setProxy(QNetworkProxy(
            QNetworkProxy::HttpProxy, ProxyServer, quint16(ProxyPort), ProxyUser, ProxyPassword));
    }
    QNetworkRequest request { QUrl(RequestUrl()) };
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    QByteArray received;
    QNetworkReply *reply = m_manager.post(request, body);
    m_reply = reply;
    // Runs on every exit, throws included, so Busy() turns false and the reply is released.
    auto cleanup = qScopeGuard([&] {
        m_reply = nullptr;
        reply->deleteLater();
    });
    QEventLoop loop;
    connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        // Checked before reading: with 1,048,000 bytes held and 1,000 more available the total
        // exceeds 1,048,576, so the request is aborted and nothing is appended.
        if (received.size() + reply->bytesAvailable() > MaxResponseBytes) {
            AbortWith(Ending::TooLarge);
            return;
        }
        received += reply->readAll();
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, [this] { AbortWith(Ending::TimedOut); });
    timer.start(TimeoutMs);
    // A reply that has already finished has emitted finished, so the loop would only end when the
    // timer fired.
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    // Data still unread when the reply finishes is taken in under the same cap.
    if (m_ending == Ending::None && reply->bytesAvailable() > 0) {
        if (received.size() + reply->bytesAvailable() > MaxResponseBytes)
            m_ending = Ending::TooLarge;
        else
            received += reply->readAll();
    }

    // Called before any error is thrown, so a failed exchange's body is still passed on.
    if (OnReceiveData)
        OnReceiveData(*this, QString::fromUtf8(received));
    switch (m_ending) {
    case Ending::Stopped:
        throw LocalizedError(GetText(QStringLiteral("IDS_CDDBSTOPPED")));
    case Ending::TimedOut:
        // Seconds are rounded up: 20000 ms gives 20, 1500 ms gives 2.
        throw LocalizedError(FormatText(QStringLiteral("IDS_CDDBTIMEOUT"), { (TimeoutMs + 999) / 1000 }));
    case Ending::TooLarge:
        throw LocalizedError(GetText(QStringLiteral("IDS_CDDBTOOLARGE")));
    case Ending::None:
        break;
    }
    if (reply->error() != QNetworkReply::NoError)
        throw LocalizedError(reply->errorString());
    // Status and lines are stored only for a reply that got this far.
    const CDDBResponse response = CDDBResponse::FromBody(received);
    m_statusCode = response.Status;
    m_responseLines = response.Lines;
    return m_responseLines;
}

bool TCDDBConnect::Lookup(TCDDBEntry &entry, TCDInfo &cd, TFreeDBCache &cache)
{
    const QString discId = cd.DiscIdText();
    const int tracks = cd.TrackCount();
    // Two tracks at frames 150 and 20000 with a disc length of 600 give
    // "cddb+query+<id>+2+150+20000+600".
    QString query = QStringLiteral("cddb+query+%1+%2").arg(discId).arg(tracks);
    for (int track = 1; track <= tracks; ++track)
        query += QLatin1Char('+') + QString::number(cd.TrackPosition(track).ToFrames());
    query += QLatin1Char('+') + QString::number(cd.DiscLength());

    const QStringList &answer = SendCommand(query);
    QString read;
    switch (m_statusCode) {
    case 200:
        // One exact match: the category is taken from the status line and joined to this CD's own
        // identifier.
        read = CommandWord(CDDBWord(answer.value(0), 2)) + QLatin1Char('+') + discId;
        break;
    case 202:
        throw LocalizedError(GetText(QStringLiteral("IDS_CDINFO3")));
    case 210:
    case 211: {
        const QStringList lines = answer;
        // Matches lie between the status line and the closing "."; ["211 ...", "rock a T", "jazz b
        // U", "."] gives 2, and a choice of 1 reads lines[2]; without ChooseMatch the lookup
        // returns false.
        qsizetype matches = lines.indexOf(QStringLiteral("."));
        matches = (matches < 0 ? lines.size() : matches) - 1;
        const int index = ChooseMatch ? ChooseMatch(lines) : -1;
        if (index < 0 || index >= matches)
            return false;
        const QString &line = lines[index + 1];
        read = CommandWord(CDDBWord(line, 1)) + QLatin1Char('+') + CommandWord(CDDBWord(line, 2));
        break;
    }
    default:
        // Only the first 2000 characters of the unexpected response are shown.
        throw LocalizedError(
            GetText(QStringLiteral("IDS_CDINFO4")) + answer.join(QLatin1Char('\n')).left(MaxShownResponse));
    }

    const QStringList &lines = SendCommand(QStringLiteral("cddb+read+") + read);
    // Any status other than 210 returns false and caches nothing.
    if (m_statusCode != 210)
        return false;
    // Stored under this CD's identifier even when the chosen match carried a different one.
    cache.WriteEntry(discId, lines);
    entry.Parse(lines, discId);
    return true;
}
