#include <gtest/gtest.h>

#include "app/client.h"

TEST(Client, IsCreatedWithoutAWindow)
{
    kelm::Client client;
    EXPECT_EQ(client.parent(), nullptr);
}
