#pragma once
// Connection settings and server entries. oConnection is kept with the profile (RCON); the
// session reads it to sign on and fills in what the server grants (NSUP).
#include <QList>
#include <QString>

namespace kelm {

struct oConnection {
    QString CALLS;          // own call sign (at most 20; the dialog allows 15)
    qint32 PORT = 6809;
    QString CADDR;          // address actually connected to
    QString CADDRNM;        // server as shown in the dialog
    QString CADDRVC;        // address of the chosen voice server
    QString CADDRVCNM;      // its name; "NO VOICE" when voice is off
    bool LVOICE = false;
    qint32 NSUP = 0;        // supervisor/administrator level granted by the server
    bool REMEMB = true;     // remember VID and password
    QString CVID;           // member id (digits, at most 10)
    QString CPASSW;         // at most 50 (the dialog allows 30); never written to files or logs
    QString CNAME;          // full name (at most 100)
    bool LHDADM = false;    // hide a supervisor/administrator rating
    qint32 NFACILITY = 0;   // from the call-sign suffix
    QString CFREQ1, CFREQ2, CFREQ3, CFREQ4, CFREQ5, CFREQ6, CFREQ7, CFREQ8, CFREQ9;
    QString CFREQ1X, CFREQ2X, CFREQ3X, CFREQ4X, CFREQ5X, CFREQ6X, CFREQ7X, CFREQ8X, CFREQ9X;
    bool LFREQ2 = false, LFREQ3 = false, LFREQ4 = false, LFREQ5 = false, LFREQ6 = false,
         LFREQ7 = false, LFREQ8 = false, LFREQ9 = false;
};

// One server entry: the name shown in the dialog and the address to connect to.
struct oServer {
    QString CADDR;
    QString CIP;
    double NPING = 0;
};

// Five-digit network form of a frequency: the dots removed, then the first character dropped
// ("122.800" -> "22800").
QString networkFrequencyForm(const QString& frequency);

// The network servers "SHARD1" and "SHARD2" with their deployment addresses.
QList<oServer> defaultServerList(const QString& shard1Address, const QString& shard2Address);

} // namespace kelm
