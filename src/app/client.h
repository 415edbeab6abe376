#pragma once
// The core object: owns all run-time state of a session (sector, traffic, ATC list, profile,
// colours, the outgoing queue, ...). It lives on the GUI thread and is changed only there.
// The main window owns one Client; tool windows get a reference to it.
//
// Subsystems add their state here in a block of their own.
#include <QObject>
#include <QString>

#include "net/tcpsession.h"

namespace kelm {

class Client : public QObject {
    Q_OBJECT
public:
    explicit Client(QObject* parent = nullptr);
    ~Client() override;

    // The shared non-modal information box: core code reports what a user can act on through
    // this; the main window shows it (title "INFO" or "ERROR" by convention).
    void FSHOWMESSAGE(const QString& message, const QString& title);

    // --- network session (net/) ----------------------------------------------------------------
    // The connection, its sign-on and the line protocol: every feature sends with net.send(line)
    // and registers its handlers on net.PANTCPDATA. Connection failures and server errors are
    // reported through FSHOWMESSAGE.
    TcpSession net;

signals:
    void messageRequested(const QString& message, const QString& title);
};

} // namespace kelm
