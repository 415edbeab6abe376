// The METAR list against the sector: lookup, server replies, runways by wind, and the weather
// state's download with its server fallback.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "support/httpfolder.h"
#include "support/rawhttp.h"
#include "support/waituntil.h"
#include "weather/metarlist.h"
#include "weather/weatherstate.h"
#include "demoschiphol.h"

namespace kelm {
namespace {

oAirport airport(const char* icao, std::initializer_list<double> courses, bool autoRunways = true)
{
    oAirport ap;
    ap.ICAO = QString::fromLatin1(icao);
    ap.LAUTRW = autoRunways;
    for (double c : courses) {
        oRunWay rw;
        rw.CRS = c;
        rw.ID = QString::number(int(c / 10 + 0.5)).rightJustified(2, QLatin1Char('0'));
        ap.ARW.append(rw);
    }
    return ap;
}

TEST(MetarList, LastEntryOfAStation)
{
    const QString list = QStringLiteral("EHAM 1;EDDF 2;;eham x;EHAM 3;EHRD 4");
    EXPECT_EQ(FGETMETAR(list, QStringLiteral("eham")), QStringLiteral("EHAM 3"));
    EXPECT_EQ(FGETMETAR(list, QStringLiteral("LFPG")), QString());
    EXPECT_EQ(FGETMETAR(list, QString()), QString());
    EXPECT_EQ(metarListFromDownload("EHAM 1\r\nEDDF 2\n"), QStringLiteral("EHAM 1;EDDF 2;"));
}

TEST(MetarList, ServerRepliesAppendOnlyFromTheServer)
{
    QString list;
    EXPECT_TRUE(appendServerMetar(list, QStringLiteral("SERVER:EHAM_TWR:0:EHAM 121225Z 27015KT Q1013")));
    EXPECT_EQ(list, QStringLiteral("EHAM 121225Z 27015KT Q1013;"));
    EXPECT_FALSE(appendServerMetar(list, QStringLiteral("KLM123:EHAM_TWR:0:EHAM 121225Z 09015KT Q0990")));
    EXPECT_FALSE(appendServerMetar(list, QStringLiteral("SERVER:EHAM_TWR:0")));
    EXPECT_FALSE(appendServerMetar(list, QStringLiteral("SERVER:EHAM_TWR:0:")));
    EXPECT_FALSE(appendServerMetar(list, QStringLiteral("SERVER:EHAM_TWR:0:EHAM 1;EDDF 2")));
    EXPECT_EQ(list, QStringLiteral("EHAM 121225Z 27015KT Q1013;"));
    EXPECT_EQ(metarRequestLine(QStringLiteral("EHAM_TWR"), QStringLiteral("EHRD")), QStringLiteral("&DEHAM_TWR:SERVER:0:EHRD"));
}

TEST(MetarList, RunwaysPreferredByWind)
{
    struct Case {
        double course;
        const char* wind;
        bool preferred;
    };
    const Case cases[] = {
        {90, "20010KT", false},  // 110 degrees apart
        {10, "35010KT", true},   // 20 degrees through north
        {350, "01010KT", true},
        {90, "19010KT", true},   // 100 degrees still counts
        {90, "19110KT", false},
        {270, "27015G25KT", true},
        {90, "27015KT", false},
    };
    for (const Case& c : cases) {
        QList<oAirport> aps { airport("EHAM", {c.course}) };
        evaluateMetarList(QStringLiteral("EHAM 121225Z %1 Q1013").arg(QLatin1String(c.wind)), aps);
        EXPECT_EQ(aps[0].ARW[0].LPREF, c.preferred) << c.course << " " << c.wind;
        EXPECT_EQ(aps[0].ARW[0].LDEP, c.preferred);
        EXPECT_EQ(aps[0].ARW[0].LARR, c.preferred);
    }
}

TEST(MetarList, WithoutAWindDirectionTheActiveRunwaysStay)
{
    for (const char* metar : {"EHAM 121225Z 00000KT Q1013", "EHAM 121225Z VRB02KT Q1013", "EHAM 121225Z /////KT Q1013",
                              "EHRD 121225Z 27015KT Q1013"}) {
        QList<oAirport> aps { airport("EHAM", {90, 270}) };
        aps[0].ARW[0].LPREF = aps[0].ARW[0].LDEP = aps[0].ARW[0].LARR = true;
        evaluateMetarList(QString::fromLatin1(metar), aps);
        EXPECT_FALSE(aps[0].ARW[0].LPREF) << metar;
        EXPECT_TRUE(aps[0].ARW[0].LDEP && aps[0].ARW[0].LARR) << metar;
        EXPECT_FALSE(aps[0].ARW[1].LDEP || aps[0].ARW[1].LARR) << metar;
    }
}

TEST(MetarList, EvaluationClearsDecodesAndMarksEveryAirport)
{
    QList<oAirport> aps { airport("EHAM", {240, 60}), airport("EHRD", {240, 60}, false), airport("EHLE", {50}) };
    aps[2].RMETAR.QNH = 1000;
    aps[2].RMETAR.WND = QStringLiteral("050  10KT");
    const auto found = evaluateMetarList(
        QStringLiteral("EHAM 121225Z 24015KT Q1013;EHRD 121225Z 06010KT Q1011;EHAM 121255Z 25020KT Q1012"), aps);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].line, QStringLiteral("EHAM 121255Z 25020KT Q1012")); // the newest entry
    EXPECT_EQ(aps[0].RMETAR.TOTLINE, found[0].line);
    EXPECT_EQ(aps[0].RMETAR.QNH, 1012);
    EXPECT_TRUE(aps[0].ARW[0].LARR);
    EXPECT_FALSE(aps[0].ARW[1].LARR);
    // Every decoded airport carries marks for its own wind, and only auto airports get active runways.
    EXPECT_TRUE(aps[1].ARW[1].LPREF);
    EXPECT_FALSE(aps[1].ARW[1].LARR);
    // An airport without an entry keeps nothing of its old report.
    EXPECT_EQ(aps[2].RMETAR.QNH, 0);
    EXPECT_TRUE(aps[2].RMETAR.WND.isEmpty());
}

struct WeatherFixture : ::testing::Test {
    QList<oAirport> airports { airport("EHAM", {240, 60}), airport("EHRD", {240, 60}) };
    QStringList sent;
    bool connected = true;
    WeatherState wx;

    void SetUp() override
    {
        WeatherLinks l;
        l.airports = [this] { return &airports; };
        l.connected = [this] { return connected; };
        l.callsign = [] { return QStringLiteral("EHAM_APP"); };
        l.send = [this](const QString& line) { sent << line; };
        wx.setLinks(l);
    }
};

TEST_F(WeatherFixture, DownloadFillsTheListAndMarksRunways)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("metar.php")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("EDDF 121220Z 25010KT Q1020\r\nEHAM 121225Z 06012KT Q1009\r\nEHRD 121225Z 24012KT A2992\r\n");
    f.close();
    test::HttpFolder http(dir.path());
    QSignalSpy checked(&wx, &WeatherState::metarsChecked);
    wx.startDownload(http.url(QStringLiteral("/metar.php")));
    EXPECT_TRUE(wx.LREADMETAR);
    ASSERT_TRUE(test::waitUntil([&] { return !wx.LREADMETAR; }));
    EXPECT_EQ(checked.count(), 1);
    EXPECT_EQ(wx.FGETMETAR(QStringLiteral("EDDF")), QStringLiteral("EDDF 121220Z 25010KT Q1020"));
    EXPECT_EQ(airports[0].RMETAR.QNH, 1009);
    EXPECT_EQ(airports[1].RMETAR.QNH, 29.92);
    EXPECT_TRUE(airports[0].ARW[1].LARR);
    EXPECT_TRUE(airports[1].ARW[0].LARR);
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(WeatherFixture, FailedDownloadAsksTheServerForEachAirport)
{
    QTemporaryDir dir;
    test::HttpFolder http(dir.path()); // no metar.php: 404
    for (int attempt = 1; attempt <= 2; ++attempt) {
        wx.startDownload(http.url(QStringLiteral("/metar.php")));
        ASSERT_TRUE(test::waitUntil([&] { return !wx.LREADMETAR; }));
        EXPECT_EQ(sent, (QStringList { QStringLiteral("&DEHAM_APP:SERVER:0:EHAM"), QStringLiteral("&DEHAM_APP:SERVER:0:EHRD") }));
        sent.clear();
    }
    // The replies fill the list one by one.
    wx.PANTCPMETAR(QStringLiteral("SERVER:EHAM_APP:0:EHAM 121225Z 24012KT Q1015"));
    EXPECT_EQ(airports[0].RMETAR.QNH, 1015);
    EXPECT_TRUE(airports[0].ARW[0].LARR);
    EXPECT_TRUE(sent.isEmpty());
    // Not connected: nothing to ask.
    connected = false;
    wx.setMetarList(QString());
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(WeatherFixture, OversizedDownloadIsCutOffAndCountsAsFailed)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("metar.php")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray line = "EHAM 121225Z 06012KT Q1009\n";
    for (int i = 0; i < 4000; ++i)
        f.write(line);
    f.close();
    test::HttpFolder http(dir.path());
    wx.setDownloadLimit(64 * 1024);
    wx.startDownload(http.url(QStringLiteral("/metar.php")));
    ASSERT_TRUE(test::waitUntil([&] { return !wx.LREADMETAR; }));
    EXPECT_TRUE(wx.CLSTMETAR.isEmpty());
    EXPECT_EQ(airports[0].RMETAR.QNH, 0);
    EXPECT_EQ(sent.size(), 2); // the server fallback
}

TEST_F(WeatherFixture, AServerReplyEvaluatesOnlyItsOwnAirport)
{
    // 3,000 airports answered one by one by the server fallback.
    airports.clear();
    for (int i = 0; i < 3000; ++i)
        airports.append(airport(QStringLiteral("K%1").arg(i, 3, 36, QLatin1Char('0')).toUpper().toLatin1().constData(), { 240, 60 }));
    QSignalSpy stations(&wx, &WeatherState::stationMetar);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 3000; ++i)
        wx.PANTCPMETAR(QStringLiteral("SERVER:EHAM_APP:0:%1 121225Z 06012KT Q1009").arg(airports[i].ICAO));
    const qint64 ms = t.elapsed();
    std::printf("[ figure ] 3000 server METAR replies evaluated in %lld ms\n", static_cast<long long>(ms));
    EXPECT_EQ(stations.count(), 3000); // one station per reply, not every airport again
    EXPECT_EQ(airports[2999].RMETAR.QNH, 1009);
    EXPECT_TRUE(airports[2999].ARW[1].LARR);
    // An airport's record is left alone by the replies for the others (no re-evaluation of all).
    airports[0].RMETAR.QNH = 999;
    wx.PANTCPMETAR(QStringLiteral("SERVER:EHAM_APP:0:%1 121255Z 24012KT Q1011").arg(airports[1].ICAO));
    EXPECT_EQ(airports[0].RMETAR.QNH, 999);
    EXPECT_EQ(airports[1].RMETAR.QNH, 1011);
    EXPECT_TRUE(airports[1].ARW[0].LARR);
    EXPECT_EQ(wx.FGETMETAR(airports[1].ICAO), QStringLiteral("%1 121255Z 24012KT Q1011").arg(airports[1].ICAO));
}

TEST_F(WeatherFixture, ChunkedAndTricklingAnswersEndAndTheNextDownloadRuns)
{
    // A chunked answer without end is stopped at the cap, not read to the end.
    test::RawHttp chunked(test::RawHttp::Mode::Chunked);
    wx.setDownloadLimit(256 * 1024);
    wx.startDownload(chunked.url(QStringLiteral("/metar.php")));
    ASSERT_TRUE(test::waitUntil([&] { return !wx.LREADMETAR; }, 10000));
    EXPECT_TRUE(wx.CLSTMETAR.isEmpty());
    EXPECT_LT(chunked.bytesSent, 16 * 256 * 1024 + test::RawHttp::kernelBuffering());

    // A host that sends a byte every 100 ms would keep it open for ever: the deadline ends it,
    // so the METAR list is downloaded again at the next tick.
    test::RawHttp trickle(test::RawHttp::Mode::Trickle, 100);
    wx.setDownloadTimes(1000, 1500);
    wx.startDownload(trickle.url(QStringLiteral("/metar.php")));
    ASSERT_TRUE(wx.LREADMETAR);
    ASSERT_TRUE(test::waitUntil([&] { return !wx.LREADMETAR; }, 5000));
    // The next download gets the usual times: a loaded machine must not make a healthy host
    // look like the trickling one.
    wx.setDownloadTimes(10000, 60000);
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("metar.php")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("EHAM 121225Z 06012KT Q1009\n");
    f.close();
    test::HttpFolder http(dir.path());
    wx.startDownload(http.url(QStringLiteral("/metar.php")));
    ASSERT_TRUE(test::waitUntil([&] { return !wx.LREADMETAR; }, 15000));
    EXPECT_EQ(airports[0].RMETAR.QNH, 1009);
}

} // namespace
} // namespace kelm

// --- the runways in use by the wind ------------------------------------------------------------

namespace kelm {
namespace {

using test::demoSchiphol;

QStringList activeIds(const oAirport& ap)
{
    QStringList out;
    for (const oRunWay& rw : ap.ARW)
        if (rw.LDEP && rw.LARR)
            out << rw.ID;
    return out;
}

TEST(RunwaysInUse, TheLargestHeadwindComponentWithItsParallels)
{
    struct Case {
        const char* metar;
        QStringList active;
        int marked; // runway ends within 100 degrees of the wind (the radar's marks)
    } cases[] = {
        { "EHAM 141000Z 06012KT 9999 Q1018", { "06" }, 6 },
        { "EHAM 141000Z 24014KT 9999 Q1012", { "24" }, 6 },
        { "EHAM 141000Z 36010KT 9999 Q1012", { "36C", "36R", "36L" }, 7 },
        { "EHAM 141000Z 18010KT 9999 Q1012", { "18C", "18L", "18R" }, 7 },
        { "EHAM 141000Z 05010KT 9999 Q1012", { "04", "06" }, 6 }, // equally good: both
        { "EHAM 141000Z 27020KT 9999 Q1012", { "27" }, 9 },
        { "EHAM 141000Z 00004KT 9999 Q1012", { "36C", "36R", "36L" }, 7 }, // north, not variable
        { "EHAM 141000Z 24014 9999 Q1012", { "24" }, 6 },                  // knots without the unit
    };
    for (const Case& c : cases) {
        QList<oAirport> aps { demoSchiphol() };
        evaluateMetarList(QString::fromLatin1(c.metar), aps);
        EXPECT_EQ(activeIds(aps[0]), c.active) << c.metar;
        int marked = 0;
        for (const oRunWay& rw : aps[0].ARW)
            marked += rw.LPREF;
        EXPECT_EQ(marked, c.marked) << c.metar;
    }
    // Without a wind direction the runways in use stay as they were.
    QList<oAirport> aps { demoSchiphol() };
    evaluateMetarList(QStringLiteral("EHAM 141000Z 24014KT Q1012"), aps);
    evaluateMetarList(QStringLiteral("EHAM 141030Z VRB02KT Q1012"), aps);
    EXPECT_EQ(activeIds(aps[0]), QStringList { QStringLiteral("24") });
    // Runways that do not follow the wind keep the controller's choice.
    aps = { demoSchiphol() };
    aps[0].LAUTRW = false;
    aps[0].ARW[7].LDEP = true; // 36C
    evaluateMetarList(QStringLiteral("EHAM 141000Z 24014KT Q1012"), aps);
    EXPECT_TRUE(aps[0].ARW[7].LDEP);
    EXPECT_FALSE(aps[0].ARW[3].LDEP);
}

} // namespace
} // namespace kelm
