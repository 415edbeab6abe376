#pragma once
// Coordination lines between controllers, field by field as they go over the wire:
//   ownership  "=A" from ":" call sign (assume), "=R" from ":" call sign (release)
//   clearance  "=F" / "=S" / "=W" from ":SERVER:" call sign ":" value (level, speed, waypoint)
//   label      "=C" call sign ":" (not used) ":" owner ":" level ":" speed ":" waypoint ":" voice
//   hand-off   "$HO" / "$HA" / "$HR" / "$HC" from ":" to ":" call sign (offer, accept, refuse,
//              cancel)
// Texts are the whole line, prefix included: that is how the dispatcher hands these families on
// ("=R" is the exception: it arrives stripped, parseRelease takes both). Call signs are trimmed
// and capped; values are capped, never interpreted here (the wire values "0", "-1", "-78" mean
// what the traffic side makes of them).
#include <QString>

#include <optional>

namespace kelm {

// --- "=A", "=R" ---------------------------------------------------------------------------------
struct oOwnershipLine {
    QString from;
    QString call;
};
QString formatAssume(const oOwnershipLine& l);
QString formatRelease(const oOwnershipLine& l);
std::optional<oOwnershipLine> parseAssume(const QString& line);
// "=R" + fields, or the fields alone as the dispatcher hands them on.
std::optional<oOwnershipLine> parseRelease(const QString& text);

// --- "=F", "=S", "=W" ---------------------------------------------------------------------------
enum class ClearanceKind { Level, Speed, Waypoint };
struct oClearanceLine {
    ClearanceKind kind = ClearanceKind::Level;
    QString from;
    QString call;
    QString value; // the wire value; empty clears
};
QString formatClearance(const oClearanceLine& l);
std::optional<oClearanceLine> parseClearance(const QString& line);

// --- "=C" ---------------------------------------------------------------------------------------
struct oLabelStateLine {
    QString call;
    QString owner;    // empty: unchanged
    QString level;    // wire value
    QString speed;    // wire value
    QString waypoint; // empty: unchanged
    bool voice = false;
};
QString formatLabelState(const oLabelStateLine& l);
// "=C" + fields, or the fields alone as the dispatcher hands them on.
std::optional<oLabelStateLine> parseLabelState(const QString& text);

// --- "$HO", "$HA", "$HR", "$HC" -----------------------------------------------------------------
enum class HandoffKind { Offer, Accept, Refuse, Cancel };
struct oHandoffLine {
    HandoffKind kind = HandoffKind::Offer;
    QString from;
    QString to;
    QString call;
};
QString formatHandoff(const oHandoffLine& l);
// Blanks read as "^", as the peers split this family.
std::optional<oHandoffLine> parseHandoff(const QString& line);

} // namespace kelm
