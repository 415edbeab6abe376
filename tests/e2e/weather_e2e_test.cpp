// The client against kelm-sim with a weather file, over the real socket and HTTP: the demo
// airport's QNH arrives, its runways in use turn with the wind, and the ATIS letter advances
// once for the new METAR and not again for the same one. Without the web service the server
// answers the "&D" requests from the same weather.
#include <QHostAddress>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/client.h"
#include "support/simsession.h"
#include "memberstore.h"
#include "simserver.h"
#include "simweather.h"
#include "simweb.h"
#include "weather/demoschiphol.h"

using namespace kelm;
using namespace kelm::sim;

namespace {

oAirport schiphol()
{
    oAirport ap;
    ap.ICAO = QStringLiteral("EHAM");
    ap.LAUTRW = true;
    for (const auto& [id, crs] : { std::pair { "06", 58.2 }, std::pair { "24", 238.3 } }) {
        oRunWay rw;
        rw.ID = QString::fromLatin1(id);
        rw.CRS = crs;
        ap.ARW.append(rw);
    }
    return ap;
}

struct WeatherEndToEnd : ::testing::Test {
    QTemporaryDir webDir;
    std::unique_ptr<SimServer> server;
    std::unique_ptr<SimWeb> web;
    std::unique_ptr<SimWeatherFeed> feed;
    Client client;

    void SetUp() override
    {
        server = std::make_unique<SimServer>(test::simMembers());
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0));
        SimWeather weather;
        // The wind backs from west to north-east a moment after the start.
        ASSERT_TRUE(weather.parse(QStringLiteral("@ 0\nEHAM {time} 24014KT 9999 FEW025 09/05 Q1012 NOSIG\n"
                                                 "@ 2\nEHAM {time} 06012KT 9999 FEW030 07/02 Q1018 NOSIG\n")));
        feed = std::make_unique<SimWeatherFeed>(std::move(weather), *server);
        web = std::make_unique<SimWeb>(webDir.path());
        feed->serveOn(*web);
        ASSERT_TRUE(web->listen(QHostAddress::LocalHost, 0));
        feed->start();

        client.sector().RSECTOR.AAIRP = { schiphol() };
        client.shell().RDEPLOY.metarWeb = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(web->port()));
        client.profile().RCPROF.RAT.CICAO = QStringLiteral("EHAM");
        client.profile().RCPROF.RAT.CPOS = QStringLiteral("Schiphol Tower");
        client.profile().RCPROF.RAT.LTMA = true;
        test::setUpStation(client.session().RCON, "EHAM_TWR", "100001", server->port());
        ASSERT_TRUE(test::signOn(client.session()));
        ASSERT_TRUE(client.profile().RCPROF.RAT.LATIS); // a controller's ATIS is active once connected
    }

    void download()
    {
        client.shell().requestMetarDownload();
        ASSERT_TRUE(client.weather().LREADMETAR);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !client.weather().LREADMETAR; }, 5000));
    }

    const oAirport& eham() const { return client.sector().RSECTOR.AAIRP[0]; }
};

TEST_F(WeatherEndToEnd, RunwaysAndAtisFollowTheWindShift)
{
    download();
    EXPECT_EQ(eham().RMETAR.QNH, 1012);
    EXPECT_TRUE(eham().ARW[1].LARR && eham().ARW[1].LDEP);
    EXPECT_FALSE(eham().ARW[0].LARR);
    // The first METAR of the ATIS airport is published under the first letter.
    EXPECT_EQ(client.profile().RCPROF.RAT.CATISI, QStringLiteral("B"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server->station(QStringLiteral("EHAM_TWR"))->atis.isEmpty(); }, 3000));

    QTest::qWait(2300);
    download();
    EXPECT_EQ(eham().RMETAR.QNH, 1018);
    EXPECT_TRUE(eham().ARW[0].LARR && eham().ARW[0].LDEP);
    EXPECT_FALSE(eham().ARW[1].LARR);
    EXPECT_EQ(client.profile().RCPROF.RAT.CATISI, QStringLiteral("C"));
    EXPECT_EQ(client.profile().RCPROF.RAT.CTO, QStringLiteral("06"));
    // The server holds the new ATIS: it answers requests with it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return server->station(QStringLiteral("EHAM_TWR"))->atis.join(QLatin1Char('\n')).contains(QLatin1String("Information CHARLIE"));
    }, 3000));
    EXPECT_TRUE(server->station(QStringLiteral("EHAM_TWR"))->atis.join(QLatin1Char('\n')).contains(QLatin1String("ARR RWY 06 / DEP RWY 06")));

    // The same METAR again changes nothing.
    download();
    EXPECT_EQ(client.profile().RCPROF.RAT.CATISI, QStringLiteral("C"));
    const oClockAtis clock = client.shell().clockAtisHook();
    EXPECT_TRUE(clock.LINSECTOR);
    EXPECT_EQ(FCLOCKLINE(clock, QDateTime(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC)),
              client.profile().RCPROF.RAT.CMTR + QStringLiteral(" INFO C - 10:00"));
    client.session().disconnectFromServer();
}

using test::demoSchiphol;

QString publishedAtis(SimServer& server)
{
    SimStation* s = server.station(QStringLiteral("EHAM_TWR"));
    return s ? s->atis.join(QLatin1Char('\n')) : QString();
}

TEST_F(WeatherEndToEnd, AfterTheWindShiftTheAtisNamesASensibleRunwayPair)
{
    client.sector().RSECTOR.AAIRP = { demoSchiphol() };
    download();
    ASSERT_TRUE(QTest::qWaitFor([&] { return publishedAtis(*server).contains(QLatin1String("ARR RWY 24 / DEP RWY 24")); }, 3000))
        << publishedAtis(*server).toStdString();
    QTest::qWait(2300);
    download();
    // North-east wind: the runway straight into it, not every runway within 100 degrees of it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return publishedAtis(*server).contains(QLatin1String("Information CHARLIE")); }, 3000));
    const QString atis = publishedAtis(*server);
    EXPECT_TRUE(atis.contains(QLatin1String("\nARR RWY 06 / DEP RWY 06"))) << atis.toStdString();
    for (const char* other : { " 04", " 09", " 36C", " 36R", " 36L" })
        EXPECT_FALSE(atis.section(QLatin1String("ARR RWY"), 1).contains(QLatin1String(other))) << other << ": " << atis.toStdString();
    // The radar still marks the six ends within 100 degrees of the wind.
    int marked = 0;
    for (const oRunWay& rw : eham().ARW)
        marked += rw.LPREF;
    EXPECT_EQ(marked, 6);
    client.session().disconnectFromServer();
}

TEST_F(WeatherEndToEnd, TheComposedAtisIsPublishedAgainAfterAReconnection)
{
    download();
    ASSERT_TRUE(QTest::qWaitFor([&] { return publishedAtis(*server).contains(QLatin1String("Information BRAVO")); }, 3000));
    // The server goes away and comes back on the same port: the client connects again by itself
    // and its full ATIS is there at once, not only the voice line until the METAR changes.
    const quint16 port = server->port();
    client.session().reconnector().setSecondMs(100);
    server->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.session().state() != TcpSession::State::Registered; }, 3000));
    ASSERT_TRUE(server->listen(QHostAddress::LocalHost, port));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.session().state() == TcpSession::State::Registered; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return publishedAtis(*server).contains(QLatin1String("Information BRAVO")); }, 3000))
        << publishedAtis(*server).toStdString();
    const QString atis = publishedAtis(*server);
    EXPECT_TRUE(atis.contains(QLatin1String("Schiphol Tower"))) << atis.toStdString();
    EXPECT_TRUE(atis.contains(client.profile().RCPROF.RAT.CMTR)) << atis.toStdString();
    EXPECT_EQ(client.profile().RCPROF.RAT.CATISI, QStringLiteral("B")); // the same information
    client.session().disconnectFromServer();
}

TEST_F(WeatherEndToEnd, WithoutTheWebServiceTheServerAnswers)
{
    client.shell().RDEPLOY.metarWeb = QUrl(QStringLiteral("http://127.0.0.1:%1/nothing/").arg(web->port()));
    download();
    ASSERT_TRUE(QTest::qWaitFor([&] { return eham().RMETAR.QNH == 1012; }, 3000));
    EXPECT_TRUE(eham().ARW[1].LARR);
    client.session().disconnectFromServer();
}

} // namespace
