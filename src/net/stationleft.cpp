/*
 * Builds the departure line and reads the call sign back out of one.
 */
#include "net/stationleft.h"

#include "net/protocolnames.h"

namespace kelm {

QString formatStationLeft(LeftKind kind, const QString& call)
{
    return (kind == LeftKind::Pilot ? QStringLiteral("#DP") : QStringLiteral("#DA")) + call;
}

QString parseStationLeft(const QString& text)
{
    // Without a colon, indexOf gives -1 and left(-1) keeps the whole text.
    return cappedField(QStringView(text).left(text.indexOf(QLatin1Char(':'))), kMaxFieldChars);
}

} // namespace kelm
