#pragma once
// ATIS lines. A station publishes its ATIS to the server: "#AC" CALLS ":SERVER" drops the one it
// had, then one "#AT" CALLS ":SERVER:A:" line per ATIS line. Asked with a "$CQ" "ATIS" query, a
// station's ATIS comes back line by line as "#AT" station ":" asker ":" line. A line may hold ":".
#include <QString>

#include <optional>

namespace kelm {

QString formatAtisClear(const QString& calls);
QString formatAtisLine(const QString& calls, const QString& line);
// The published line of "#AT" CALLS ":SERVER:A:" line (text after the prefix): the publisher
// and the line; empty when the line is not addressed to the server this way.
struct oAtisPublished {
    QString calls;
    QString line;
};
std::optional<oAtisPublished> parseAtisLine(const QString& text);

// An answer line: "#AT" station ":" asker ":" line.
struct oAtisReply {
    QString station;
    QString asker;
    QString line; // trimmed, capped
};
QString formatAtisReply(const oAtisReply& r);
// Text after the prefix; empty without a station, an asker or a third field.
std::optional<oAtisReply> parseAtisReply(const QString& text);

} // namespace kelm
