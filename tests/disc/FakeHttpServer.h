#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// A small HTTP server on 127.0.0.1 for the tests, run by the test's own event
// loop: it reads each request whole and answers what the handler says.
class FakeHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // as sent: a path, or a whole URL through a proxy
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        // The value of |name| in the form body ("cmd" -> "cddb+query+...").
        QByteArray formValue(const QByteArray &name) const;
    };
    struct Reply
    {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        bool silent = false; // never answer
    };
    using Handler = std::function<Reply(const Request &)>;

    explicit FakeHttpServer(Handler handler);
    ~FakeHttpServer() override;

    quint16 port() const { return m_server.serverPort(); }
    const QList<Request> &requests() const { return m_requests; }
    // Stops listening and drops every connection.
    void stop();

    // A CDDB body: the lines joined by CR LF, ending with one.
    static QByteArray cddb(const QList<QByteArray> &lines);

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    Handler m_handler;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
