#pragma once
// Names and special addresses of the line protocol, and the caps every codec applies to what it
// reads: a peer's line is at most one frame long, but no field of it should size what we keep.
#include <QString>
#include <QStringView>

namespace kelm {

// The server as an addressee ("SERVER" in field 1 of a line to it) and as a sender.
inline const QString kServerName = QStringLiteral("SERVER");

// Special frequencies in their five-digit network form.
inline const QString kAtcFrequency = QStringLiteral("49999");   // the controllers' channel
inline const QString kGuardFrequency = QStringLiteral("21500"); // guard, 121.500

// Text addressees besides call signs and "@" + frequency.
inline const QString kBroadcastAddress = QStringLiteral("*");
inline const QString kSupervisorsAddress = QStringLiteral("*S");

// The addressee of a text on a frequency: "@" + its five-digit form.
inline QString frequencyAddress(const QString& code) { return QLatin1Char('@') + code; }

// Caps on what a parser keeps of one field.
inline constexpr qsizetype kMaxCallsignChars = 20;
inline constexpr qsizetype kMaxFieldChars = 200;   // a name, a kind, a label value
inline constexpr qsizetype kMaxTextChars = 2048;   // free text of a message or an ATIS line
inline constexpr qsizetype kMaxQueryFields = 16;   // data fields after a query's kind

// The field trimmed and capped (call signs and other short fields).
inline QString cappedField(QStringView field, qsizetype cap) { return field.trimmed().left(cap).toString(); }

} // namespace kelm
