#pragma once
// The clock line of the main window's title strip and the once-a-second poll of the flags that
// other parts raise for the user-interface thread.
#include <QDateTime>
#include <QString>

namespace kelm {

class AppShell;

// What the clock line shows of the station's ATIS.
struct oClockAtis {
    QString CICAO;            // ATIS station
    QString CMTR;             // its METAR text
    bool LTMA = false;        // aerodrome ATIS: show the information letter
    QString CATISI;           // information letter
    bool LINSECTOR = false;   // CICAO is an airport of the loaded sector
};

// METAR part (station set and in the sector) + " INFO X - " (aerodrome ATIS) or one blank
// + the UTC time "HH:MM".
QString FCLOCKLINE(const oClockAtis& atis, const QDateTime& utc);

// One clock tick: returns the clock line and hands on what the flags ask for: a pending error
// into the information box ("ERROR"), an available update to the update download, an
// installed update as a notice ("UPDATE").
QString PTMRTIME(AppShell& shell, const QDateTime& utc);

} // namespace kelm
