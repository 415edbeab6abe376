#pragma once
// A raw line-protocol peer for tests: a plain socket that writes lines and collects what it
// reads, without any of the client's logic.
#include <QHostAddress>
#include <QStringList>
#include <QTcpSocket>
#include <QTest>

#include <functional>

#include "net/lineframer.h"
#include "support/qtprint.h"

namespace kelm::test {

class LinePeer : public QObject {
public:
    LinePeer()
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, this, [this] {
            framer.feed(socket.readAll(), [this](const QString& l) { lines << l; });
        });
    }

    bool connectTo(quint16 port)
    {
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        return socket.waitForConnected(3000);
    }
    // The same from another loopback address (127.x.y.z), as a second machine would come.
    bool connectFrom(const QString& address, quint16 port)
    {
        if (!socket.bind(QHostAddress(address)))
            return false;
        return connectTo(port);
    }
    void send(const QString& line)
    {
        socket.write(frameLine(line));
        socket.flush();
    }
    void sendRaw(const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    // Waits for a line that starts with prefix (and was not taken before); empty on time-out.
    QString waitLine(const QString& prefix, int ms = 5000)
    {
        QString found;
        (void)QTest::qWaitFor([&] {
            for (qsizetype i = taken; i < lines.size(); ++i)
                if (lines.at(i).startsWith(prefix)) {
                    found = lines.at(i);
                    taken = i + 1;
                    return true;
                }
            return false;
        }, ms);
        return found;
    }
    bool has(const QString& prefix) const
    {
        for (const QString& l : lines)
            if (l.startsWith(prefix))
                return true;
        return false;
    }
    bool waitClosed(int ms = 5000)
    {
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, ms);
    }

    QTcpSocket socket;
    LineFramer framer;
    QStringList lines;
    qsizetype taken = 0;
};

} // namespace kelm::test
