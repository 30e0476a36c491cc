/*
 * Builds and runs a throwaway CUPS scheduler for tests. The constructor calls prepare() and then
 * start(). If either fails, m_failure holds the reason and stop() undoes whatever was already
 * done. prepare() lays out the temporary folder and writes the cupsd configuration there. It also
 * writes a per-instance cups-pdf configuration under /etc/cups. start() launches cupsd, waits for
 * its socket to answer and points this process's CUPS client at it. Queues are then added through
 * lpadmin against that socket. waitForPdfs() polls the output folder together with the scheduler's
 * active jobs.
 */
#include "support/CupsServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <cups/cups.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

const QString CupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString CupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString CupsPdfConfigFolder = QStringLiteral("/etc/cups");
// sockaddr_un holds 108 bytes with the terminator.
constexpr qsizetype MaxSocketPath = 100;

// Tries four fixed folders in order and returns the first executable match; an empty string means
// not found, which prepare() reports as not installed.
QString findProgram(const QString &name)
{
    for (const char *folder : { "/usr/sbin", "/usr/bin", "/sbin", "/bin" }) {
        const QString path = QLatin1String(folder) + u'/' + name;
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return QString();
}

// True only when the file opened, was truncated and received every UTF-8 byte of |text|.
bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(text.toUtf8()) == text.toUtf8().size();
}

QString uniqueInstance()
{
    // The process id keeps parallel test processes apart and the counter keeps servers within one
    // process apart; for process 4242, the second call gives "rondisc4242x2".
    static std::atomic<int> counter { 0 };
    return QStringLiteral("rondisc%1x%2").arg(getpid()).arg(++counter);
}

} // namespace

CupsServer::CupsServer()
{
    // A failed step leaves m_failure set, so isRunning() stays false after stop() has removed a
    // started cupsd or a written cups-pdf file.
    if (prepare() && start())
        return;
    stop();
}

CupsServer::~CupsServer()
{
    stop();
}

QString CupsServer::socketPath() const
{
    return m_dir.filePath(QStringLiteral("cups.sock"));
}

QString CupsServer::pdfOutputDir() const
{
    return m_dir.filePath(QStringLiteral("pdf"));
}

bool CupsServer::prepare()
{
    // The checks run in order and only the first failing one's message is kept.
    if (findProgram(QStringLiteral("cupsd")).isEmpty() || findProgram(QStringLiteral("lpadmin")).isEmpty())
        m_failure = QStringLiteral("cupsd or lpadmin not installed (packages cups, cups-client)");
    else if (!QFile::exists(CupsPdfBackend) || !QFile::exists(CupsPdfPpd))
        m_failure = QStringLiteral("cups-pdf not installed (package printer-driver-cups-pdf)");
    else if (geteuid() != 0)
        m_failure = QStringLiteral("needs root: cups-pdf runs as root and reads its settings from /etc/cups");
    else if (!m_dir.isValid() || socketPath().size() > MaxSocketPath)
        m_failure = QStringLiteral("no temporary folder with a short enough path for the CUPS socket");
    if (!m_failure.isEmpty())
        return false;

    // cupsd runs its filters as user lp, which must reach the spool below.
    QFile::setPermissions(m_dir.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // These folders are the ones the configuration texts below name, so cupsd and cups-pdf find
    // them already present.
    const QDir root(m_dir.path());
    for (const char *folder : { "spool/tmp", "cache", "state", "log", "pdf", "cups-pdf-spool" })
        root.mkpath(QLatin1String(folder));

    const QString files = QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                                         "CacheDir %1/cache\nStateDir %1/state\nErrorLog %1/log/error_log\n"
                                         "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                                         "SystemGroup root\n")
                              .arg(m_dir.path());
    // cupsd listens only on the domain socket and lets every request through without
    // authentication.
    const QString scheduler = QStringLiteral("Listen %1\nLogLevel info\nWebInterface No\nBrowsing No\n"
                                             "DefaultAuthType None\nMaxLogSize 0\n"
                                             "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                             "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n"
                                             "</Limit>\n</Policy>\n")
                                  .arg(socketPath());
    // The instance must be fixed before the cups-pdf file name and before addPdfQueue() puts it
    // into the device URI.
    m_instance = uniqueInstance();
    m_pdfConfig = CupsPdfConfigFolder + QLatin1String("/cups-pdf-") + m_instance + QLatin1String(".conf");
    const QString pdf = QStringLiteral("Out %1/pdf\nAnonDirName %1/pdf\nSpool %1/cups-pdf-spool\nLog %1/log\n"
                                       "Label 0\n")
                            .arg(m_dir.path());
    if (!writeFile(root.filePath(QStringLiteral("cups-files.conf")), files)
        || !writeFile(root.filePath(QStringLiteral("cupsd.conf")), scheduler)) {
        m_failure = QStringLiteral("cannot write the scheduler's configuration");
        return false;
    }
    if (!writeFile(m_pdfConfig, pdf)) {
        // Cleared so that stop() does not try to remove a file at this path.
        m_pdfConfig.clear();
        m_failure = QStringLiteral("cannot write the cups-pdf configuration into ") + CupsPdfConfigFolder;
        return false;
    }
    return true;
}

bool CupsServer::start()
{
    m_cupsd = std::make_unique<QProcess>();
    // cupsd's error output goes straight to the test's output.
    m_cupsd->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Should this process die without running the destructor, the kernel
    // sends cupsd SIGTERM, so no scheduler outlives its test.
    m_cupsd->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_cupsd->start(findProgram(QStringLiteral("cupsd")),
        { QStringLiteral("-f"), QStringLiteral("-c"), m_dir.filePath(QStringLiteral("cupsd.conf")),
            QStringLiteral("-s"), m_dir.filePath(QStringLiteral("cups-files.conf")) });
    // This only checks that the process was launched; whether it serves requests is checked by the
    // polling below.
    if (!m_cupsd->waitForStarted(5000)) {
        m_failure = QStringLiteral("cupsd did not start: ") + m_cupsd->errorString();
        return false;
    }

    const QByteArray socket = QFile::encodeName(socketPath());
    const QDeadlineTimer deadline(15000);
    http_t *connection = nullptr;
    // Tries every 50 ms, with a 500 ms connect timeout each time, for up to 15 s; it gives up
    // early once cupsd has exited.
    while (!connection && !deadline.hasExpired() && m_cupsd->state() == QProcess::Running) {
        QThread::msleep(50);
        connection
            = httpConnect2(socket.constData(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 500, nullptr);
    }
    if (!connection) {
        m_failure = QStringLiteral("cupsd did not answer on its socket; its log says:\n") + errorLog();
        return false;
    }
    // The connection only proves the socket answers; nothing is sent over it.
    httpClose(connection);

    // Recorded so that stop() can restore the caller's setting.
    m_hadPreviousServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_previousServer = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", socket);
    // The CUPS client keeps the server it first used; make it ask again.
    cupsSetServer(socket.constData());
    return true;
}

bool CupsServer::runAdmin(const QStringList &arguments)
{
    // Refuses when the server never came up, so lpadmin is never aimed at a missing socket.
    if (!isRunning())
        return false;
    QProcess admin;
    admin.setProcessChannelMode(QProcess::ForwardedChannels);
    admin.start(findProgram(QStringLiteral("lpadmin")),
        QStringList { QStringLiteral("-h"), socketPath() } + arguments);
    // Success needs lpadmin to finish within 30 s, exit normally and return code 0.
    return admin.waitForFinished(30000) && admin.exitStatus() == QProcess::NormalExit
        && admin.exitCode() == 0;
}

// Copies the cups-pdf PPD and moves every ImageableArea line inwards by the margin. A margin of 10
// turns "0 0 595 842" into "10 10 585 832", while all other lines stay unchanged. Returns an empty
// string when the file cannot be read or written.
QString CupsServer::writePpd(const QString &queue, double unprintableMarginPt) const
{
    QFile original(CupsPdfPpd);
    if (!original.open(QIODevice::ReadOnly))
        return QString();
    // *ImageableArea A4/A4: "left bottom right top", in points from the
    // paper's lower-left corner.
    static const QRegularExpression area(
        QStringLiteral("^(\\*ImageableArea [^:]+: \")([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+)\"$"));
    QStringList lines;
    for (const QString &line : QString::fromUtf8(original.readAll()).split(u'\n')) {
        const QRegularExpressionMatch m = area.match(line);
        if (!m.hasMatch()) {
            lines << line;
            continue;
        }
        // Adds |inwards| to captured number |i|; right and top get the negated margin so they move
        // towards the centre.
        const auto edge = [&](int i, double inwards) {
            return QString::number(m.captured(i).toDouble() + inwards);
        };
        lines << m.captured(1) + edge(2, unprintableMarginPt) + u' ' + edge(3, unprintableMarginPt) + u' '
                + edge(4, -unprintableMarginPt) + u' ' + edge(5, -unprintableMarginPt) + u'"';
    }
    const QString path = m_dir.filePath(queue + QLatin1String(".ppd"));
    return writeFile(path, lines.join(u'\n')) ? path : QString();
}

bool CupsServer::addPdfQueue(
    const QString &queue, const QString &description, const QString &location, double unprintableMarginPt)
{
    // A margin of zero or less uses the stock PPD without rewriting it.
    const QString ppd = unprintableMarginPt > 0 ? writePpd(queue, unprintableMarginPt) : CupsPdfPpd;
    if (ppd.isEmpty())
        return false;
    // The device URI carries the instance, which ties the queue to the cups-pdf file written by
    // prepare().
    return runAdmin({ QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
        QStringLiteral("cups-pdf:/") + m_instance, QStringLiteral("-P"), ppd, QStringLiteral("-D"),
        description, QStringLiteral("-L"), location, QStringLiteral("-o"),
        QStringLiteral("printer-is-shared=false") });
}

bool CupsServer::makeDefault(const QString &queue)
{
    return runAdmin({ QStringLiteral("-d"), queue });
}

bool CupsServer::hasPendingJobs() const
{
    cups_job_t *jobs = nullptr;
    // CUPS_HTTP_DEFAULT reaches the server chosen by cupsSetServer() in start(); a negative count
    // from an error counts as no pending jobs.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(std::max(count, 0), jobs);
    return count > 0;
}

QStringList CupsServer::waitForPdfs(int count, std::chrono::milliseconds timeout) const
{
    const QDir output(pdfOutputDir());
    const QDeadlineTimer deadline(timeout);
    QStringList found;
    for (;;) {
        found.clear();
        for (const QString &name : output.entryList({ QStringLiteral("*.pdf") }, QDir::Files, QDir::Name))
            found << output.filePath(name);
        // Enough files alone are not enough: the loop also waits for active jobs to end. Once the
        // deadline passes, it returns whatever it has found.
        if ((found.size() >= count && !hasPendingJobs()) || deadline.hasExpired())
            return found;
        QThread::msleep(100);
    }
}

QString CupsServer::errorLog() const
{
    QFile log(m_dir.filePath(QStringLiteral("log/error_log")));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    // The end is what explains a failure; a log is never read whole.
    const qint64 tail = 8192;
    // Reads only the last 8192 bytes; a shorter log is read from its start.
    log.seek(std::max<qint64>(0, log.size() - tail));
    return QString::fromUtf8(log.read(tail));
}

void CupsServer::stop()
{
    if (m_cupsd && m_cupsd->state() != QProcess::NotRunning) {
        // Asks cupsd to terminate and waits up to 10 s; if it has not exited, it is killed with a
        // further 5 s wait.
        m_cupsd->terminate();
        if (!m_cupsd->waitForFinished(10000)) {
            m_cupsd->kill();
            m_cupsd->waitForFinished(5000);
        }
    }
    m_cupsd.reset();
    // After the first call the process and the path are gone, so calling stop() from both the
    // constructor and the destructor does no harm.
    if (!m_pdfConfig.isEmpty())
        QFile::remove(m_pdfConfig);
    m_pdfConfig.clear();
    // Restores the environment only while CUPS_SERVER still names this socket, so a value changed
    // by someone else in the meantime is left alone.
    if (qgetenv("CUPS_SERVER") == QFile::encodeName(socketPath())) {
        if (m_hadPreviousServer)
            qputenv("CUPS_SERVER", m_previousServer);
        else
            qunsetenv("CUPS_SERVER");
        cupsSetServer(m_hadPreviousServer ? m_previousServer.constData() : nullptr);
    }
}
