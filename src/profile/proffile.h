#pragma once
// The current profile (RCPROF): the files it names, the connection identity, the ATIS settings and
// the per-airport choices; plus what the server tells at registration (not kept in the file).
#include <QString>

#include "profile/atis.h"
#include "net/connection.h"
#include "profile/kelcfiles.h"

namespace kelm {

// The connection identity a run starts with before any profile is loaded.
oConnection defaultProfileConnection();

struct oProfFile {
    oATIS RAT;
    oKELCFiles RFL;
    oConnection RCON = defaultProfileConnection();
    QString CIN;   // the "ICAOCtr" airport choices, applied when a sector is loaded
    QString CFILE; // full path of the profile in use; empty until one is loaded or saved
    // Filled at registration with the server; not kept in the file.
    qint32 NRATE = 0;
    QString CRATE;
    bool LISEXAM = false;
    QString PUBIP;
    QString LOCIP;
    QString CINFOTEXT;
};

// COM n (1..9) and the monitor flag of COM n (2..9) of a connection record.
QString& profileFrequency(oConnection& con, int n);
bool& profileMonitor(oConnection& con, int n);

} // namespace kelm
