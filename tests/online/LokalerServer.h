/*
 * Serves HTTP on an ephemeral IPv4 loopback port, one request per connection. Bytes are gathered
 * per socket until the header end and its Content-Length show a whole request. The request is then
 * logged, answered through antwort, or with a 404 when no handler is set, and the connection is
 * closed. Html and Json build complete responses with a matching Content-Length.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for the online tests: every whole request
// (head and body) goes to `antwort`, whose text is written back as it stands.
// Requests are kept for the tests to look at. Never the internet.

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

class TLokalerServer : public QObject {
public:
    std::function<QByteArray(const QByteArray& anfrage)> antwort;
    QList<QByteArray> anfragen;

    TLokalerServer()
    {
        // Port 0 asks the system for any free port; Url and Port report the one chosen.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    // Partial data is kept on the socket as a dynamic property between readyRead
                    // calls, so a request split across packets is reassembled.
                    QByteArray puffer = s->property("puffer").toByteArray() + s->readAll();
                    const int ende = puffer.indexOf("\r\n\r\n");
                    // Example: the header ends at index 100 and says Content-Length: 20, so the
                    // request is whole once the buffer holds 124 bytes; a request without that
                    // header counts as having no body.
                    if (ende < 0 || puffer.size() < ende + 4 + Laenge(puffer.left(ende))) {
                        s->setProperty("puffer", puffer);
                        return;
                    }
                    anfragen << puffer;
                    s->write(antwort ? antwort(puffer) : QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString Url(const QString& pfad = QString()) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(pfad);
    }
    quint16 Port() const { return m_server.serverPort(); }

    static QByteArray Html(const QByteArray& body, const QByteArray& status = "200 OK")
    {
        return "HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: "
             + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }
    static QByteArray Json(const QByteArray& body, const QByteArray& status = "200 OK")
    {
        return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: "
             + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    static int Laenge(const QByteArray& kopf)
    {
        // The header is matched case-insensitively. mid(15) skips the 15 characters of
        // "content-length:", and a value that does not parse gives 0.
        for (const QByteArray& z : kopf.split('\n')) {
            const QByteArray t = z.trimmed();
            if (t.toLower().startsWith("content-length:"))
                return t.mid(15).trimmed().toInt();
        }
        return 0;
    }
    QTcpServer m_server;
};
