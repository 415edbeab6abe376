#pragma once
// Records of the communications subsystem: private conversations, the ATC list, supervisor
// requests (wallops), bay-control entries and the station being inspected.
#include <QString>
#include <QStringList>

#include "geo/geopos.h"

namespace kelm {

// One private conversation (APRIVMSG). The conversation is kept as lines (what CMSG holds,
// split at its carriage returns), bounded like the panes.
struct oCommBoxPriv {
    QString CCALL;      // the partner, upper case
    QString CRDCALL;    // further participants of a group chat, each followed by ":"
    QStringList CMSG;   // the conversation's lines
    bool LREAD = false; // unread lines
};

// One ATC station of the list (AATC).
struct oATC {
    QString CCALL;
    QString CFREQ;      // five-digit network form
    int NFACI = 0;      // 0 observer
    int NVISI = 10;     // visibility range, NM
    int NRATE = 0;
    QString CRATE;
    oGeoPos LPOS;       // latitude and longitude only
    bool LVIS = false;
    int NELEV = 0;
    bool LTRANS = false; // transfer partner
    QString CNM;        // real name, at most 80
    qint64 NTM = 0;     // ms since the epoch of the last position line
};

// A supervisor request.
struct oWallop {
    QString CCALL;  // requesting station, at most 15
    QString CMESS;
    QString TIME;   // UTC "H:MM"
    QString CSUP;   // the supervisor who took it
};

// A bay-control entry (offer, accept, reject of an aircraft between controllers).
struct oBayList {
    QString CTM;      // UTC "HH:MM"
    QString CTRAF;
    QString CFIX;
    QString CALT;
    int NSTATE = 0;   // 1 offered, 2 accepted, 3 rejected
    bool LOFF = false;
    bool LREV = false;
    bool LSEND = false;
    QString CATCRV;   // receiver
    QString CATCSEND; // sender
};

// The station inspected on the supervisor screen and what its replies told.
struct oReqInf {
    QString CCALL, CNM, CVID, CCOM1, CPROG, CPRVER, CINTIP, CEXTIP, CDEP, CARR, CSERV;
};

// Panes of the communication box, in tab order (NTABSEL).
namespace commtab {
constexpr int Com1 = 0, Com2 = 1, Com3 = 2, Guard = 3, Atc = 4, Broad = 5, Msg = 6, Private = 7;
constexpr int Count = 8;
}

// Sound cue numbers (PPLAYSND).
namespace cue {
constexpr int ATC = 0, BROAD = 1, CHAT = 2, GUARD = 3, HOAPPR = 4, HOREQ = 5, RADPRI = 6, RADOTH = 7,
              ALLERT = 8, WALLOP = 9, INCBAY = 10;
constexpr int Count = 11;
}

} // namespace kelm
