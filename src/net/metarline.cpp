/*
 * Writes and reads the METAR request and its answer as colon-separated fields. Empty fields are
 * kept when splitting, so the positions stay fixed.
 */
#include "net/metarline.h"

#include "net/fields.h"
#include "net/protocolnames.h"

namespace kelm {

QString formatMetarRequest(const oMetarRequest& r)
{
    return QStringLiteral("&D") + r.from + QLatin1Char(':') + kServerName + QStringLiteral(":0:") + r.station;
}

std::optional<oMetarRequest> parseMetarRequest(const QString& text)
{
    const QStringList f = splitFields(text, FieldSplit::KeepEmpty);
    // "EHAM_TWR:SERVER:0:eham" gives from "EHAM_TWR" and station "EHAM"; fields 1 and 2 are not
    // checked.
    oMetarRequest r { cappedField(fieldAt(f, 0), kMaxCallsignChars), cappedField(fieldAt(f, 3), kMaxCallsignChars).toUpper() };
    if (r.from.isEmpty() || r.station.isEmpty())
        return std::nullopt;
    return r;
}

QString formatMetarReply(const oMetarReply& r)
{
    return QStringLiteral("&D") + kServerName + QLatin1Char(':') + r.to + QStringLiteral(":0:") + r.metar;
}

std::optional<oMetarReply> parseMetarReply(const QString& text)
{
    const QStringList f = splitFields(text, FieldSplit::KeepEmpty);
    // The size test comes first because at() needs an existing index; field 3 carries the METAR,
    // so four fields are the minimum.
    if (f.size() <= 3 || f.at(0) != kServerName)
        return std::nullopt;
    oMetarReply r { f.at(1).left(kMaxFieldChars), f.at(3).trimmed().left(kMaxMetarLineChars) };
    if (r.metar.isEmpty())
        return std::nullopt;
    return r;
}

} // namespace kelm
