/*
 * Each accepted socket gathers its bytes in a shared map until the blank line that ends the header
 * is in; then the path is recorded in requests, looked up in the folder and answered, and the
 * connection is closed. The constructor listens on a port the system picks, which url() puts into
 * its addresses.
 */
#pragma once
// A tiny HTTP server for tests: serves the files of one folder on 127.0.0.1 with GET, answers
// 404 for anything else. Runs in the test's event loop; one request per connection.
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace kelm::test {

class HttpFolder : public QObject {
public:
    explicit HttpFolder(const QString& folder)
        : folder_(folder)
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    // The folder's address, e.g. http://127.0.0.1:port/KeLc3/.
    QUrl url(const QString& path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }
    QStringList requests;

private:
    void answer(QTcpSocket* s)
    {
        buffer_[s] += s->readAll();
        const QByteArray& in = buffer_[s];
        if (!in.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> first = in.left(in.indexOf("\r\n")).split(' ');
        const QString path = first.size() >= 2 ? QUrl::fromPercentEncoding(first.at(1)) : QString();
        requests << path;
        // This ends the life of what `in` refers to, so the path must be copied out before it.
        buffer_.remove(s);
        // Only the last segment counts: "/KeLc3/a.txt" opens a.txt directly in the folder. A path
        // ending in "/" leaves an empty name, which opens nothing and gives the 404.
        QFile f(QDir(folder_).filePath(path.mid(path.lastIndexOf('/') + 1)));
        QByteArray reply;
        if (!path.isEmpty() && f.open(QIODevice::ReadOnly)) {
            const QByteArray body = f.readAll();
            reply = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        } else {
            reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
        }
        s->write(reply);
        // Closes only after the pending reply bytes are written, so the reply is not cut off.
        s->disconnectFromHost();
    }

    QString folder_;
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffer_;
};

} // namespace kelm::test
