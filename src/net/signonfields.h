#pragma once
// Every field of the connection record that signing on depends on — facility, voice server and
// its name, server address, port, identity, primary frequency — derived in one place from what
// the controller chose. The connect dialog and the scripted start (`--connect`) both use it, so
// a station signs on the same way whichever way it was started.
#include <QList>
#include <QString>
#include <QStringView>

#include "net/connection.h"

namespace kelm {

struct SignOnChoice {
    QString callsign;
    QString server;              // a server name of `servers`, or a typed host name or address
    QList<oServer> servers;      // network servers: name (CADDR) and address (CIP)
    QString port;                // as typed; anything but a port number gives 6809
    bool voice = false;          // voice wanted
    int voiceIndex = -1;         // the chosen voice server in `voiceServers`
    QList<oServer> voiceServers;
    QString voiceServerText;     // the voice list's text as shown
    QString vid;
    QString password;
    QString name;
    bool rememberPassword = true;
    bool hideSupervisor = false;
    QString positionFrequency;   // the sector's frequency of the call sign; empty when none
};

// Writes the choice into `con`: the call sign's facility (0, an observer, for a call sign
// without a known suffix; a controller's suffix gives its facility), voice only for a
// controller with a voice server chosen, the voice name "NO VOICE" without one, the server's
// address, the port, the identity cut to its lengths, and the position's frequency as the
// primary frequency. True when the primary frequency changed.
bool PSETSIGNON(oConnection& con, const SignOnChoice& choice);

// The choice a connection record stands for when nobody asks (the scripted start): its own
// call sign, identity and voice wish; the server it names, else the first of `servers`.
SignOnChoice signOnChoiceOf(const oConnection& con, const QList<oServer>& servers,
                            const QList<oServer>& voiceServers, const QString& positionFrequency);

// True when a text would break a protocol line's framing: a ":" (the field separator), a line
// break or a NUL.
bool breaksFraming(QStringView text);

// The sign-on fields a station sends (call sign, VID, password, real name) checked before they
// go out: empty when all can be sent, else a message naming the first field that cannot.
QString signOnFieldProblem(const QString& callsign, const QString& vid, const QString& password,
                           const QString& name);
QString signOnFieldProblem(const oConnection& con);

} // namespace kelm
