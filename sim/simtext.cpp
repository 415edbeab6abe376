/*
 * Decides where a text or query line goes and remembers the exchanges still open. The routing
 * functions send nothing themselves: they return receivers, reply lines or a reason for refusal.
 * Position, frequency and supervisor level of the stations steer the choice. The two ledgers keep
 * state between calls: opened() or offered() must make an entry before answered() or settle() can
 * match it, and a match removes it. Both are bounded and give up their oldest entries when full.
 */
#include "simtext.h"

#include <algorithm>
#include <cmath>

#include "net/atisline.h"
#include "net/connection.h"

namespace kelm::sim {

namespace {

// Puts the leading 1 and the point back: "22800" becomes "122.800". Any other length, such as no
// frequency yet, gives an empty string, and answerQuery() then sends no reply.
QString frequencyText(const QString& code)
{
    return code.size() == 5 ? QStringLiteral("1") + code.left(2) + QLatin1Char('.') + code.right(3) : QString();
}

} // namespace

bool inRadioRange(const SimStation& a, const SimStation& b)
{
    if (!a.hasPosition || !b.hasPosition)
        return true;
    // Great-circle distance on a sphere of one nautical mile per minute of arc.
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    const double dLat = (b.lat - a.lat) * kRad;
    const double dLon = (b.lon - a.lon) * kRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(a.lat * kRad) * std::cos(b.lat * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push the root just above 1, where asin() has no result, hence the cap. One
    // degree of latitude apart gives 60 miles: too far for ranges of 30 and 40, where the minimum
    // of 50 applies, but in range once either station sees 80.
    const double nm = 2 * std::asin(std::min(1.0, std::sqrt(h))) / kRad * 60.0;
    return nm <= std::max({ a.rangeNm, b.rangeNm, kMinRadioRangeNm });
}

TextRoute routeText(const SimStation& from, const QString& line, const QList<SimStation*>& stations,
    const std::function<SimStation*(const QString& call)>& byCall)
{
    TextRoute r;
    if (line.size() > kMaxTextLineChars) {
        r.refused = "text line too long";
        return r;
    }
    // The three characters skipped are the "#TM" prefix.
    const auto m = parseTextMessage(line.mid(3));
    if (!m) {
        r.refused = "malformed text";
        return r;
    }
    // Leaves out the sender, so no station gets its own text back.
    auto everyone = [&](const std::function<bool(const SimStation&)>& take) {
        for (SimStation* s : stations)
            if (s != &from && take(*s))
                r.to << s;
    };
    switch (textAddressKind(m->to)) {
    case TextAddress::Frequency: {
        // As the network does: radio text reaches every controller in range, whatever its primary
        // frequency (a client keeps what its COM1 to COM3 are tuned to); a simulated pilot has
        // one radio, so only pilots tuned to the frequency hear it.
        const QString code = m->to.mid(1);
        everyone([&](const SimStation& s) {
            if (s.kind == SimStation::Kind::Pilot)
                return !s.frequency.isEmpty() && s.frequency == code;
            return inRadioRange(from, s);
        });
        break;
    }
    case TextAddress::Guard:
        everyone([](const SimStation&) { return true; });
        break;
    case TextAddress::AtcChannel:
        everyone([](const SimStation& s) { return s.kind == SimStation::Kind::Atc; });
        break;
    case TextAddress::Broadcast:
        if (!from.isSupervisor()) {
            r.refused = "broadcast without supervisor rights";
            break;
        }
        everyone([](const SimStation&) { return true; });
        break;
    case TextAddress::Supervisors:
        everyone([](const SimStation& s) { return s.isSupervisor(); });
        break;
    case TextAddress::Private:
        // A call sign that is not found is passed over without a refusal, and one named twice is
        // added once, so "A&A" delivers a single line.
        for (const QString& call : privateAddressees(m->to)) {
            SimStation* to = byCall(call);
            if (to && to != &from && !r.to.contains(to))
                r.to << to;
        }
        break;
    }
    return r;
}

QString pilotReadback(const SimStation& pilot, const oTextMessage& m)
{
    // Only a call on the pilot's own frequency counts: tuned to 22800 it reacts to "@22800", not
    // to a private line.
    if (pilot.kind != SimStation::Kind::Pilot || pilot.frequency.isEmpty() || m.to != QLatin1Char('@') + pilot.frequency)
        return {};
    const QString text = m.text.trimmed();
    if (!text.startsWith(pilot.callsign, Qt::CaseInsensitive))
        return {};
    // For KLM1, "KLM1, climb FL200" leaves "climb FL200" and is answered "wilco, climb FL200,
    // KLM1". The call sign alone gives "go ahead, KLM1".
    QString instruction = text.mid(pilot.callsign.size());
    while (!instruction.isEmpty() && (instruction.at(0) == QLatin1Char(',') || instruction.at(0).isSpace()))
        instruction.remove(0, 1);
    instruction = instruction.left(200);
    const QString answer = instruction.isEmpty() ? QStringLiteral("go ahead") : QStringLiteral("wilco, ") + instruction;
    return formatTextMessage(pilot.callsign, frequencyAddress(pilot.frequency), answer + QStringLiteral(", ") + pilot.callsign);
}

QueryAnswer answerQuery(const SimStation& from, SimStation* to, const oClientQuery& q)
{
    QueryAnswer a;
    // An unknown target gives an empty answer: no reply, no relay and no refusal.
    if (!to)
        return a;
    const QString kind = q.kind.trimmed();
    auto reply = [&](const QStringList& data) { a.replies << formatClientReply({ to->callsign, from.callsign, kind, data }); };
    if (kind == QLatin1String("RN")) {
        reply({ to->name });
    } else if (kind == QLatin1String("C?")) {
        const QString f = frequencyText(to->frequency);
        if (!f.isEmpty())
            reply({ f });
    } else if (kind == QLatin1String("RV")) {
        reply({ to->vid });
    } else if (kind == QLatin1String("ATIS")) {
        for (const QString& l : std::as_const(to->atis))
            a.replies << formatAtisReply({ to->callsign, from.callsign, l });
    } else if (kind == QLatin1String("INF") && !from.isSupervisor()) {
        // The answer names the member, his address and machine: supervisors only.
        a.refused = "information query without supervisor rights";
    } else {
        // A supervisor's "INF" ends here as well, since the branch above catches only askers
        // without those rights.
        a.relayTo = to;
    }
    return a;
}

qint64 QueryLedger::now()
{
    if (!clock_.isValid())
        clock_.start();
    return clock_.elapsed();
}

void QueryLedger::opened(const QString& asker, const QString& target, const QString& kind)
{
    const qint64 t = now();
    // Entries are appended in time order, so expired ones sit at the front and the loop can stop
    // at the first live one. Room is made before the push, which keeps the size within kMaxOpen; a
    // query pushed out this way can no longer be answered.
    while (!open_.empty() && (open_.size() >= size_t(kMaxOpen) || t - open_.front().at > kOpenMs))
        open_.pop_front();
    open_.push_back({ asker.toUpper() + QLatin1Char('|') + target.toUpper() + QLatin1Char('|') + kind.trimmed(), t });
}

bool QueryLedger::answered(const QString& target, const QString& asker, const QString& kind)
{
    const qint64 t = now();
    // The arguments come in the order of the reply, target first, but the key must have the asker
    // first as in opened(). One reply closes one entry, so a query asked twice admits two replies.
    // The age is tested again here because expired entries stay stored until the next opened().
    const QString key = asker.trimmed().toUpper() + QLatin1Char('|') + target.trimmed().toUpper() + QLatin1Char('|') + kind.trimmed();
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if (it->key == key && t - it->at <= kOpenMs) {
            open_.erase(it);
            return true;
        }
    }
    return false;
}

BayLedger::Kind BayLedger::kindOf(const QString& text, QString* aircraft)
{
    const QString t = text.trimmed();
    Kind k = Kind::None;
    if (t.startsWith(QLatin1String("<bo>")))
        k = Kind::Offer;
    else if (t.startsWith(QLatin1String("<ba>")) || t.startsWith(QLatin1String("<br>")))
        k = Kind::Settle;
    // Skips the four-character tag and reads up to the first semicolon: "<bo>klm1;x" gives "KLM1".
    // Without a tag the caller's string is left untouched.
    if (k != Kind::None && aircraft)
        *aircraft = t.mid(4).section(QLatin1Char(';'), 0, 0).trimmed().toUpper();
    return k;
}

QString BayLedger::key(const QString& a, const QString& b, const QString& aircraft)
{
    // Either station may revise an offer: the pair is unordered.
    const QString x = a.trimmed().toUpper(), y = b.trimmed().toUpper();
    // The smaller call sign goes first, so EHAM_TWR and EHAM_APP share "EHAM_APP|EHAM_TWR|KLM1"
    // whichever of them sends.
    return (x < y ? x + QLatin1Char('|') + y : y + QLatin1Char('|') + x) + QLatin1Char('|') + aircraft.trimmed().toUpper();
}

void BayLedger::offered(const QString& from, const QString& to, const QString& aircraft)
{
    const QString k = key(from, to, aircraft);
    // A revision adds no second entry, so one accept or reject closes the negotiation however
    // often the offer changed. The entry also keeps its old place in the queue.
    if (std::find(open_.begin(), open_.end(), k) != open_.end())
        return;
    while (open_.size() >= size_t(kMaxOpen))
        open_.pop_front();
    open_.push_back(k);
}

bool BayLedger::settle(const QString& from, const QString& to, const QString& aircraft)
{
    const auto it = std::find(open_.begin(), open_.end(), key(from, to, aircraft));
    if (it == open_.end())
        return false;
    // A second accept or reject fails from here on, until a new offer is made.
    open_.erase(it);
    return true;
}

} // namespace kelm::sim
