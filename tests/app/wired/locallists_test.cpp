// Start-up with the windows: the reference lists read from local files reach what shows them.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/client.h"
#include "app/startup.h"
#include "app/ui/actiongrid.h"
#include "app/ui/tfwait.h"
#include "app/ui/tfyesno.h"
#include "sector/ui/tfopsec.h"

#include "support/testdirs.h"

using namespace kelm;

namespace {

using test::writeFile;

struct StartUp : ::testing::Test {
    QTemporaryDir tmp;
    Client c;
    void SetUp() override { c.shell().RKELCPR = FPROGFOLDERS(tmp.path()); }
};

} // namespace

// The lists that need no download are there once start-up is done: the airline of a flight plan
// shows from the local prefix list, and the chooser's server list from the local package list.
TEST_F(StartUp, LocalAirlineAndPackageListsAreReadAtStart)
{
    writeFile(tmp.filePath("data/prefix.ini"), "// code;operator\r\nKLM;KLM Royal Dutch Airlines\r\nDLH;Lufthansa\r\n");
    writeFile(tmp.filePath("data/info.txt"), "netherlands.zip;Netherlands FIR\nbelgium.zip;Belgium\n");
    c.shell().RKELCPR.CSECDIR = tmp.filePath("SectorFiles");
    TfYesNo yesNo;
    TfWait wait;
    TfOpSec chooser(c, yesNo, wait);
    chooser.show();
    EXPECT_TRUE(chooser.sgServer()->rows().isEmpty());
    PSTARTPROF(c);
    EXPECT_EQ(chooser.sgServer()->rows(), (QStringList{"Netherlands FIR", "Belgium"}));

    c.traffic().PANTCPTRAF(QStringLiteral("N:KLM1234:1200:1:52.3:4.7:3000:250:0:0"));
    c.traffic().PANTCPFLPL(QStringLiteral("KLM1234:*A:I:B738:N0450:EHAM:1230::F350:EGLL:1:5:3:0::PBN/A1:DCT"));
    const oTraffic* t = c.traffic().table().find(QStringLiteral("KLM1234"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->CCOMPANY, QStringLiteral("KLM Royal Dutch Airlines"));
}
