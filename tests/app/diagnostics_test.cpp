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
#include "support/testdirs.h"

#include "app/client.h"
#include "app/diagnostics.h"
#include "app/prog.h"
#include "memberstore.h"
#include "simserver.h"

using namespace kelm;

namespace {

const QString kPassword = QStringLiteral("Tr0ub4dor-x9");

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

TEST(Diagnostics, TheBundleHoldsEveryPartAndNoRecordLogOrBundleHoldsThePassword)
{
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
    con.CADDR = QStringLiteral("127.0.0.1");
    con.CADDRNM = QStringLiteral("SHARD1");
    con.PORT = server.port();

    const QString recording = dir.filePath(QStringLiteral("session.kelmrec"));
    ASSERT_TRUE(client.recorder().start(recording));
    capturedLog.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    client.session().connectToServer();
    const bool registered = QTest::qWaitFor([&] { return client.session().state() == TcpSession::State::Registered; }, 5000);
    client.session().send(QStringLiteral("#TMEHAA_CTR:@23850:good morning"));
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
    EXPECT_TRUE(parts.at("version.txt").startsWith("KELM ATC " KELM_VERSION "\n"));
    EXPECT_TRUE(parts.at("version.txt").contains("not available in this version: the traffic context window\n"));
    EXPECT_TRUE(parts.at("platform.txt").contains("system: "));
    const QByteArray deployment = parts.at("deployment.txt");
    EXPECT_TRUE(deployment.contains("main = https://web.example.org/kelm/\n")) << deployment.toStdString();
    const QByteArray log = parts.at("protocol-log.txt");
    EXPECT_TRUE(log.contains(" > #AA  #AAEHAA_CTR:SERVER:")) << log.toStdString();
    EXPECT_TRUE(log.contains(" < !R   !RSERVER:EHAA_CTR:")) << log.toStdString();
    EXPECT_TRUE(log.contains("good morning"));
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
