// The diagnostics bundle: the zip holds every part, and no recording, log or bundle of a real
// signed-on session holds the password.
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <zip.h>

#include "support/qtprint.h"
#include "support/simsession.h"
#include "support/testdirs.h"

#include "app/autoconnect.h"
#include "app/client.h"
#include "app/profileops.h"
#include "app/diagnostics.h"
#include "app/prog.h"
#include "memberstore.h"
#include "simserver.h"

using namespace kelm;

namespace {

QString capturedLog;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    capturedLog += text + QLatin1Char('\n');
}

std::map<QString, QByteArray> unzip(const QString& path)
{
    std::map<QString, QByteArray> out;
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!z)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        out[QString::fromUtf8(st.name)] = data;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(z, zip_uint64_t(i), 0, &system, &attributes);
        // Entries unpack readable by all and writable by their owner only.
        EXPECT_EQ(system, ZIP_OPSYS_UNIX) << st.name;
        EXPECT_EQ((attributes >> 16) & 0777, 0644u) << st.name;
    }
    zip_close(z);
    return out;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Whatever a member can type: passwords that look like other fields of the line, names that
// hold the password's text.
struct SignOnCase {
    QString password;
    QString name;
};
class DiagnosticsSignOn : public ::testing::TestWithParam<SignOnCase> { };

TEST_P(DiagnosticsSignOn, TheBundleHoldsEveryPartAndNoRecordLogOrBundleHoldsThePassword)
{
    const QString kPassword = GetParam().password;
    qputenv("KELM_NET_LOG", "1"); // the session's log on the terminal, too
    QTemporaryDir dir;
    sim::MemberStore members;
    members.add(sim::Member { QStringLiteral("100001"), sim::MemberStore::hashPassword(kPassword, 1000), 5, 0,
        QStringLiteral("Demo Controller") });
    sim::SimServer server(std::move(members));
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));

    Client client;
    qunsetenv("KELM_NET_LOG");
    client.shell().RKELCPR = FPROGFOLDERS(dir.path());
    client.profile().RCFILES.CSECTOR = test::sourceDir() + QStringLiteral("/data/demo/SectorFiles/Amsterdam.ksx");
    client.shell().RDEPLOY.mainWeb = QUrl(QStringLiteral("https://ops:webS3cret@web.example.org/kelm/"));
    oConnection& con = client.profile().RCPROF.RCON;
    con.CALLS = QStringLiteral("EHAA_CTR");
    con.CVID = QStringLiteral("100001");
    con.CPASSW = kPassword;
    con.CNAME = GetParam().name;
    con.CADDR = QStringLiteral("127.0.0.1");
    con.CADDRNM = QStringLiteral("SHARD1");
    con.PORT = server.port();

    // What a supervisor's information query gets back names the computer.
    client.session().setSystemFacts({ QStringLiteral("DEBIAN 12"), QStringLiteral("alice"), QStringLiteral("alice-desk"),
        QStringLiteral("001a2b3c4d5e") });

    const QString recording = dir.filePath(QStringLiteral("session.kelmrec"));
    ASSERT_TRUE(client.recorder().start(recording));
    capturedLog.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    client.session().connectToServer();
    const bool registered = QTest::qWaitFor([&] { return client.session().state() == TcpSession::State::Registered; }, 5000);
    client.session().send(QStringLiteral("#TMEHAA_CTR:@23850:good morning"));
    client.session().PANTCPREQ(QStringLiteral("SUP1:EHAA_CTR:INF"));
    QTest::qWait(100);
    qInstallMessageHandler(previous);
    ASSERT_TRUE(registered);
    client.recorder().stop();

    const QString bundle = dir.filePath(QStringLiteral("diag.zip"));
    QString error;
    ASSERT_TRUE(writeDiagnosticsBundle(client, bundle, &error)) << error.toStdString();
    const auto parts = unzip(bundle);
    QStringList names;
    for (const auto& [name, data] : parts)
        names << name;
    EXPECT_EQ(names, (QStringList {"deployment.txt", "platform.txt", "profile.cpr", "protocol-log.txt",
                                   "sector-check.txt", "version.txt"}));
    EXPECT_TRUE(parts.at("version.txt").startsWith("KELM ATC 1.1.57\n")); // the one version there is
    EXPECT_TRUE(parts.at("version.txt").contains("not available in this version: the traffic context window\n"));
    EXPECT_TRUE(parts.at("platform.txt").contains("system: "));
    const QByteArray deployment = parts.at("deployment.txt");
    EXPECT_TRUE(deployment.contains("main = https://web.example.org/kelm/\n")) << deployment.toStdString();
    const QByteArray log = parts.at("protocol-log.txt");
    EXPECT_TRUE(log.contains(" > #AA  #AAEHAA_CTR:SERVER:")) << log.toStdString();
    EXPECT_TRUE(log.contains(" < !R   !RSERVER:EHAA_CTR:")) << log.toStdString();
    EXPECT_TRUE(log.contains("good morning"));
    // The public address and the computer's names are masked, their shape kept.
    EXPECT_TRUE(log.contains("!RSERVER:EHAA_CTR:ATC::5:0:***.*.*.*\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("|pubip=***.*.*.*|os=DEBIAN 12|user=*****|pc=*****-****|mac=************"))
        << log.toStdString();
    for (const char* secret : { "127.0.0.1\n", "alice", "001a2b3c4d5e" })
        EXPECT_FALSE(log.contains(secret)) << secret;
    EXPECT_TRUE(parts.at("profile.cpr").contains("PassW=\r\n"));
    EXPECT_TRUE(parts.at("profile.cpr").contains("EHAA_CTR"));
    const QByteArray sector = parts.at("sector-check.txt");
    EXPECT_TRUE(sector.contains("\nDGEO ")) << sector.left(300).toStdString();
    EXPECT_TRUE(sector.endsWith("\nok\n")) << sector.right(300).toStdString();

    // The password is nowhere: not in the recording, the session's log or any part of the bundle.
    ASSERT_TRUE(readFile(recording).contains("#AAEHAA_CTR"));
    ASSERT_TRUE(capturedLog.contains(QLatin1String("net > #AAEHAA_CTR")));
    EXPECT_FALSE(readFile(recording).contains(kPassword.toUtf8()));
    EXPECT_FALSE(capturedLog.contains(kPassword));
    for (const auto& [name, data] : parts) {
        EXPECT_FALSE(data.contains(kPassword.toUtf8())) << name.toStdString();
        EXPECT_FALSE(data.contains("webS3cret")) << name.toStdString();
    }
    client.session().disconnectFromServer();
}

INSTANTIATE_TEST_SUITE_P(Passwords, DiagnosticsSignOn,
    ::testing::Values(SignOnCase { QStringLiteral("Tr0ub4dor-x9"), QStringLiteral("Demo Controller") },
        SignOnCase { QStringLiteral("SERVER 11 B"), QStringLiteral("Jan de Vries") },
        SignOnCase { QStringLiteral("p\u00e4ss*w\u00f6rd ****"), QStringLiteral("J\u00f6rg ****") }));

// A field that would break the sign-on line is refused where it enters, from every source, with
// a message; nothing of it reaches the wire, the log or a recording.
TEST(Diagnostics, ASignOnFieldWithAColonIsRefusedFromEverySource)
{
    QTemporaryDir dir;
    sim::SimServer server(test::simMembers());
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    Client client;
    client.shell().RKELCPR = FPROGFOLDERS(dir.path());
    QStringList shown;
    QObject::connect(&client.shell(), &AppShell::messageRequested,
        [&](const QString& message, const QString&) { shown << message; });
    const QString recording = dir.filePath(QStringLiteral("session.kelmrec"));
    ASSERT_TRUE(client.recorder().start(recording));

    // The profile: both fields are left empty and the controller is told which.
    oConnection& con = client.profile().RCPROF.RCON;
    const QString profile = dir.filePath(QStringLiteral("EHAA_CTR.cpr"));
    QFile f(profile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Connection]\r\nCallsign=EHAA_CTR\r\nVID=100001\r\nPassW=se:cret\r\nRealName=Demo:Controller\r\n");
    f.close();
    ASSERT_TRUE(FLDPROF(client, profile));
    EXPECT_TRUE(con.CPASSW.isEmpty());
    EXPECT_TRUE(con.CNAME.isEmpty());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QLatin1String("\"PassW\"")) && shown[0].contains(QLatin1String("\"RealName\"")))
        << shown[0].toStdString();

    // The environment: the scripted start refuses KELM_PASSWORD and does not sign on.
    AutoConnect::arm(client, QStringLiteral("se:cret"));
    emit client.sector().sectorLoader().finished(true, QStringLiteral("Amsterdam.ksx"));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].contains(QLatin1String("KELM_PASSWORD"))) << shown[1].toStdString();
    EXPECT_EQ(client.session().state(), TcpSession::State::Disconnected);

    // Any other way in (the record set by hand): the session refuses to connect, and says why.
    const struct {
        QString name, password, what;
    } cases[] = { { QStringLiteral("Demo:Controller"), QStringLiteral("demo"), QStringLiteral("real name") },
        { QStringLiteral("Demo Controller"), QStringLiteral("se:cret"), QStringLiteral("password") },
        { QStringLiteral("Demo\r\n#AAX"), QStringLiteral("demo"), QStringLiteral("real name") },
        { QStringLiteral("Demo Controller"), QStringLiteral("se\ncret"), QStringLiteral("password") } };
    for (const auto& c : cases) {
        con.CADDR = QStringLiteral("127.0.0.1");
        con.PORT = server.port();
        con.CNAME = c.name;
        con.CPASSW = c.password;
        QStringList failed;
        auto link = QObject::connect(&client.session(), &TcpSession::connectFailed, [&](const QString& m) { failed << m; });
        client.session().connectToServer();
        QTest::qWait(50);
        QObject::disconnect(link);
        ASSERT_EQ(failed.size(), 1) << c.name.toStdString();
        EXPECT_TRUE(failed[0].contains(c.what)) << failed[0].toStdString();
        EXPECT_EQ(client.session().state(), TcpSession::State::Disconnected);
    }
    client.recorder().stop();
    EXPECT_TRUE(client.session().protocolLog().since(0).empty());
    EXPECT_FALSE(readFile(recording).contains("cret"));
    EXPECT_FALSE(readFile(recording).contains("#AA"));
}

TEST(Diagnostics, ABundleThatCannotBeWrittenLeavesNothingBehind)
{
    QTemporaryDir dir;
    Client client;
    client.shell().RKELCPR = FPROGFOLDERS(dir.path());
    const QString path = dir.filePath(QStringLiteral("missing/diag.zip"));
    QString error;
    EXPECT_FALSE(writeDiagnosticsBundle(client, path, &error));
    EXPECT_TRUE(error.contains(QLatin1String("diag.zip"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    // The menu's way makes its folder and names the file.
    EXPECT_TRUE(newDiagnosticsPath(client).startsWith(dir.filePath(QStringLiteral("Diagnostics/kelm-diagnostics-"))));
}
