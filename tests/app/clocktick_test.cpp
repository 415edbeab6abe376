#include <QSignalSpy>

#include <gtest/gtest.h>

#include "app/appshell.h"
#include "app/clocktick.h"

using namespace kelm;

namespace {
const QDateTime kUtc(QDate(2024, 3, 5), QTime(7, 4, 59), Qt::UTC);
const QString kMetar = QStringLiteral("EHAM 050655Z 24012KT 9999 FEW020 08/04 Q1012");
} // namespace

TEST(ClockLine, MetarOnlyForASectorAirportAndInfoOnlyForAnAerodromeAtis)
{
    struct Case {
        const char* name;
        oClockAtis atis;
        QString line;
    };
    const Case cases[] = {
        {"no ATIS", {}, " 07:04"},
        {"station in sector, not aerodrome", {"EHAM", kMetar, false, "C", true}, kMetar + " 07:04"},
        {"station in sector, aerodrome", {"EHAM", kMetar, true, "C", true}, kMetar + " INFO C - 07:04"},
        {"station not in sector", {"EGLL", kMetar, true, "D", false}, " INFO D - 07:04"},
        {"no station", {"", kMetar, false, "A", true}, " 07:04"},
        {"aerodrome ATIS without METAR", {"EHAM", "", true, "K", true}, " INFO K - 07:04"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FCLOCKLINE(c.atis, kUtc), c.line) << c.name;
}

TEST(ClockLine, ShowsUtcWhateverZoneTheTimeComesIn)
{
    const QDateTime local = kUtc.toOffsetFromUtc(2 * 3600);
    EXPECT_EQ(FCLOCKLINE({}, local), " 07:04");
}

TEST(ClockTick, HandsOnEachRaisedFlagOnce)
{
    AppShell shell;
    QSignalSpy messages(&shell, &AppShell::messageRequested);
    int updates = 0;
    shell.updateDownloadHook = [&updates] { ++updates; };
    shell.clockAtisHook = [] { return oClockAtis{"EHAM", kMetar, true, "B", true}; };
    shell.LERRMSG = true;
    shell.CERRMSG = "Callsign in use";
    shell.LUPDPROG = true;
    shell.LUPDDONE = true;
    shell.CVERUP = "1.1.58";

    EXPECT_EQ(PTMRTIME(shell, kUtc), kMetar + " INFO B - 07:04");
    EXPECT_FALSE(shell.LERRMSG);
    EXPECT_FALSE(shell.LUPDPROG);
    EXPECT_FALSE(shell.LUPDDONE);
    EXPECT_TRUE(shell.LUPDATINGPROG);
    EXPECT_EQ(updates, 1);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages[0][0].toString(), "Callsign in use");
    EXPECT_EQ(messages[0][1].toString(), "ERROR");
    EXPECT_EQ(messages[1][0].toString(), "KELM ATC is updated to version 1.1.58\rRestart for new version.");
    EXPECT_EQ(messages[1][1].toString(), "UPDATE");

    PTMRTIME(shell, kUtc); // nothing raised again: nothing shown again
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(updates, 1);
}
