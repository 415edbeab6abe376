// The reference downloads against kelm-sim's demo web folder and against no web service at all,
// and the list formats they read.
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qtprint.h"
#include "support/rawhttp.h"

#include "app/client.h"
#include "comms/referencejob.h"
#include "comms/reflists.h"
#include "simweb.h"

using namespace kelm;

TEST(VoiceServerList, LinesOfThreeFieldsOrMore)
{
    const QList<oServer> l = parseVoiceServers(
        QStringLiteral("10.0.0.1:a:Amsterdam Voice\r\n10.0.0.2:only two\n10.0.0.3:x:Rhein\r\n\n::y:z"), QStringLiteral(".v.net"));
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l.at(0).CADDR, QStringLiteral("amsterdam voice.v.net")); // the CR is the removed last character
    EXPECT_EQ(l.at(0).CIP, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(l.at(1).CADDR, QStringLiteral("rhein.v.net"));
    EXPECT_EQ(l.at(2).CIP, QString()); // empty fields keep their place
    EXPECT_EQ(l.at(2).CADDR, QStringLiteral(".v.net"));
}

TEST(ReferenceLists, SupervisorTextsAndExaminers)
{
    const SupervisorTexts s = PLDSUPTXT(QStringLiteral("// comment\nM;Hello;Hi <callsign>\r\nR;Kick;Bye;;\nR;Ban;Bye;B1\nX;a;b\nM;short\n\n"));
    ASSERT_EQ(s.ASUPM.size(), 1);
    EXPECT_EQ(s.ASUPM.at(0).CDESC, QStringLiteral("Hello"));
    EXPECT_EQ(s.ASUPM.at(0).CSUPSC, QStringLiteral("Hi <callsign>"));
    ASSERT_EQ(s.ASUPR.size(), 2);
    EXPECT_EQ(s.ASUPR.at(1).CID, QStringLiteral("B1"));
    EXPECT_EQ(PLDEXAMINERS(QStringLiteral(" 100002 \r\nabc\n-5\n0\n123456789\n")),
        (QStringList { QStringLiteral("100002"), QStringLiteral("12345678") }));
}

TEST(ReferenceJob, AListPastItsCapOrDeadlineIsPassedOverAndTheJobGoesOn)
{
    kelm::test::RawHttp chunked(kelm::test::RawHttp::Mode::Chunked);
    kelm::test::RawHttp trickle(kelm::test::RawHttp::Mode::Trickle, 100);
    ReferenceJob job;
    job.setLimits(256 * 1024, 1500);
    QStringList taken;
    for (const char* name : { "chunked", "trickle", "after" })
        job.addStep({ QString::fromLatin1(name), {}, 1000, false, {}, [&taken, name](const QByteArray&) { taken << QString::fromLatin1(name); } });
    kelm::sim::SimWeb web(QStringLiteral(KELM_SOURCE_DIR "/data/web"));
    ASSERT_TRUE(web.listen(QHostAddress::LocalHost, 0));
    job.setUrls({ chunked.url(), trickle.url(), QUrl(QStringLiteral("http://127.0.0.1:%1/KeLc3/sup.txt").arg(web.port())) });
    QSignalSpy done(&job, &ReferenceJob::finished);
    job.start();
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(job.failedSteps(), (QStringList { QStringLiteral("chunked"), QStringLiteral("trickle") }));
    EXPECT_EQ(taken, QStringList { QStringLiteral("after") });
    EXPECT_LT(chunked.bytesSent, 16 * 256 * 1024 + kelm::test::RawHttp::kernelBuffering());
}

TEST(ReferenceJob, FillsEveryListFromTheWebFolder)
{
    kelm::sim::SimWeb web(QStringLiteral(KELM_SOURCE_DIR "/data/web"));
    ASSERT_TRUE(web.listen(QHostAddress::LocalHost, 0));
    Client c;
    const QUrl host(QStringLiteral("http://127.0.0.1:%1/").arg(web.port()));
    c.shell().RDEPLOY.mainWeb = host;
    c.shell().RDEPLOY.statusWeb = host;
    QSignalSpy done(c.referenceJob(), &ReferenceJob::finished);
    QSignalSpy packages(&c.sector(), &SectorState::sectorDownloadsChanged);
    c.shell().announceStartedUp();
    ASSERT_TRUE(done.wait(20000));
    EXPECT_TRUE(c.referenceJob()->failedSteps().isEmpty()) << c.referenceJob()->failedSteps().join(QLatin1Char(',')).toStdString();
    ASSERT_EQ(c.session().AVCSERVER.size(), 3);
    EXPECT_EQ(c.session().AVCSERVER.at(0).CADDR, QStringLiteral("amsterdam.voice.kelm.local"));
    EXPECT_EQ(FGETPREFIX(c.sector().APREFIX, QStringLiteral("KLM1395")), QStringLiteral("KLM Royal Dutch Airlines"));
    EXPECT_EQ(c.comms().supervisorTexts.ASUPM.size(), 4);
    ASSERT_EQ(c.sector().ASECDWNLD.size(), 1);
    EXPECT_EQ(c.sector().ASECDWNLD.at(0).CFLNM, QStringLiteral("amsterdam.zip"));
    EXPECT_EQ(packages.count(), 1);
    EXPECT_EQ(c.comms().AEXAMVID, QStringList { QStringLiteral("100002") });
    EXPECT_TRUE(c.session().hooks().isExaminer(QStringLiteral("100002")));
    // Once per run.
    c.shell().announceStartedUp();
    EXPECT_FALSE(c.referenceJob()->running());
    EXPECT_EQ(c.session().AVCSERVER.size(), 3);
}

TEST(ReferenceJob, WithoutWebServicesEveryStepFailsQuietly)
{
    QTcpServer probe; // a port nobody listens on
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    Client c;
    QSignalSpy box(&c.shell(), &AppShell::messageRequested);
    c.shell().RDEPLOY.mainWeb = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    c.shell().RDEPLOY.statusWeb = c.shell().RDEPLOY.mainWeb;
    QSignalSpy done(c.referenceJob(), &ReferenceJob::finished);
    c.shell().announceStartedUp();
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(c.referenceJob()->failedSteps().size(), 5);
    EXPECT_TRUE(c.session().AVCSERVER.isEmpty());
    EXPECT_TRUE(c.sector().APREFIX.isEmpty());
    EXPECT_TRUE(c.sector().ASECDWNLD.isEmpty());
    EXPECT_TRUE(c.comms().AEXAMVID.isEmpty());
    EXPECT_EQ(box.count(), 0); // silent
}
