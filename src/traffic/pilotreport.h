#pragma once
// The pilot position report "@": mode ":" call sign ":" squawk ":" rating ":" latitude ":"
// longitude ":" altitude ":" ground speed ":" packed attitude ":" pressure-altitude difference.
// Parsed here for the client and written here for kelm-sim's pilots, so both sides agree.
#include <QString>

namespace kelm {

// The packed field: pitch (bits 31..22), bank (21..12), heading (11..2), on ground (bit 1).
struct oPackedAttitude {
    qint32 NPTCH = 0; // 1024 - p when p > 512, else -p
    qint32 NBNK = 0;  // raw 10-bit value
    qint32 NHDG = 0;  // whole degrees 0..360
    bool LONGR = false;
};

oPackedAttitude decodePacked(quint32 value);
// The inverse: pitch in the decoded units (-512..511), bank raw (0..1023), heading in degrees.
quint32 encodePacked(qint32 NPTCH, qint32 NBNK, double headingDeg, bool onGround);
// An attitude angle in degrees in the packed units (1024 to the full circle).
qint32 anglePackedUnits(double degrees);

struct oPilotReport {
    QString mode;        // field 0: transponder mode letter
    QString callsign;    // field 1, trimmed
    QString squawk;      // field 2, left-padded with "0" to 4 characters
    qint32 rating = 0;   // field 3
    double lat = 0.01;   // field 4 (0.01 when not a number)
    double lon = 0.01;   // field 5
    qint32 alt = 0;      // field 6, feet
    qint32 speed = 0;    // field 7, knots
    quint32 packed = 0;  // field 8
    qint32 pressureDiff = 0; // field 9, feet
};

// The text after "@". Never fails: a missing or garbage field takes its default.
oPilotReport parsePilotReport(const QString& text);
// The whole line, with its "@".
QString formatPilotReport(const oPilotReport& r);

// "7" -> "0007"; longer codes stay as they are; at most 6 characters are kept.
QString padSquawk(const QString& code);

} // namespace kelm
