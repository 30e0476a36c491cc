#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

// A private CUPS scheduler for printing tests: cupsd runs in the foreground
// from a temporary folder (its own configuration, spool, logs and a domain
// socket), and this process's CUPS client (Qt's printer plugin included)
// talks to it instead of the system's. PDF queues print through cups-pdf into
// pdfOutputDir(). The scheduler is stopped by its process id when the object
// goes, also when a test fails; should the test process die first, the kernel
// stops it.
//
//   CupsServer cups;
//   if (!cups.isRunning())
//       GTEST_SKIP() << cups.failure();
//   ASSERT_TRUE(cups.addPdfQueue("RondiscPdf", "Test queue", "Desk"));
//   ... print on "RondiscPdf" ...
//   QStringList pdfs = cups.waitForPdfs(1, std::chrono::seconds(60));
//
// It needs root, the packages cups, cups-client and printer-driver-cups-pdf.
// cups-pdf reads its settings only from /etc/cups/cups-pdf-<instance>.conf;
// each server writes its own uniquely named file there and removes it again.
class CupsServer
{
public:
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer &) = delete;
    CupsServer &operator=(const CupsServer &) = delete;

    bool isRunning() const { return m_failure.isEmpty(); }
    // Why the server is not running, for GTEST_SKIP.
    const QString &failure() const { return m_failure; }

    QString socketPath() const;
    QString pdfOutputDir() const;

    // Adds an enabled queue printing through cups-pdf; |description| and
    // |location| become its printer-info and printer-location. A queue with
    // an unprintable margin (in points, on every edge of every paper size)
    // behaves like a printer that cannot reach the paper's edges: the page it
    // writes still has the paper's full size.
    bool addPdfQueue(const QString &queue, const QString &description, const QString &location,
        double unprintableMarginPt = 0);
    bool makeDefault(const QString &queue);

    // Waits until no job is pending and at least |count| PDFs have arrived;
    // answers the PDFs found (sorted), possibly fewer after the timeout.
    QStringList waitForPdfs(int count, std::chrono::milliseconds timeout) const;
    // The scheduler's error log, for failure messages.
    QString errorLog() const;

private:
    bool prepare();
    bool start();
    bool runAdmin(const QStringList &arguments);
    QString writePpd(const QString &queue, double unprintableMarginPt) const;
    bool hasPendingJobs() const;
    void stop();

    QTemporaryDir m_dir;
    QString m_instance;
    QString m_pdfConfig;
    std::unique_ptr<QProcess> m_cupsd;
    QString m_failure;
    QByteArray m_previousServer;
    bool m_hadPreviousServer = false;
};
