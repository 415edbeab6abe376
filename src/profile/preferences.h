#pragma once
// The display and behaviour preferences (RCPREF), with the built-in defaults a run starts with.
#include <array>

#include <QString>

#include "profile/layerflags.h"
#include "profile/screenset.h"

namespace kelm {

inline constexpr int kInsetCount = 8;

// The map layers (oLayerFlags) come first; the rest are display and behaviour choices.
struct oPreferences : oLayerFlags {
    bool LCONFLEQ = true;
    bool LQDMM = false; // not kept in the profile
    bool LPSRCALL = false, LCLRLAB = true;
    bool LZMCNTR = false, LZMRNG = true;
    qint32 NPUTRANS = 255;     // alpha of the traffic pop-up menu
    qint32 NRDRZMSP = 5;       // zoom step
    qint32 NRDRRNGH = 200;     // SSR range, NM
    qint32 NRDRRNGV = 60000;   // SSR ceiling, ft
    qint32 NRDRRNGHPR = 200;   // PSR range, NM
    qint32 NRDRRNGVF = 0;      // SSR floor, ft
    qint32 NRDRRNGVPR = 60000; // PSR ceiling, ft
    qint32 NRDRRNGVFPR = 0;    // PSR floor, ft
    qint32 NNAVFNT = 8, NAIRCFNT = 9, NQDMFNT = 9;
    QString CNAVFNT = QStringLiteral("Segoe UI Semibold");
    QString CAIRCFNT = QStringLiteral("Segoe UI Semibold");
    QString CQDMFNT = QStringLiteral("Segoe UI Semibold");
    qint32 NVECTINTD = 4;  // vectoring: intercept leg, NM
    qint32 NVECTINTA = 30; // intercept angle, degrees
    qint32 NVECTBL = 3;    // base leg, NM
    qint32 NCNFLALT = 3000, NCNFLVSEP = 1000, NCNFLHSEP = 5; // ft, ft, NM
    qint32 NRWCTR = 10;    // extended centre line, NM
    qint32 NRANGER = 20;   // range ring spacing, NM
    qint32 NTRAFHYSDOTS = 10;
    qint32 NMOUSERANGE = 15; // NM
    qint32 NMOUSECURS = 11;  // radar cursor 5..12
    qint32 NMOUSECURSO = 0;  // mouse cross style 0..2
    qint32 NRDRROT = 0;      // map rotation, whole degrees
    bool LMOUSECUR = true, LMOUSECURSO = false;
    qint32 NACSPVCT = 1;     // speed vector minutes: 0, 1, 2, 4, 8
    bool LACAUTOACCEPT = false;
    qint32 NUNITD = 0, NUNITH = 0, NUNITS = 0; // 0 NM/ft/kt, 1 km/m/km/h
    bool LPREFBAR = false;
    oScreenSet SCMAIN{110, 50, 750, 1000, 255, 0, 0, 1, true};
    oScreenSet SCCOMMB{170, 470, 450, 670, 255, 0, 0, 1, false};
    oScreenSet SCATC{500, 200, 570, 480, 255, 0, 0, 1, false};
    oScreenSet SCTRAFFIC{150, 190, 550, 872, 255, 0, 0, 1, false};
    oScreenSet SCAIRP{300, 150, 670, 540, 255, 0, 0, 1, false};
    // SCINS1 to SCINS8
    std::array<oScreenSet, kInsetCount> SCINS{{
        {500, 150, 350, 350, 255, 0, 0, 1, false},
        {500, 350, 350, 350, 255, 0, 0, 1, false},
        {150, 150, 350, 350, 255, 0, 0, 1, false},
        {150, 350, 350, 350, 255, 0, 0, 1, false},
        {150, 350, 350, 350, 255, 0, 0, 1, false},
        {150, 350, 350, 350, 255, 0, 0, 1, false},
        {150, 350, 350, 350, 255, 0, 0, 1, false},
        {150, 350, 350, 350, 255, 0, 0, 1, false},
    }};
    oScreenSet SCQDM;        // not kept in the profile
    bool LSHBCLR = false, LGRNDTRF = true, LSHSOLID = true, LSHOWHINT = false;
    qint32 NRELMSG = 0, NTRANSMSG = 0; // 0 always, 1 never, 2 only to pilots without voice
    bool LDEFAREA = false;   // not kept in the profile
    bool LLBLAUTO = true;    // place data labels automatically (off: where NLNANG, NLNDST put them)
    bool LALRTHI = true;     // alerts stand out: emergency meaning, alert colour, blinking, on top

    bool operator==(const oPreferences&) const = default;
};

} // namespace kelm
