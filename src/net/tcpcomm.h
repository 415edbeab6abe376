#pragma once
// oTCPComm: the outgoing line queue (RCTCPCOM). Every feature sends through it. Only the GUI
// thread touches it, so it needs no lock. While a connection is open a queued line is written at
// once; lines queued without a connection wait and are dropped when the next connection opens
// (nothing stale may go out before that connection's sign-on line).
#include <QStringList>

namespace kelm {

struct oTCPComm {
    static constexpr qsizetype kMaxWaiting = 4096; // lines kept while disconnected

    QStringList CCMD; // element 0 is the oldest line
};

} // namespace kelm
