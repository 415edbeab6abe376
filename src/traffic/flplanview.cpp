/*
 * Prepares the flight plan window's content: flightPlanTraffic picks the traffic from the table,
 * and flightPlanFields turns its stored plan into captions and texts, with flightPlanTime setting
 * the colon in the departure time.
 */
#include "traffic/flplanview.h"

#include "net/ratings.h"
#include "traffic/traffictable.h"

namespace kelm {

QString flightPlanTime(const QString& hhmm)
{
    const QString t = hhmm.trimmed();
    if (t.isEmpty())
        return {};
    // "930" gives "9:30". The lower bound of 0 matters for a single character, because left() with
    // a negative count returns the whole string: "5" gives ":5", not "5:5".
    return t.left(std::max<qsizetype>(0, t.size() - 2)) + QLatin1Char(':') + t.right(2);
}

const oTraffic* flightPlanTraffic(const TrafficTable& table)
{
    const oTraffic* found = nullptr;
    // The loop runs on after a hit, which is what makes the last selected one win.
    for (qsizetype i = 0; i < table.size(); ++i)
        if (table[i].LSEL)
            found = &table[i];
    return found;
}

QList<FlPlanField> flightPlanFields(const oTraffic* t)
{
    // An empty traffic takes the place of a null one, so the list keeps the same rows in the same
    // order either way.
    static const oTraffic none;
    const oTraffic& a = t ? *t : none;
    const oFlPlan& f = a.RFP;
    // Both halves must be empty for an empty text; "2" hours without minutes still shows as "2:".
    auto pair = [](const QString& h, const QString& m) {
        return h.isEmpty() && m.isEmpty() ? QString() : h + QLatin1Char(':') + m;
    };
    return {
        { QStringLiteral("7. Aircraft ident"), a.CCALL },
        { QStringLiteral("8. Flight rules"), f.CFLTYPE },
        { QStringLiteral("Type of flight"), f.CFLRULE },
        { QStringLiteral("9. Number"), f.CNO },
        { QStringLiteral("Type of a/c"), f.CAIRC },
        { QStringLiteral("Wake Turb"), f.CAIRCW },
        { QStringLiteral("10.equipment"), f.CEQUIP },
        { QStringLiteral("Transponder"), f.CSSRMD },
        { QStringLiteral("13. Departing"), f.CDEP },
        { QStringLiteral("Time"), flightPlanTime(f.CESTDEPTM) },
        { QStringLiteral("15. Cruise speed"), f.CCRSSPD },
        { QStringLiteral("Level"), f.CCRSALT },
        { QStringLiteral("Route"), f.CROUTE },
        { QStringLiteral("16.Destination "), f.CARR },
        { QStringLiteral("Total EET"), pair(f.CHRSENR, f.CMINENR) },
        { QStringLiteral("Alternate"), f.CARRALT },
        { QStringLiteral("18. Other info, remarks"), f.CREM },
        { QStringLiteral("19. Endurance"), pair(f.CHRSESTFL, f.CMINESTFL) },
        { QStringLiteral("Persons onboard"), f.CPERS },
        { QStringLiteral("Name"), a.CNM },
        { QStringLiteral("Pilot rate"), t ? FPILOTRAT(a.NRATE) : QString() },
    };
}

} // namespace kelm
