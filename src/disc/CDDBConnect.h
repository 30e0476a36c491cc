#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class TCDDBEntry;
class TCDInfo;
class TFreeDBCache;
class TNZRegIniFile;

// The status and lines of a CDDB response body: lines split at CR LF, CR or
// LF; the status is the first three characters as a decimal number, 0 when
// they are not one.
struct CDDBResponse
{
    int Status = 0;
    QStringList Lines;

    static CDDBResponse FromBody(const QByteArray &body);
};

// A client of a FreeDB server (CDDB protocol level 4 over HTTP): one command
// per form POST, optionally through a proxy with basic authentication. A
// request keeps the event loop running while it waits, so its caller must
// keep the user from starting another; it ends after TimeoutMs, on Stop(), or
// when the response exceeds MaxResponseBytes, each with an error.
class TCDDBConnect : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultTimeoutMs = 20000;
    static constexpr qint64 MaxResponseBytes = 1024 * 1024;
    static const QString BuiltInServer; // "https://gnudb.gnudb.org"
    static const QString DefaultCGIPath; // "/~cddb/cddb.cgi"
    // The first line of the server list, in the form of a "sites" line.
    static const QString BuiltInSiteLine;

    explicit TCDDBConnect(QObject *owner = nullptr);
    ~TCDDBConnect() override;

    QString UserName = QStringLiteral("Unknown");
    QString HostName = QStringLiteral("Unknown");
    QString ClientName; // the application name without "&" and blanks
    QString ClientVersion = QStringLiteral("1.0");
    // Scheme, host and port; no scheme means http, no port the scheme's.
    QString Server = BuiltInServer;
    QString CGIPath = DefaultCGIPath;
    QString ProxyServer; // empty: no proxy
    int ProxyPort = 80;
    QString ProxyUser;
    QString ProxyPassword;
    int TimeoutMs = DefaultTimeoutMs;

    // The request body before it is sent; the body received, also after a
    // failure.
    std::function<void(TCDDBConnect &, const QString &)> OnSendData;
    std::function<void(TCDDBConnect &, const QString &)> OnReceiveData;
    // Picks one of several matches: |lines| is the whole query response; the
    // answer indexes the matches from the second line on, -1 cancels.
    std::function<int(const QStringList &lines)> ChooseMatch;

    // The section "freedb" of |settings|: the server of the chosen site line
    // and, when "UseProxy" is set, the proxy with its user; the password
    // comes from ProxyPasswords().
    void LoadSettings(const TNZRegIniFile &settings);
    // Server and path from a site line ("host protocol port path latitude
    // longitude description"); a line of four words or fewer changes nothing.
    void ApplySiteLine(const QString &line);

    // One request. Throws LocalizedError on a network failure, an HTTP
    // status of 400 or more, a time-out, Stop() or an oversized response.
    const QStringList &SendCommand(const QString &command);
    const QStringList &GetSites() { return SendCommand(QStringLiteral("sites")); }

    // Query and read for the CD in |cd|. True when an entry was read: it is
    // then parsed into |entry| and stored in |cache| under the identifier of
    // |cd|. False when the user cancelled the choice of matches or the read
    // failed. Throws IDS_CDINFO2 without an audio CD, IDS_CDINFO3 when the
    // database lacks the CD, IDS_CDINFO4 for an unexpected answer, and what
    // SendCommand throws.
    bool Lookup(TCDDBEntry &entry, TCDInfo &cd, TFreeDBCache &cache);

    int StatusCode() const { return m_statusCode; }
    const QStringList &ResponseLines() const { return m_responseLines; }
    bool Busy() const { return m_reply != nullptr; }
    QString RequestUrl() const;

    // Ends the running request (a click on the dialog's stop button).
    void Stop();

private:
    enum class Ending { None, Stopped, TimedOut, TooLarge };

    QByteArray RequestBody(const QString &command) const;
    void AbortWith(Ending ending);

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    Ending m_ending = Ending::None;
    int m_statusCode = 0;
    QStringList m_responseLines;
};
