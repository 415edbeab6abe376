/*
 * Turns a QTcpSocket into a stream of text lines in both directions. Both constructors run
 * attach(), which wires the socket's signals; incoming bytes then go through readPass() and the
 * framer to the sink, and outgoing lines through send() to writeLine(). wasConnected_ ties the
 * handlers together: it decides whether a broken socket is reported as a failed attempt or as a
 * lost connection.
 */
#include "net/lineconnection.h"

#include <QHostAddress>

namespace kelm {

LineConnection::LineConnection(QObject* parent)
    : QObject(parent)
    , socket_(new QTcpSocket(this))
{
    attach();
}

LineConnection::LineConnection(QTcpSocket* adopted, QObject* parent)
    : QObject(parent)
    , socket_(adopted)
{
    socket_->setParent(this);
    attach();
    // An adopted socket is already open and will not signal connected() again, so the state that
    // handler would set is set here.
    wasConnected_ = socket_->state() == QAbstractSocket::ConnectedState;
    lastLine_.start();
    // Bytes that came in before attach() raised no readyRead for this object. The queued call
    // fetches them, and lets the creator set a sink first.
    if (socket_->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &LineConnection::readPass, Qt::QueuedConnection);
}

LineConnection::~LineConnection()
{
    // No signals from a half-destroyed object.
    if (socket_)
        socket_->disconnect(this);
}

void LineConnection::attach()
{
    // Once this much lies unread the socket stops reading, and TCP flow control holds the peer
    // back.
    socket_->setReadBufferSize(kSocketBufferBytes);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connectTimer_.setSingleShot(true);
    connect(&connectTimer_, &QTimer::timeout, this, [this] {
        if (socket_->state() == QAbstractSocket::ConnectedState)
            return;
        socket_->abort();
        emit connectFailed(tr("no answer within %1 s").arg(kConnectTimeoutMs / 1000));
    });
    connect(socket_, &QTcpSocket::connected, this, [this] {
        connectTimer_.stop();
        // Set again because a fresh socket has no system socket yet when attach() runs.
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        framer_.reset();
        // Lines queued while there was no connection are stale: they must not precede the
        // new connection's sign-on.
        RCTCPCOM.CCMD.clear();
        wasConnected_ = true;
        lastLine_.start();
        emit connected();
    });
    connect(socket_, &QTcpSocket::readyRead, this, &LineConnection::readPass);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // A running timer marks an unanswered attempt. close() and abort() stop it, so a cancelled
        // attempt reports no failure; errors on an open connection are left to the disconnected
        // handler.
        if (!wasConnected_ && connectTimer_.isActive()) {
            connectTimer_.stop();
            // Read before abort(), which closes the device and clears its error text.
            const QString reason = socket_->errorString();
            socket_->abort();
            emit connectFailed(reason);
        }
    });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        if (!wasConnected_)
            return;
        // Cleared before the signal, so that a handler already sees isConnected() as false.
        wasConnected_ = false;
        framer_.reset();
        emit disconnected();
    });
}

void LineConnection::connectToHost(const QString& host, quint16 port, int timeoutMs)
{
    // Done while wasConnected_ still holds, so dropping an open connection emits disconnected()
    // before the new attempt begins.
    if (socket_->state() != QAbstractSocket::UnconnectedState)
        socket_->abort();
    wasConnected_ = false;
    // Started before the socket: the error handler reports a failure only while this timer runs,
    // even one that comes at once.
    connectTimer_.start(timeoutMs);
    socket_->connectToHost(host, port);
}

void LineConnection::close()
{
    connectTimer_.stop();
    if (socket_->state() == QAbstractSocket::UnconnectedState)
        return;
    if (socket_->state() == QAbstractSocket::ConnectedState)
        socket_->disconnectFromHost();
    else
        socket_->abort();
}

void LineConnection::abort()
{
    connectTimer_.stop();
    socket_->abort();
}

bool LineConnection::isConnected() const
{
    return socket_->state() == QAbstractSocket::ConnectedState && wasConnected_;
}

bool LineConnection::isConnecting() const
{
    const auto s = socket_->state();
    return s == QAbstractSocket::HostLookupState || s == QAbstractSocket::ConnectingState;
}

QString LineConnection::peerAddress() const
{
    QHostAddress a = socket_->peerAddress();
    bool ok = false;
    const quint32 v4 = a.toIPv4Address(&ok); // "::ffff:127.0.0.1" reads as 127.0.0.1
    return ok ? QHostAddress(v4).toString() : a.toString();
}

quint16 LineConnection::localPort() const
{
    return socket_->localPort();
}

void LineConnection::send(const QString& line)
{
    if (isConnected()) {
        writeLine(line);
        return;
    }
    // A full queue loses its oldest line. The connected handler clears the queue, so lines meant
    // for a new connection must be sent from connected() on.
    if (RCTCPCOM.CCMD.size() >= oTCPComm::kMaxWaiting)
        RCTCPCOM.CCMD.removeFirst();
    RCTCPCOM.CCMD.append(line);
}

void LineConnection::writeLine(const QString& line)
{
    socket_->write(frameLine(line));
    if (maxPendingOutput_ > 0 && socket_->bytesToWrite() > maxPendingOutput_) {
        // Emitted before abort(), so listeners learn the cause ahead of disconnected().
        emit outputOverflow();
        socket_->abort();
        return;
    }
    if (flushEachLine_)
        socket_->flush();
}

void LineConnection::readPass()
{
    readScheduled_ = false;
    ++readPasses_;
    QPointer<LineConnection> alive(this);
    qsizetype budget = kReadBatchBytes;
    QElapsedTimer pass;
    pass.start();
    int lines = 0;
    char buf[kReadSliceBytes];
    // Time is checked between slices only: a slow sink can overrun kReadPassMs by the rest of one
    // slice. Full slices use up the budget after eight.
    while (alive && budget > 0 && socket_->bytesAvailable() > 0 && pass.elapsed() < kReadPassMs) {
        const qint64 n = socket_->read(buf, qMin<qint64>(sizeof buf, budget));
        if (n <= 0)
            break;
        budget -= n;
        framer_.feed(buf, n, [&](const QString& line) {
            // After a close, the rest of a batch is not acted on.
            if (!alive || socket_->state() != QAbstractSocket::ConnectedState)
                return;
            lastLine_.start();
            ++lines;
            if (sink_)
                sink_(line);
        });
    }
    if (alive && lines > mostLinesInAPass_)
        mostLinesInAPass_ = lines;
    // More waiting: continue in a later pass so timers and other sockets get their turn.
    if (alive && socket_->bytesAvailable() > 0 && !readScheduled_) {
        readScheduled_ = true;
        QMetaObject::invokeMethod(this, &LineConnection::readPass, Qt::QueuedConnection);
    }
}

} // namespace kelm
