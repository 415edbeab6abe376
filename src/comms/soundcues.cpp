/*
 * Decides whether a cue may sound and hands its file name to the player callback. PPLAYSND tests
 * the switch, then the file, then the alert gap; playFile skips the switch and the gap. Both find
 * their entry through soundEntry and end in hand.
 */
#include "comms/soundcues.h"

#include <QDateTime>

#include "comms/commsrecords.h"

namespace kelm {

oSndPl* soundEntry(oSndFl& s, int c)
{
    switch (c) {
    case cue::ATC: return &s.SATC;
    case cue::BROAD: return &s.SBROAD;
    case cue::CHAT: return &s.SCHAT;
    case cue::GUARD: return &s.SGUARD;
    case cue::HOAPPR: return &s.SHOAPPR;
    case cue::HOREQ: return &s.SHOREQ;
    case cue::RADPRI: return &s.SRADPRI;
    case cue::RADOTH: return &s.SRADOTH;
    case cue::ALLERT: return &s.SALLERT;
    case cue::WALLOP: return &s.SWALLOP;
    case cue::INCBAY: return &s.SINCBAY;
    default: return nullptr;
    }
}

const char* soundCaption(int c)
{
    // Indexed by cue number, so the order must follow the cue constants.
    static const char* const captions[cue::Count] = { "ATC Message", "Broadcast Message", "Chat Message",
        "Guard Message", "Handoff Approved", "Handoff Requested", "Radiomessage (Primary frequency)",
        "Radiomessage (Other frequencies)", "Traffic Alert", "Wallop Request", "BAY" };
    return c >= 0 && c < cue::Count ? captions[c] : "";
}

SoundCues::SoundCues(oSndFl& set, QObject* parent)
    : QObject(parent)
    , set_(set)
{
}

bool SoundCues::PPLAYSND(int c)
{
    oSndPl* e = soundEntry(set_, c);
    if (!e || !e->LPL)
        return false;
    if (!e->LISFL) {
        // Keyed by path, so two cues sharing one missing file give one report.
        if (!reported_.contains(e->CFL)) {
            reported_.insert(e->CFL);
            emit problem(QStringLiteral("Sound file missing: ") + e->CFL);
        }
        return false;
    }
    if (c == cue::ALLERT) {
        // NTM is kept in days, as the record has it.
        const qint64 now = nowMs ? nowMs() : QDateTime::currentMSecsSinceEpoch();
        const double nowDays = double(now) / 86400000.0;
        // An NTM of 0 means not played yet. An alert 10000 ms after the last is dropped, one after
        // 20000 ms passes.
        if (e->NTM > 0 && (nowDays - e->NTM) * 86400000.0 <= double(kAlertGapMs))
            return false;
        // Stamped before hand runs, so an alert counts as played even when no player is set.
        e->NTM = nowDays;
    }
    return hand(e->CFL);
}

bool SoundCues::playFile(int c)
{
    oSndPl* e = soundEntry(set_, c);
    return e && e->LISFL && hand(e->CFL);
}

bool SoundCues::hand(const QString& file)
{
    // Calling an empty std::function would throw, hence the test.
    if (!player) {
        if (!reported_.contains(QString())) {
            reported_.insert(QString());
            emit problem(QStringLiteral("Sounds are not available on this system."));
        }
        return false;
    }
    player(file);
    return true;
}

} // namespace kelm
