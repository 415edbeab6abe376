/*
 * Turns the colon-separated text of a flight plan into an oFlightPlanMsg and back, and picks the
 * operator name and SELCAL code out of the remarks. A received text first becomes a message of its
 * own through parseFlightPlan; storeFlightPlan then copies it into the plan that is kept, so only
 * that second step has to care about what was stored before. The functions share no state.
 */
#include "traffic/flightplanmsg.h"

#include <QStringList>

#include "net/fields.h"
#include "traffic/traffic.h"

namespace kelm {

namespace {

// The protocol turns an empty field into one blank; that blank is no content.
QString field(const QStringList& f, qsizetype i, int width = -1)
{
    QString v = fieldAt(f, i);
    if (v == QLatin1String(" "))
        v.clear();
    return width < 0 ? v : v.left(width);
}

QString twoDigits(const QString& v)
{
    // "5" becomes "05", while an empty text stays empty, so a missing field does not turn into
    // zero minutes.
    return v.size() == 1 ? QLatin1Char('0') + v : v;
}

} // namespace

oFlightPlanMsg parseFlightPlan(const QString& text)
{
    const QStringList f = splitFields(text, FieldSplit::KeepEmpty);
    oFlightPlanMsg m;
    m.callsign = fieldAt(f, 0).trimmed();
    oFlPlan& p = m.plan;
    p.CFLTYPE = field(f, 2, 1);
    const QStringList ac = field(f, 3).split(QLatin1Char('/'));
    // "1/B738/M-SDE/S" gives number "1", type "B738", wake "M", equipment "SDE" and transponder
    // "S"; mid(2) skips the wake letter and its hyphen. With fewer than four parts none of these
    // is filled.
    if (ac.size() > 3) {
        m.aircraftGiven = true;
        p.CNO = ac.at(0).left(3);
        p.CAIRC = ac.at(1).left(20);
        p.CAIRCW = ac.at(2).left(1);
        p.CEQUIP = ac.at(2).mid(2).left(50);
        p.CSSRMD = ac.at(3).left(10);
    }
    p.CCRSSPD = field(f, 4, 6);
    p.CDEP = field(f, 5, 4);
    p.CESTDEPTM = field(f, 6, 4);
    p.CACTDEPTM = field(f, 7, 4);
    p.CCRSALT = field(f, 8, 7);
    p.CARR = field(f, 9, 4);
    p.CHRSENR = field(f, 10, 2);
    p.CMINENR = twoDigits(field(f, 11, 2));
    p.CHRSESTFL = field(f, 12, 2);
    p.CMINESTFL = twoDigits(field(f, 13, 2));
    p.CARRALT = field(f, 14, 4);
    p.CREM = field(f, 15);
    p.CROUTE = field(f, 16);
    p.CFLRULE = field(f, 17, 2);
    p.CPERS = field(f, 18, 4);
    return m;
}

void storeFlightPlan(const oFlightPlanMsg& msg, oFlPlan& plan)
{
    const oFlPlan& p = msg.plan;
    plan.CFLTYPE = p.CFLTYPE;
    // Without a full aircraft field the message's five texts are empty, and copying them would
    // wipe what an earlier plan gave.
    if (msg.aircraftGiven) {
        plan.CNO = p.CNO;
        plan.CAIRC = p.CAIRC;
        plan.CAIRCW = p.CAIRCW;
        plan.CEQUIP = p.CEQUIP;
        plan.CSSRMD = p.CSSRMD;
    }
    plan.CCRSSPD = p.CCRSSPD;
    plan.CDEP = p.CDEP;
    plan.CESTDEPTM = p.CESTDEPTM;
    plan.CACTDEPTM = p.CACTDEPTM;
    plan.CCRSALT = p.CCRSALT;
    plan.CARR = p.CARR;
    plan.CHRSENR = p.CHRSENR;
    plan.CMINENR = p.CMINENR;
    plan.CHRSESTFL = p.CHRSESTFL;
    plan.CMINESTFL = p.CMINESTFL;
    plan.CARRALT = p.CARRALT;
    plan.CREM = p.CREM;
    plan.CROUTE = p.CROUTE;
    plan.CFLRULE = p.CFLRULE;
    plan.CPERS = p.CPERS;
}

QString formatFlightPlan(const QString& callsign, const oFlPlan& p)
{
    // ":" separates fields: a text holding one would shift every later field.
    auto clean = [](QString s) { return s.replace(QLatin1Char(':'), QLatin1Char(' ')); };
    const QString aircraft = p.CNO + QLatin1Char('/') + p.CAIRC + QLatin1Char('/') + p.CAIRCW + QLatin1Char('-')
        + p.CEQUIP + QLatin1Char('/') + p.CSSRMD;
    // The order must match the indexes parseFlightPlan reads, 0 to 18. "*A" only holds the place
    // of field 1, which the parser skips.
    const QStringList f { callsign, QStringLiteral("*A"), p.CFLTYPE, aircraft, p.CCRSSPD, p.CDEP, p.CESTDEPTM,
        p.CACTDEPTM, p.CCRSALT, p.CARR, p.CHRSENR, p.CMINENR, p.CHRSESTFL, p.CMINESTFL, p.CARRALT, p.CREM, p.CROUTE,
        p.CFLRULE, p.CPERS };
    QStringList out;
    out.reserve(f.size());
    for (const QString& s : f)
        out << clean(s);
    return out.join(QLatin1Char(':'));
}

QString operatorFromRemarks(const QString& remarks, bool* found)
{
    const qsizetype at = remarks.indexOf(QLatin1String("CS/"));
    // Tells "CS/" with nothing after it from no "CS/" at all, as both return an empty text.
    if (found)
        *found = at >= 0;
    if (at < 0)
        return {};
    QString t = remarks.mid(at + 3).toUpper().trimmed();
    const qsizetype slash = t.indexOf(QLatin1Char('/'));
    // Another slash means the next keyword has begun, so its word is dropped: "NORTH STAR OPR/X"
    // is cut to "NORTH STAR OPR/" and then chopped back to the blank after "STAR".
    if (slash >= 0) {
        t = t.left(slash + 1);
        while (t.size() > 3 && !t.endsWith(QLatin1Char(' ')))
            t.chop(1);
    }
    return t.left(kCompanyMax);
}

QString selcalFromRemarks(const QString& remarks)
{
    const qsizetype at = remarks.indexOf(QLatin1String("SEL/"));
    if (at < 0)
        return {};
    QString t = remarks.mid(at + 4, 10);
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        t = t.left(blank);
    return t;
}

QString flightPlanLine(const QString& textAfterPrefix)
{
    return QStringLiteral("$FP") + textAfterPrefix;
}

} // namespace kelm
