#pragma once
// One line-protocol connection over an asynchronous QTcpSocket on the GUI thread: lines sent are
// written at once, incoming lines are framed and handed to a sink as they arrive, read in bounded
// batches so a flood never starves the event loop or grows memory without bound. Used by the
// client (it opens the socket) and by kelm-sim (it adopts accepted sockets).
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

#include "net/lineframer.h"
#include "net/tcpcomm.h"

namespace kelm {

class LineConnection : public QObject {
    Q_OBJECT
public:
    using LineSink = std::function<void(const QString& line)>;

    static constexpr int kConnectTimeoutMs = 4000;
    // One event-loop pass reads at most this much, in slices of kReadSliceBytes, and stops after
    // kReadPassMs: under a flood the timers, the window and the other sockets get their turn
    // every few milliseconds.
    static constexpr qsizetype kReadBatchBytes = 64 * 1024;
    static constexpr qsizetype kReadSliceBytes = 8 * 1024;
    static constexpr int kReadPassMs = 8;
    static constexpr qsizetype kSocketBufferBytes = 1024 * 1024;

    explicit LineConnection(QObject* parent = nullptr);
    // Server side: takes over an accepted, connected socket.
    explicit LineConnection(QTcpSocket* adopted, QObject* parent = nullptr);
    ~LineConnection() override;

    // The sink may close or abort the connection, or deleteLater() it, but never delete it.
    void setLineSink(LineSink sink) { sink_ = std::move(sink); }

    // Client side: opens a connection; connected() or connectFailed() follows.
    void connectToHost(const QString& host, quint16 port, int timeoutMs = kConnectTimeoutMs);
    // Closes gracefully (what is written still goes out); disconnected() follows when it was open.
    void close();
    // Drops the connection at once.
    void abort();

    bool isConnected() const;
    bool isConnecting() const;

    // Queues a complete line (without line end) on RCTCPCOM; written at once when connected.
    void send(const QString& line);

    // With a limit set, a peer that does not read (its unsent output grows past the limit) is
    // dropped instead of growing memory; 0 = no limit.
    void setMaxPendingOutput(qsizetype bytes) { maxPendingOutput_ = bytes; }
    // Write each line with its own system call (lowest latency) or let the socket batch them.
    void setFlushEachLine(bool on) { flushEachLine_ = on; }

    QString peerAddress() const;
    quint16 localPort() const;
    qint64 msSinceLastLine() const { return lastLine_.isValid() ? lastLine_.elapsed() : -1; }
    // Read passes so far and the most lines one of them handed on (for tests and diagnostics).
    quint64 readPasses() const { return readPasses_; }
    int mostLinesInAPass() const { return mostLinesInAPass_; }
    const LineFramer& framer() const { return framer_; }

    oTCPComm RCTCPCOM;

signals:
    void connected();
    void connectFailed(const QString& reason);
    void disconnected();
    void outputOverflow();

private:
    void attach();
    void readPass();
    void writeLine(const QString& line);

    QTcpSocket* socket_ = nullptr;
    LineFramer framer_;
    LineSink sink_;
    QTimer connectTimer_;
    QElapsedTimer lastLine_;
    qsizetype maxPendingOutput_ = 0;
    bool flushEachLine_ = true;
    bool readScheduled_ = false;
    quint64 readPasses_ = 0;
    int mostLinesInAPass_ = 0;
    bool wasConnected_ = false;
};

} // namespace kelm
