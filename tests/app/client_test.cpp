#include <QSignalSpy>

#include <gtest/gtest.h>

#include "app/client.h"

TEST(Client, ReportsMessagesToWhoeverShowsThem)
{
    kelm::Client client;
    QSignalSpy spy(&client.shell(), &kelm::AppShell::messageRequested);
    client.FSHOWMESSAGE(QStringLiteral("Sector file not found"), QStringLiteral("ERROR"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("Sector file not found"));
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("ERROR"));
}
