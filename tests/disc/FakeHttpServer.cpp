/*
 * Serves HTTP requests for the tests on a loopback port that the system picks, driven by the
 * caller's own event loop. The constructor accepts each connection and hooks the socket's
 * readyRead signal to serve. serve gathers bytes per socket in m_buffers until a whole head and
 * its Content-Length body have arrived. It then records the parsed Request in m_requests and
 * writes back the Reply that the handler returns. When a socket disconnects, its buffer is dropped
 * and the socket is deleted later.
 */
#include "FakeHttpServer.h"

#include <QTcpSocket>

QByteArray FakeHttpServer::Request::formValue(const QByteArray &name) const
{
    // Splits on '&' without URL-decoding, so the value comes back exactly as sent, and the first
    // matching pair wins. For example, the body "cmd=cddb+query&x=1" with name "cmd" gives
    // "cddb+query"; an absent name gives an empty array.
    for (const QByteArray &pair : body.split('&')) {
        if (pair.startsWith(name + '='))
            return pair.mid(name.size() + 1);
    }
    return {};
}

FakeHttpServer::FakeHttpServer(Handler handler)
    : m_handler(std::move(handler))
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
    // Port 0 lets the system choose a free port, which port() reports afterwards.
    m_server.listen(QHostAddress::LocalHost, 0);
}

FakeHttpServer::~FakeHttpServer()
{
    stop();
}

void FakeHttpServer::stop()
{
    m_server.close();
    // Accepted sockets are children of the QTcpServer, so they are found here and cut off at once
    // with abort rather than closed.
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>())
        socket->abort();
}

QByteArray FakeHttpServer::cddb(const QList<QByteArray> &lines)
{
    QByteArray body;
    for (const QByteArray &line : lines)
        body += line + "\r\n";
    return body;
}

void FakeHttpServer::serve(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        // Loops because one read can carry several requests. It returns while the head or the body
        // is still incomplete, and the bytes wait in the buffer for the next readyRead.
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QList<QByteArray> headLines = buffer.left(headEnd).split('\n');
        Request request;
        const QList<QByteArray> first = headLines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < headLines.size(); ++i) {
            const qsizetype colon = headLines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(headLines[i].left(colon).trimmed().toLower(), headLines[i].mid(colon + 1).trimmed());
        }
        // A missing Content-Length counts as an empty body. The body starts four bytes past
        // headEnd, after the blank CR LF CR LF line.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (buffer.size() < headEnd + 4 + length)
            return;
        request.body = buffer.mid(headEnd + 4, length);
        buffer.remove(0, headEnd + 4 + length);
        m_requests.append(request);

        const Reply reply = m_handler(request);
        // A silent reply is still recorded in m_requests, but nothing is written, so the client is
        // left waiting.
        if (reply.silent)
            continue;
        // Any status other than these three gets the reason text "Status".
        const QByteArray reason = reply.status == 200 ? "OK"
            : reply.status == 404                      ? "Not Found"
            : reply.status == 407                      ? "Proxy Authentication Required"
                                                       : "Status";
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason + "\r\n";
        for (const auto &[name, value] : reply.headers)
            answer += name + ": " + value + "\r\n";
        // Content-Type and Content-Length always follow the handler's own headers, so a handler
        // never has to set them.
        answer += "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
        answer += reply.body;
        socket->write(answer);
    }
}
