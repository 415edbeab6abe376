#pragma once
// The information text (CINFOTEXT) that identifies this client to supervisors, and the voice
// client address opened after connecting.
#include <QString>
#include <QUrl>

namespace kelm {

struct oConnection;

// Facts about this machine named in the information text.
struct oSystemFacts {
    QString os;   // product and version, e.g. "DEBIAN 12"
    QString user; // login name
    QString pc;   // host name
    QString mac;  // first Ethernet hardware address: lower-case hex, no separators; empty if none
};
oSystemFacts currentSystemFacts();

// "ATC v1.1.57|vid=...|name=...|srv=...|pubip=...|os=...|user=...|pc=...|mac=..."
QString buildInfoText(const oConnection& con, const QString& publicAddress, const oSystemFacts& facts);

// "teamspeak://" server ":8767/?nickname=" CALLS "?loginname=" CVID "?password=" CPASSW
// "?channelname=" CALLS. The server address comes from a downloaded list: anything but a plain
// host name or address gives an invalid URL (nothing is opened). The values are percent-encoded
// so that a typed "?" or "#" cannot change the address.
QUrl voiceUrl(const oConnection& con);

} // namespace kelm
