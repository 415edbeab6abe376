#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/deploysettings.h"
#include "support/testdirs.h"

using namespace kelm;

TEST(DeploySettings, MissingFileGivesLocalDefaultsWithoutComplaint)
{
    QTemporaryDir tmp;
    const DeployLoad load = FLDDEPLOY(tmp.filePath("kelm-deploy.ini"));
    EXPECT_FALSE(load.fileFound);
    EXPECT_TRUE(load.errors.isEmpty());
    EXPECT_TRUE(deployErrorMessage(load, "kelm-deploy.ini").isEmpty());
    const DeploySettings& s = load.settings;
    EXPECT_EQ(s.defaultServers(), (QList<QPair<QString, QString>>{{"SHARD1", "127.0.0.1"}, {"SHARD2", "127.0.0.1"}}));
    EXPECT_EQ(webUrl(s.metarWeb, "/metar.php"), QUrl("http://127.0.0.1:8080/metar.php"));
    EXPECT_EQ(webUrl(s.mainWeb, "/whazzup/voice.asp"), QUrl("http://127.0.0.1:8080/whazzup/voice.asp"));
    EXPECT_EQ(s.sectorWeb.resolved(QUrl("netherlands.zip")), QUrl("http://127.0.0.1:8080/KeLc3/netherlands.zip"));
}

TEST(DeploySettings, ValidFileSetsEveryAddress)
{
    const DeployLoad load = parseDeploySettings(
        "\xEF\xBB\xBF# deployment\r\n"
        "[network]\r\n"
        "SHARD1 = shard1.kelm.example\r\n"
        "shard2=10.0.0.2\r\n"
        "\r\n"
        "[web]\r\n"
        "; all on one host, below a folder\r\n"
        "main = https://www.kelm.example/\r\n"
        "status = https://status.kelm.example/svc\r\n"
        "sectors = https://status.kelm.example/KeLc3/\r\n"
        "metar = https://wx.kelm.example\r\n"
        "members = https://www.kelm.example/\r\n"
        "[voice]\r\n"
        "domain = .voice.kelm.example\r\n");
    ASSERT_TRUE(load.errors.isEmpty()) << load.errors.join('\n').toStdString();
    const DeploySettings& s = load.settings;
    EXPECT_EQ(s.shard1, "shard1.kelm.example");
    EXPECT_EQ(s.shard2, "10.0.0.2");
    EXPECT_EQ(webUrl(s.statusWeb, "/KeLc3/verkelc.txt"), QUrl("https://status.kelm.example/svc/KeLc3/verkelc.txt"));
    EXPECT_EQ(webUrl(s.metarWeb, "/metar.php"), QUrl("https://wx.kelm.example/metar.php"));
    EXPECT_EQ(webUrl(s.memberWeb, "/Member.aspx"), QUrl("https://www.kelm.example/Member.aspx"));
    EXPECT_EQ(s.voiceDomain, ".voice.kelm.example");
}

TEST(DeploySettings, BrokenEntriesKeepTheirDefaultsAndAreNamed)
{
    const DeployLoad load = parseDeploySettings("shard1 = outside.example\n"
                                                "[network]\n"
                                                "shard1 = bad host name\n"
                                                "shard2 = 10.1.1.1\n"
                                                "no equals sign here\n"
                                                "[web]\n"
                                                "metar = ftp://wx.example/\n"
                                                "status = https://ok.example/\n"
                                                "metr = http://typo.example/\n"
                                                "main =\n"
                                                "[sound]\n"
                                                "shard1 = 1.2.3.4\n"
                                                "[voice\n"
                                                "domain = x\n");
    const DeploySettings defaults;
    EXPECT_EQ(load.settings.shard1, defaults.shard1);
    EXPECT_EQ(load.settings.shard2, "10.1.1.1");
    EXPECT_EQ(load.settings.metarWeb, defaults.metarWeb);
    EXPECT_EQ(load.settings.statusWeb, QUrl("https://ok.example/"));
    EXPECT_EQ(load.settings.mainWeb, defaults.mainWeb);
    EXPECT_EQ(load.settings.voiceDomain, defaults.voiceDomain);
    const QStringList want{"line 1:", "line 3:", "line 5:", "line 7:", "line 9:", "line 10:", "line 11:", "line 13:"};
    ASSERT_EQ(load.errors.size(), want.size()) << load.errors.join('\n').toStdString();
    for (int i = 0; i < want.size(); ++i)
        EXPECT_TRUE(load.errors[i].startsWith(want[i])) << load.errors[i].toStdString();
    const QString msg = deployErrorMessage(load, "kelm-deploy.ini");
    EXPECT_TRUE(msg.contains("kelm-deploy.ini"));
    EXPECT_TRUE(msg.contains("ftp://wx.example/"));
    EXPECT_TRUE(msg.contains("metr"));
}

TEST(DeploySettings, OversizedFileIsNotRead)
{
    QTemporaryDir tmp;
    QFile f(tmp.filePath("kelm-deploy.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[network]\nshard1 = 10.9.9.9\n");
    f.write(QByteArray(70 * 1024, '#'));
    f.close();
    const DeployLoad load = FLDDEPLOY(f.fileName());
    EXPECT_EQ(load.settings.shard1, "127.0.0.1");
    EXPECT_EQ(load.errors.size(), 1);
}

TEST(DeploySettings, ShippedExampleReadsCleanAndEqualsTheDefaults)
{
    const DeployLoad load = FLDDEPLOY(test::sourceDir() + "/data/demo/kelm-deploy.ini");
    ASSERT_TRUE(load.fileFound);
    EXPECT_TRUE(load.errors.isEmpty()) << load.errors.join('\n').toStdString();
    const DeploySettings d;
    const DeploySettings& s = load.settings;
    EXPECT_EQ(s.defaultServers(), d.defaultServers());
    EXPECT_EQ(s.mainWeb, d.mainWeb);
    EXPECT_EQ(s.statusWeb, d.statusWeb);
    EXPECT_EQ(s.sectorWeb, d.sectorWeb);
    EXPECT_EQ(s.metarWeb, d.metarWeb);
    EXPECT_EQ(s.memberWeb, d.memberWeb);
    EXPECT_EQ(s.voiceDomain, d.voiceDomain);
}
