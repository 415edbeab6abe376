#pragma once
// A misbehaving HTTP server for tests of the download limits: every request on 127.0.0.1 gets the
// same answer, one of
//  - Chunked: "Transfer-Encoding: chunked" with no end, 64 KiB chunks for as long as the client reads;
//  - Lying: a small "Content-Length" and then far more bytes than it declared (HTTP/1.0, closed after);
//  - Endless: HTTP/1.0 without a length, bytes until the client hangs up;
//  - Trickle: a valid header with a length, then one byte every `trickleMs`.
// Runs in the test's event loop and never buffers more than one chunk per client.
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace kelm::test {

class RawHttp : public QObject {
public:
    enum class Mode { Chunked, Lying, Endless, Trickle };

    explicit RawHttp(Mode mode, int trickleMs = 200)
        : mode_(mode)
        , trickleMs_(trickleMs)
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (s->property("answered").toBool())
                        return;
                    s->setProperty("in", s->property("in").toByteArray() + s->readAll());
                    if (!s->property("in").toByteArray().contains("\r\n\r\n"))
                        return;
                    s->setProperty("answered", true);
                    ++requests;
                    answer(s);
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QUrl url(const QString& path = QStringLiteral("/file.txt")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }
    qint64 bytesSent = 0;
    int requests = 0;

    // What the kernel may hold between this server's writes and the client's reads: the largest
    // send buffer plus the largest receive buffer it grows a local connection to. A client that
    // stops reading at its cap still lets the server send this much more before it hangs up, so
    // bounds on bytesSent must allow for it (a loaded machine fills these buffers).
    static qint64 kernelBuffering()
    {
        auto largest = [](const char* path) {
            QFile f(QString::fromLatin1(path));
            if (!f.open(QIODevice::ReadOnly))
                return qint64(8) << 20;
            const QList<QByteArray> fields = f.readAll().simplified().split(' ');
            bool ok = false;
            const qint64 v = fields.value(2).toLongLong(&ok);
            return ok ? std::clamp<qint64>(v, 0, qint64(64) << 20) : qint64(8) << 20;
        };
        return largest("/proc/sys/net/ipv4/tcp_wmem") + largest("/proc/sys/net/ipv4/tcp_rmem");
    }

private:
    void answer(QTcpSocket* s)
    {
        static const QByteArray chunk(64 * 1024, 'x');
        switch (mode_) {
        case Mode::Chunked:
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n");
            pump(s, [](QTcpSocket* t) { return t->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n"); });
            break;
        case Mode::Lying:
            s->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000\r\n\r\n");
            pump(s, [](QTcpSocket* t) { return t->write(chunk); });
            break;
        case Mode::Endless:
            s->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n");
            pump(s, [](QTcpSocket* t) { return t->write(chunk); });
            break;
        case Mode::Trickle: {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\n");
            auto* t = new QTimer(s);
            QObject::connect(t, &QTimer::timeout, s, [this, s] {
                if (s->state() == QAbstractSocket::ConnectedState)
                    bytesSent += s->write("x");
            });
            t->start(trickleMs_);
            break;
        }
        }
    }
    // Writes more whenever the last was taken, until the client goes away.
    template <typename Write>
    void pump(QTcpSocket* s, Write write)
    {
        auto more = [this, s, write] {
            if (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 256 * 1024)
                bytesSent += write(s);
        };
        QObject::connect(s, &QTcpSocket::bytesWritten, s, more);
        more();
    }

    QTcpServer server_;
    Mode mode_;
    int trickleMs_;
};

} // namespace kelm::test
