/*
 * Keeps the caller's station list up to date from position lines and derives views of it. The
 * functions hold no state: list, own station and current time are passed in. PANTCPATC() stamps
 * each entry with the time, which agedAtc() later compares; agedAtc() only names the stale
 * stations, and removeAtc() takes one out.
 */
#include "comms/atclist.h"

#include <algorithm>
#include <cmath>

#include "net/ratings.h"
#include "net/fields.h"

namespace kelm {

namespace {

constexpr int kAgeSeconds = 25;
constexpr qsizetype kMaxCallChars = 20;
constexpr qsizetype kMaxStations = 2000; // a flood of invented stations stops growing the list

bool sameFirst(const QString& a, const QString& b, int n)
{
    return a.size() >= n && b.size() >= n && QStringView(a).left(n) == QStringView(b).left(n);
}

// Unreadable text, infinity and NaN all become 0, so the clamps on latitude and longitude get a
// finite number.
double fieldDouble(const QString& f)
{
    bool ok = false;
    const double v = f.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

} // namespace

bool FATCPARTNER(const QString& ownCall, int ownFacility, const QString& call, int facility)
{
    if (facility <= 0)
        return false;
    // Local stations are matched on four letters, others on two: for own EDDF_TWR with facility 4,
    // EDDF_APP with 5 is a partner, while EDDM_APP is not.
    const bool local = facility >= 2 && facility <= 5; // delivery to approach
    switch (ownFacility) {
    case 0:
        return true;
    case 2:
    case 3:
    case 4:
        return local ? sameFirst(ownCall, call, 4) : sameFirst(ownCall, call, 2);
    case 5:
        if (local)
            return facility <= 4 && sameFirst(ownCall, call, 4);
        return sameFirst(ownCall, call, 2);
    case 1:
    case 6:
        return local ? sameFirst(ownCall, call, 2) : true;
    default:
        return false;
    }
}

AtcReport PANTCPATC(QList<oATC>& list, const QString& text, const QString& ownCall, int ownFacility, qint64 nowMs)
{
    AtcReport r;
    const QStringList f = splitFields(text, FieldSplit::KeepEmpty);
    const QString call = fieldAt(f, 0).trimmed().left(kMaxCallChars);
    if (call.isEmpty() || call.contains(QLatin1Char(' ')))
        return r;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).CCALL == call)
            r.index = i; // the last match wins
    if (r.index < 0) {
        // A full list still updates known stations; a new one is dropped with index -1.
        if (list.size() >= kMaxStations)
            return r;
        oATC a;
        a.CCALL = call;
        // Facility, rating and partner flag are set only on first sight; later lines leave them as
        // they are.
        a.NFACI = std::clamp(fieldInt(fieldAt(f, 2)), 0, 6);
        a.LTRANS = FATCPARTNER(ownCall, ownFacility, call, a.NFACI);
        a.NRATE = fieldInt(fieldAt(f, 4));
        a.CRATE = FATCRAT(a.NRATE);
        a.LVIS = true;
        list.append(a);
        r.index = list.size() - 1;
        r.isNew = true;
    }
    // Taken after the append, which may move the list's storage.
    oATC& a = list[r.index];
    a.NVISI = std::clamp(fieldInt(fieldAt(f, 3), 10), 0, 20000);
    a.CFREQ = fieldAt(f, 1).trimmed().left(5);
    a.LPOS.LAT = std::clamp(fieldDouble(fieldAt(f, 5)), -90.0, 90.0);
    a.LPOS.LON = std::clamp(fieldDouble(fieldAt(f, 6)), -180.0, 180.0);
    a.NELEV = fieldInt(fieldAt(f, 7));
    a.NTM = nowMs;
    return r;
}

bool removeAtc(QList<oATC>& list, const QString& call)
{
    return list.removeIf([&](const oATC& a) { return a.CCALL == call; }) > 0;
}

QStringList agedAtc(const QList<oATC>& list, qint64 nowMs)
{
    QStringList out;
    for (const oATC& a : list)
        if ((nowMs - a.NTM) / 1000 > kAgeSeconds)
            out << a.CCALL;
    return out;
}

QList<oATC> atcListRows(const QList<oATC>& list, bool hideControllers, bool hideObservers)
{
    QList<oATC> rows;
    for (const oATC& a : list) {
        if (!a.LVIS)
            continue;
        if (a.NFACI > 0 ? hideControllers : hideObservers)
            continue;
        rows << a;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const oATC& x, const oATC& y) { return x.CCALL < y.CCALL; });
    return rows;
}

} // namespace kelm
