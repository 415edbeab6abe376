#pragma once
// METAR through the server: the request "&D" CALLS ":SERVER:0:" station and the answer
// "&DSERVER:" asker ":0:" METAR. A METAR holds no ":"; anything after a further one is not part of
// it. Texts are the line after the prefix.
#include <QString>

#include <optional>

namespace kelm {

inline constexpr qsizetype kMaxMetarLineChars = 2048;

struct oMetarRequest {
    QString from;
    QString station; // ICAO code, upper case when parsed
};
QString formatMetarRequest(const oMetarRequest& r);
std::optional<oMetarRequest> parseMetarRequest(const QString& text);

struct oMetarReply {
    QString to;
    QString metar; // trimmed, capped at kMaxMetarLineChars
};
QString formatMetarReply(const oMetarReply& r);
// Empty unless the server sent it and it carries a METAR.
std::optional<oMetarReply> parseMetarReply(const QString& text);

} // namespace kelm
