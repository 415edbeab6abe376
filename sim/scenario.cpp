/*
 * Turns scenario text into points and flights in two passes. parseScenario() cuts each line into
 * tokens, stores points and settings at once and holds flights back in a pending list; when the
 * text is used up, it checks their point names, drops repeated call signs and fills in defaults.
 * The order of lines in the text therefore matters only where two define the same thing. A bad
 * line costs a warning and is skipped, and the rest is still read. loadScenario() adds the file
 * access and a size limit.
 */
#include "scenario.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace kelm::sim {

namespace {

constexpr qsizetype kMaxScenarioBytes = 4 * 1024 * 1024;
constexpr int kMaxFlights = 5000;
constexpr int kMaxPoints = 50000;

// Splits at blanks; a value may be quoted ("...") to hold blanks.
QStringList tokens(const QString& line)
{
    // Quotes are dropped and may open in the middle of a word: remarks="no radio" becomes the
    // single token remarks=no radio. A quote that is never closed runs to the end of the line. The
    // flag any lets a bare "" count as an empty token.
    QStringList out;
    QString cur;
    bool quoted = false, any = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (!quoted && c.isSpace()) {
            if (any || !cur.isEmpty())
                out << cur;
            cur.clear();
            any = false;
        } else {
            cur += c;
        }
    }
    if (any || !cur.isEmpty())
        out << cur;
    return out;
}

// Leaves out untouched when the text is not a whole number, so a caller's default survives.
bool toInt(const QString& s, int& out)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    if (ok)
        out = v;
    return ok;
}

// A radio frequency as typed, "123.850": three digits, a point, three digits, 118 to 136.975.
bool radioFrequency(const QString& s)
{
    // The pattern fixes the shape but still lets 110.000 to 139.999 through; the comparison below
    // narrows that to the band.
    static const QRegularExpression re(QStringLiteral("^1[123]\\d\\.\\d{3}$"));
    if (!re.match(s).hasMatch())
        return false;
    const double v = s.toDouble();
    return v >= 118.0 && v <= 136.975;
}

// "FL350", "F350" -> 35000; "A050" -> 5000; "12000" -> 12000.
bool toLevel(const QString& s, int& out)
{
    const QString u = s.toUpper();
    // FL has to be tried before F: otherwise "FL350" would leave "L350", which is no number. The
    // multiplication runs only after toInt() has succeeded, here 350 * 100 = 35000.
    if (u.startsWith(QLatin1String("FL")))
        return toInt(u.mid(2), out) && (out *= 100, true);
    if (u.startsWith(QLatin1Char('F')) || u.startsWith(QLatin1Char('A')))
        return toInt(u.mid(1), out) && (out *= 100, true);
    return toInt(u, out);
}

bool toCoordinate(const QString& s, double limit, double& out)
{
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > limit)
        return false;
    out = v;
    return true;
}

QString noColon(QString s)
{
    // ":" separates protocol fields: it cannot appear in anything sent.
    return s.replace(QLatin1Char(':'), QLatin1Char(' '));
}

} // namespace

// Finds a name in any letter case, because the index holds upper-case keys. The result points into
// the points list and must not be kept across a change to that list; it is null for an unknown
// name.
const ScenarioPoint* Scenario::point(const QString& name) const
{
    const auto it = pointIndex.constFind(name.toUpper());
    return it == pointIndex.cend() ? nullptr : &points.at(*it);
}

Scenario parseScenario(const QString& text)
{
    Scenario sc;
    const QStringList lines = text.split(QLatin1Char('\n'));
    QList<ScenarioFlight> pending;
    // Blank and comment lines are counted too, so the numbers in warnings match a text editor.
    // trimmed() also removes the carriage return of a file with Windows line ends.
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const int lineNo = int(n + 1);
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList t = tokens(line);
        const QString kw = t.value(0).toUpper();
        auto warn = [&](const QString& why) { sc.warnings << QStringLiteral("line %1: %2").arg(lineNo).arg(why); };
        if (kw == QLatin1String("CYCLE")) {
            int v = 0;
            // A refused value leaves the cycle as it was: 0, meaning flights run once, unless an
            // earlier CYCLE line set it.
            if (t.size() != 2 || !toInt(t.at(1), v) || v < 60)
                warn(QStringLiteral("CYCLE takes a number of seconds, at least 60"));
            else
                sc.cycle = v;
        } else if (kw == QLatin1String("FREQUENCY")) {
            if (t.size() != 2 || !radioFrequency(t.at(1)))
                warn(QStringLiteral("FREQUENCY takes a radio frequency such as 123.850"));
            else
                sc.frequency = t.at(1);
        } else if (kw == QLatin1String("POINT")) {
            ScenarioPoint p;
            if (t.size() < 4 || t.size() > 5 || !toCoordinate(t.at(2), 90, p.lat) || !toCoordinate(t.at(3), 180, p.lon)) {
                warn(QStringLiteral("POINT takes a name, a latitude and a longitude in degrees, and an aerodrome elevation"));
                continue;
            }
            if (t.size() == 5) {
                int e = 0;
                if (!toInt(t.at(4), e)) {
                    warn(QStringLiteral("the elevation is a number of feet"));
                    continue;
                }
                p.elevation = e;
            }
            if (sc.points.size() >= kMaxPoints) {
                warn(QStringLiteral("too many points"));
                continue;
            }
            p.name = noColon(t.at(1)).toUpper();
            const auto it = sc.pointIndex.constFind(p.name);
            if (it != sc.pointIndex.cend()) {
                // The point is overwritten in place, so the positions stored in pointIndex stay
                // right.
                sc.points[*it] = p; // the later definition wins
            } else {
                // The size before the append is the position the new point will get, so the index
                // entry has to be made first.
                sc.pointIndex.insert(p.name, sc.points.size());
                sc.points << p;
            }
        } else if (kw == QLatin1String("FLIGHT")) {
            ScenarioFlight f;
            f.line = lineNo;
            bool bad = false, routeGiven = false;
            for (qsizetype i = 1; i < t.size() && !bad; ++i) {
                // This catches both a token without "=" (-1) and one with an empty key (0). Only
                // the first "=" separates, so a value may contain more of them.
                const qsizetype eq = t.at(i).indexOf(QLatin1Char('='));
                if (eq <= 0) {
                    warn(QStringLiteral("\"%1\" is no key=value").arg(t.at(i)));
                    bad = true;
                    break;
                }
                const QString key = t.at(i).left(eq).toLower();
                const QString val = noColon(t.at(i).mid(eq + 1));
                int num = 0;
                if (key == QLatin1String("callsign")) f.callsign = val.toUpper();
                else if (key == QLatin1String("type")) {
                    // "B738/H" gives type B738 and wake H, while "B738" or "B738/" keeps the
                    // default wake.
                    const QStringList parts = val.split(QLatin1Char('/'));
                    f.type = parts.value(0).toUpper();
                    if (parts.size() > 1 && !parts.at(1).isEmpty())
                        f.wake = parts.at(1).left(1).toUpper();
                } else if (key == QLatin1String("equipment")) f.equipment = val;
                else if (key == QLatin1String("transponder")) f.transponder = val;
                else if (key == QLatin1String("rules")) f.rules = val.left(1).toUpper();
                else if (key == QLatin1String("from")) f.from = val.toUpper();
                else if (key == QLatin1String("to")) f.to = val.toUpper();
                else if (key == QLatin1String("route")) {
                    // Blanks and commas both separate, and empty parts are skipped: "sugol, river"
                    // gives SUGOL and RIVER.
                    f.route = val.toUpper().split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
                    routeGiven = true;
                } else if (key == QLatin1String("filed")) f.routeText = val;
                else if (key == QLatin1String("dep")) f.filedDep = val.toUpper().left(4);
                else if (key == QLatin1String("dest")) f.filedDest = val.toUpper().left(4);
                else if (key == QLatin1String("remarks")) f.remarks = val;
                else if (key == QLatin1String("pilot")) f.pilot = val.trimmed();
                else if (key == QLatin1String("level") && toLevel(val, num) && num > 0 && num < 100000) f.level = num;
                else if (key == QLatin1String("altitude") && toLevel(val, num) && num >= 0 && num < 100000) f.altitude = num;
                else if (key == QLatin1String("speed") && toInt(val, num) && num > 0 && num < 2000) f.speed = num;
                else if (key == QLatin1String("squawk") && !val.isEmpty() && val.size() <= 4) f.squawk = val.rightJustified(4, QLatin1Char('0'));
                else if (key == QLatin1String("mode") && val.size() == 1) f.mode = val.toUpper();
                else if (key == QLatin1String("pdiff") && toInt(val, num)) f.pressureDiff = num;
                else if (key == QLatin1String("start") && toInt(val, num)) f.start = num;
                else if (key == QLatin1String("rating") && toInt(val, num)) f.rating = num;
                else if (key == QLatin1String("freq") && radioFrequency(val)) f.frequency = val;
                else {
                    // A known key with a value out of range also falls through the chain to here,
                    // because its condition includes the range check. For example, level=FL350 is
                    // taken as 35000, but level=FL1000 gives 100000, which is not below the limit,
                    // and the whole flight is dropped.
                    warn(QStringLiteral("bad or unknown value \"%1\"").arg(t.at(i)));
                    bad = true;
                }
            }
            if (bad)
                continue;
            if (f.callsign.isEmpty() || f.from.isEmpty() || f.to.isEmpty()) {
                warn(QStringLiteral("a flight needs callsign=, from= and to="));
                continue;
            }
            if (!routeGiven)
                f.route.clear();
            pending << f;
        } else {
            warn(QStringLiteral("unknown line \"%1\"").arg(kw));
        }
    }
    // Points may be defined after the flights that use them: check names once all are read.
    QHash<QString, int> seen;
    // Flights come in file order, so of two with one call sign the first is kept, the reverse of
    // the rule for points. A flight dropped for an unknown point is not entered in seen, so a
    // later one may still use its call sign.
    for (ScenarioFlight& f : pending) {
        QStringList missing;
        for (const QString& name : QStringList { f.from } + f.route + QStringList { f.to })
            if (!sc.point(name))
                missing << name;
        if (!missing.isEmpty()) {
            sc.warnings << QStringLiteral("line %1: %2: unknown point(s) %3").arg(f.line).arg(f.callsign, missing.join(QLatin1Char(' ')));
            continue;
        }
        if (seen.contains(f.callsign)) {
            sc.warnings << QStringLiteral("line %1: %2 is already a flight of line %3").arg(f.line).arg(f.callsign).arg(seen.value(f.callsign));
            continue;
        }
        // One warning stands for this flight and those after it, since the loop ends here.
        if (sc.flights.size() >= kMaxFlights) {
            sc.warnings << QStringLiteral("line %1: too many flights").arg(f.line);
            break;
        }
        seen.insert(f.callsign, f.line);
        // A filed text given by the scenario is kept as written; otherwise the points between from
        // and to are joined, as in "SUGOL RIVER".
        if (f.routeText.isEmpty())
            f.routeText = f.route.join(QLatin1Char(' '));
        if (f.pilot.isEmpty())
            f.pilot = QStringLiteral("Pilot %1").arg(f.callsign);
        // Only now is the general frequency final, as a FREQUENCY line may follow the flights it
        // applies to.
        if (f.frequency.isEmpty())
            f.frequency = sc.frequency;
        sc.flights << f;
    }
    return sc;
}

// On failure out keeps its old content. Bad lines inside a readable file do not make this false;
// they end up in out.warnings.
bool loadScenario(const QString& path, Scenario& out, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return false;
    }
    // Checked before readAll(), so an oversized file is never loaded into memory. A file of
    // exactly 4194304 bytes is still accepted.
    if (f.size() > kMaxScenarioBytes) {
        if (error)
            *error = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kMaxScenarioBytes);
        return false;
    }
    out = parseScenario(QString::fromUtf8(f.readAll()));
    return true;
}

} // namespace kelm::sim
