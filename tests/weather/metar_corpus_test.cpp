// The decoder against the real world: 9,861 reports and two independent decodings of them. Every
// field where ours parts from a reference must be that reference's known misreading of the raw
// text (the rules below say which and why); anything else is a fault of ours and fails.
// KELM_METAR_DUMP=FILE writes every disagreement with its rule, for reading.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <zlib.h>

#include "metarcorpus.h"
#include "weather/metaranalyze.h"

namespace kelm {
namespace {

QByteArray gunzipFile(const QString& path)
{
    QByteArray out;
    gzFile f = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!f)
        return out;
    char buf[65536];
    int n = 0;
    while ((n = gzread(f, buf, sizeof buf)) > 0)
        out.append(buf, n);
    gzclose(f);
    return out;
}

// One field of one report as text: empty means "not known". Directions "VRB" or degrees; speeds
// and gusts whole numbers; pressures with two decimals (inHg) or none (hPa), unit appended.
struct Fields {
    QString dir, speed, gust, pressure;
};

QString num(int v) { return v < 0 ? QString() : QString::number(v); }

Fields ours(const oMetar& m, bool knots, bool inHg)
{
    Fields f;
    if (!m.WND.isEmpty())
        f.dir = m.WNDDIR >= 0 ? QString::number(m.WNDDIR) : (m.WND.startsWith(QLatin1String("VRB")) ? QStringLiteral("VRB") : QString());
    f.speed = num(knots ? windKnots(m.NWNDSPD, m.NWNDUNIT) : m.NWNDSPD);
    f.gust = num(knots ? windKnots(m.NWNDGST, m.NWNDUNIT) : m.NWNDGST);
    if (m.NQNHUNIT == PressureUnit::Hectopascal)
        f.pressure = inHg ? QString::number(m.QNH / 33.8639, 'f', 2) : QString::number(m.QNH, 'f', 0) + QStringLiteral(" hPa");
    else if (m.NQNHUNIT == PressureUnit::InchesOfMercury)
        f.pressure = QString::number(m.QNH, 'f', 2) + (inHg ? QString() : QStringLiteral(" inHg"));
    return f;
}

// metar-taf-parser: line ok station wind_dir wind_speed wind_gust wind_unit var_min var_max
// altimeter altimeter_unit cavok auto nil corrected error raw
Fields tafParser(const QStringList& r)
{
    Fields f;
    if (r.size() < 17)
        return f;
    f.dir = r[3];
    f.speed = r[4];
    f.gust = r[5];
    if (!r[9].isEmpty()) {
        const double v = r[9].toDouble();
        f.pressure = r[10] == QLatin1String("inHg") ? QString::number(v, 'f', 2) + QStringLiteral(" inHg")
                                                   : QString::number(v, 'f', 0) + QStringLiteral(" hPa");
    }
    return f;
}

// The weather center: id source station time type corrected auto dir speed_kt gust_kt altim_in_hg slp raw
Fields awc(const QStringList& r)
{
    Fields f;
    if (r.size() < 13)
        return f;
    f.dir = r[7];
    f.speed = r[8];
    f.gust = r[9];
    if (!r[10].isEmpty())
        f.pressure = QString::number(r[10].toDouble(), 'f', 2);
    return f;
}

enum Field { Dir, Speed, Gust, Pressure, FieldCount };

// One disagreement, with what a rule needs to judge it.
struct Disagreement {
    int ref;            // 0 metar-taf-parser, 1 AWC
    int field;
    QString raw;
    Fields ours, theirs;
    bool theirsFailed;  // the reference reports a parse error for the line
};

// The groups of the raw text after the first wind group (trend, remarks, runway groups, ...).
QStringList groupsAfterFirstWind(const QString& raw)
{
    static const QRegularExpression wind(QStringLiteral("^(E|\\d{6}Z)?(\\d{3}|VRB|///)P?\\d{2,3}(G\\d{2,3})?(KT|KTS|MPS|KMH)$"));
    const QStringList g = raw.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < g.size(); ++i)
        if (wind.match(g[i]).hasMatch())
            return g.mid(i + 1);
    return {};
}

QString threeDigits(const QString& dir) { return dir.rightJustified(3, QLatin1Char('0')); }

bool matches(const QString& raw, const char* pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern)).match(raw).hasMatch();
}

// Known misreadings of each reference. Each rule names the reference's error and recognises it
// from the raw text, never from our decoding alone.
struct Rule {
    int ref; // -1 both
    const char* name;
    bool (*applies)(const Disagreement& d);
};

const Rule kRules[] = {
    {0, "reads an old 8-digit runway-state group (08090070) as the wind", [](const Disagreement& d) {
         if (d.theirs.dir.isEmpty() || d.field == Pressure)
             return false;
         for (const QString& g : groupsAfterFirstWind(d.raw))
             if (g.size() == 8 && matches(g, "^\\d{8}$") && g.startsWith(threeDigits(d.theirs.dir)))
                 return true;
         return false;
     }},
    {0, "reads a later group (trend, runway wind, bulletin text) as the wind", [](const Disagreement& d) {
         if (d.theirs.dir.isEmpty() || d.ours.dir.isEmpty() || d.field == Pressure)
             return false;
         for (const QString& g : groupsAfterFirstWind(d.raw))
             if (g.startsWith(threeDigits(d.theirs.dir)) && matches(g, "^\\d{5}"))
                 return true;
         return false;
     }},
    {0, "fails on the whole report (parse error)", [](const Disagreement& d) { return d.theirsFailed && d.theirs.speed.isEmpty(); }},
    {0, "misses a wind group run together with the time (272200Z32004KT) or marked estimated (E18020KT)",
     [](const Disagreement& d) {
         return d.theirs.speed.isEmpty() && d.field != Pressure && matches(d.raw, "(Z| E)\\d{5}(G\\d\\d)?KT ");
     }},
    {0, "reads a three-digit speed with a leading zero (220011KT) as one digit",
     [](const Disagreement& d) { return d.field == Speed && matches(d.raw, " \\d{3}0\\d\\dKT "); }},
    {-1, "drops the speed of a wind whose direction is not reported (///04KT)",
     [](const Disagreement& d) { return d.field == Speed && d.theirs.speed.isEmpty() && matches(d.raw, " ///\\d\\dKT "); }},
    {-1, "takes a gust that is not above the mean speed (17004G04KT)",
     [](const Disagreement& d) { return d.field == Gust && matches(d.raw, " \\d{3}(\\d\\d)G\\1KT "); }},
    {-1, "reads a number out of a malformed wind group (36004KTT, 12010KTG20KT, 00000[T)", [](const Disagreement& d) {
         return d.ours.speed.isEmpty() && d.field != Pressure && matches(d.raw, " \\d{5}(KTT|KTG|\\[T)");
     }},
    {0, "misses a QNH given in tenths of a hectopascal (Q1010.3)",
     [](const Disagreement& d) { return d.field == Pressure && d.theirs.pressure.isEmpty() && matches(d.raw, " Q\\d{4}\\.\\d( |$)"); }},
    {0, "takes the later of two pressure groups that contradict each other (Q1011 A2995)", [](const Disagreement& d) {
         return d.field == Pressure && matches(d.raw, " Q\\d{4} A\\d{4} ") && d.theirs.pressure.endsWith(QLatin1String("inHg"));
     }},
    {1, "writes VRB as 0 (2014 feed)",
     [](const Disagreement& d) { return d.field == Dir && d.ours.dir == QLatin1String("VRB") && d.theirs.dir == QLatin1String("0"); }},
    {1, "writes a direction of 000 with a speed (00004KT) as VRB", [](const Disagreement& d) {
         return d.field == Dir && d.theirs.dir == QLatin1String("VRB") && matches(d.raw, " 000(0[1-9]|[1-9]\\d)(KT|MPS) ");
     }},
    {1, "writes a missing altimeter as 0.00 (2025 feed)", [](const Disagreement& d) {
         return d.field == Pressure && d.theirs.pressure == QLatin1String("0.00")
             && !matches(d.raw.section(QStringLiteral(" RMK"), 0, 0), " [QA]\\d{4}( |$)");
     }},
};

const char* explain(const Disagreement& d)
{
    for (const Rule& r : kRules)
        if ((r.ref < 0 || r.ref == d.ref) && r.applies(d))
            return r.name;
    return nullptr;
}
const char* const kFieldNames[] = { "wind direction", "wind speed", "gust", "pressure" };

QString get(const Fields& f, Field k)
{
    switch (k) {
    case Dir: return f.dir;
    case Speed: return f.speed;
    case Gust: return f.gust;
    default: return f.pressure;
    }
}

// Pressures are compared as what they measure: a report that gives both "Q1015" and "A2999"
// is read right in either unit. Rounding apart counts as equal: hPa are given rounded down,
// inHg to the nearest hundredth (0.34 hPa).
double hectopascal(const QString& text)
{
    const double v = text.section(QLatin1Char(' '), 0, 0).toDouble();
    return v < 100 ? v * 33.8639 : v;
}

bool same(Field k, const QString& a, const QString& b)
{
    if (a == b)
        return true;
    if (k == Pressure && !a.isEmpty() && !b.isEmpty())
        return std::abs(hectopascal(a) - hectopascal(b)) <= 1.2;
    return false;
}

struct Tally {
    int agree = 0;
    int bothKnown = 0;
    QMap<QString, int> explained; // rule -> count
    int unexplained = 0;
};

} // namespace

TEST(MetarCorpus, AgreesWithBothReferencesExceptTheirKnownMisreadings)
{
    const QStringList raw = test::metarCorpusLines();
    ASSERT_EQ(raw.size(), 9861);
    const auto taf = test::tsvRows(gunzipFile(test::metarCorpusDir() + QStringLiteral("/decoded-metar-taf-parser.tsv.gz")));
    const auto wx = test::tsvRows(gunzipFile(test::metarCorpusDir() + QStringLiteral("/awc-decoded.tsv.gz")));
    ASSERT_EQ(taf.size(), 9861u);
    ASSERT_EQ(wx.size(), 9245u);

    Tally tallies[2][FieldCount];
    QFile dump(qEnvironmentVariable("KELM_METAR_DUMP"));
    const bool dumping = !dump.fileName().isEmpty() && dump.open(QIODevice::WriteOnly | QIODevice::Text);

    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QString& line = raw[i];
        const oMetar m = FMETARANALYZE(oMetar{}, line);
        for (int ref = 0; ref < 2; ++ref) {
            if (ref == 1 && i >= qsizetype(wx.size()))
                continue;
            const Fields theirs = ref == 0 ? tafParser(taf[size_t(i)]) : awc(wx[size_t(i)]);
            const Fields mine = ours(m, ref == 1, ref == 1);
            for (int k = 0; k < FieldCount; ++k) {
                const Field field = Field(k);
                const QString a = get(mine, field), b = get(theirs, field);
                Tally& t = tallies[ref][k];
                if (!a.isEmpty() && !b.isEmpty())
                    ++t.bothKnown;
                if (same(field, a, b)) {
                    ++t.agree;
                    continue;
                }
                const Disagreement d { ref, k, line, mine, theirs, ref == 0 && taf[size_t(i)].value(1) == QLatin1String("0") };
                const char* why = explain(d);
                const QString rule = why ? QString::fromLatin1(why) : QStringLiteral("UNEXPLAINED");
                if (why)
                    ++t.explained[rule];
                else
                    ++t.unexplained;
                if (dumping)
                    dump.write(QStringLiteral("%1\t%2\t%3\tours=%4\ttheirs=%5\t%6\t%7\n")
                                   .arg(i + 1).arg(ref == 0 ? "taf" : "awc").arg(kFieldNames[k], a, b, rule, line)
                                   .toUtf8());
            }
        }
    }

    std::printf("\n%-16s %-18s %7s %7s %9s %11s\n", "reference", "field", "reports", "agree", "explained", "unexplained");
    int unexplained = 0;
    for (int ref = 0; ref < 2; ++ref) {
        for (int k = 0; k < FieldCount; ++k) {
            const Tally& t = tallies[ref][k];
            int explained = 0;
            for (int n : t.explained)
                explained += n;
            const int total = ref == 0 ? 9861 : 9245;
            std::printf("%-16s %-18s %7d %7d %9d %11d   (%.2f %% agree)\n", ref == 0 ? "metar-taf-parser" : "AWC",
                        kFieldNames[k], total, t.agree, explained, t.unexplained, 100.0 * t.agree / total);
            for (auto it = t.explained.begin(); it != t.explained.end(); ++it)
                std::printf("%38s %5d  %s\n", "", it.value(), qPrintable(it.key()));
            unexplained += t.unexplained;
        }
    }
    EXPECT_EQ(unexplained, 0);
}

} // namespace kelm
