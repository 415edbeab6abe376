/*
 * Turns ownership, clearance, label and hand-off records into lines and back, with no state beyond
 * constant prefix texts. The parsers settle the prefix first, split the rest at the colons and
 * return nothing when a required call sign ends up empty. The formatters join the fields as given,
 * without capping or checking, so a field that holds a colon would shift the ones behind it.
 */
#include "net/coordination.h"

#include "net/fields.h"
#include "net/protocolnames.h"

namespace kelm {

namespace {

const QString& clearancePrefix(ClearanceKind k)
{
    // Built on the first call and kept until the program ends, which is why a reference can be
    // returned.
    static const QString level = QStringLiteral("=F"), speed = QStringLiteral("=S"), waypoint = QStringLiteral("=W");
    return k == ClearanceKind::Speed ? speed : k == ClearanceKind::Waypoint ? waypoint : level;
}

const QString& handoffPrefix(HandoffKind k)
{
    static const QString offer = QStringLiteral("$HO"), accept = QStringLiteral("$HA"), refuse = QStringLiteral("$HR"),
                         cancel = QStringLiteral("$HC");
    switch (k) {
    case HandoffKind::Accept:
        return accept;
    case HandoffKind::Refuse:
        return refuse;
    case HandoffKind::Cancel:
        return cancel;
    // Offer leaves the switch for the shared return below, which also serves a value outside the
    // enumeration.
    case HandoffKind::Offer:
        break;
    }
    return offer;
}

QString call(const QString& field) { return cappedField(field, kMaxCallsignChars); }

QString colon() { return QStringLiteral(":"); }

// Shared by assume and release, whose fields are the same once the prefix is off. Fields after the
// second are ignored.
std::optional<oOwnershipLine> ownership(const QString& fieldsText)
{
    const QStringList f = splitFields(fieldsText);
    if (f.size() < 2)
        return std::nullopt;
    oOwnershipLine l { call(f.at(0)), call(f.at(1)) };
    if (l.from.isEmpty() || l.call.isEmpty())
        return std::nullopt;
    return l;
}

} // namespace

QString formatAssume(const oOwnershipLine& l) { return QStringLiteral("=A") + l.from + colon() + l.call; }

QString formatRelease(const oOwnershipLine& l) { return QStringLiteral("=R") + l.from + colon() + l.call; }

std::optional<oOwnershipLine> parseAssume(const QString& line)
{
    if (!line.startsWith(QLatin1String("=A")))
        return std::nullopt;
    return ownership(line.mid(2));
}

std::optional<oOwnershipLine> parseRelease(const QString& text)
{
    return ownership(text.startsWith(QLatin1String("=R")) ? text.mid(2) : text);
}

QString formatClearance(const oClearanceLine& l)
{
    return clearancePrefix(l.kind) + l.from + colon() + kServerName + colon() + l.call + colon() + l.value;
}

std::optional<oClearanceLine> parseClearance(const QString& line)
{
    oClearanceLine l;
    if (line.startsWith(QLatin1String("=F")))
        l.kind = ClearanceKind::Level;
    else if (line.startsWith(QLatin1String("=S")))
        l.kind = ClearanceKind::Speed;
    else if (line.startsWith(QLatin1String("=W")))
        l.kind = ClearanceKind::Waypoint;
    else
        return std::nullopt;
    const QStringList f = splitFields(line.mid(2));
    // The value field must be present but may be empty: "=FA:SERVER:B:" splits into four fields
    // and clears the level, while "=FA:SERVER:B" has three and is refused.
    if (f.size() < 4)
        return std::nullopt;
    l.from = call(f.at(0));
    l.call = call(f.at(2));
    // Only this field is kept, so a value ends at its first colon.
    l.value = f.at(3).left(kMaxFieldChars);
    if (l.from.isEmpty() || l.call.isEmpty())
        return std::nullopt;
    return l;
}

QString formatLabelState(const oLabelStateLine& l)
{
    // The two colons in a row hold the place of the unused second field. Without them the owner
    // would move from index 2, where parseLabelState reads it, to index 1.
    return QStringLiteral("=C") + l.call + colon() + colon() + l.owner + colon() + l.level + colon() + l.speed + colon()
        + l.waypoint + colon() + (l.voice ? QLatin1Char('1') : QLatin1Char('0'));
}

std::optional<oLabelStateLine> parseLabelState(const QString& text)
{
    const QStringList f = splitFields(text.startsWith(QLatin1String("=C")) ? text.mid(2) : text);
    // No field count is checked: only the call sign is required. fieldAt gives empty text for what
    // a short line lacks, so "=CB" yields call sign B, empty values and voice off.
    oLabelStateLine l;
    l.call = call(fieldAt(f, 0));
    if (l.call.isEmpty())
        return std::nullopt;
    l.owner = call(fieldAt(f, 2));
    l.level = fieldAt(f, 3).left(kMaxFieldChars);
    l.speed = fieldAt(f, 4).left(kMaxFieldChars);
    l.waypoint = fieldAt(f, 5).left(kMaxFieldChars);
    l.voice = fieldAt(f, 6).trimmed() == QLatin1String("1");
    return l;
}

QString formatHandoff(const oHandoffLine& l)
{
    return handoffPrefix(l.kind) + l.from + colon() + l.to + colon() + l.call;
}

std::optional<oHandoffLine> parseHandoff(const QString& line)
{
    oHandoffLine l;
    if (line.startsWith(QLatin1String("$HO")))
        l.kind = HandoffKind::Offer;
    else if (line.startsWith(QLatin1String("$HA")))
        l.kind = HandoffKind::Accept;
    else if (line.startsWith(QLatin1String("$HR")))
        l.kind = HandoffKind::Refuse;
    else if (line.startsWith(QLatin1String("$HC")))
        l.kind = HandoffKind::Cancel;
    else
        return std::nullopt;
    // The whole rest is converted before it is split, so call() already sees carets: "$HOA:B:C 1"
    // gives the call sign "C^1".
    const QStringList f = splitFields(line.mid(3), FieldSplit::BlanksToCaret);
    if (f.size() < 3)
        return std::nullopt;
    l.from = call(f.at(0));
    l.to = call(f.at(1));
    l.call = call(f.at(2));
    if (l.from.isEmpty() || l.to.isEmpty() || l.call.isEmpty())
        return std::nullopt;
    return l;
}

} // namespace kelm
