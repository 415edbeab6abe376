// The real wiring of the main window leaves no hook between subsystems unset: an unset hook is a
// feature that silently does nothing.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/client.h"
#include "app/hookcheck.h"
#include "app/ui/mainwiring.h"
#include "app/ui/tfh.h"

using namespace kelm;

TEST(Wiring, NoHookIsLeftUnset)
{
    QTemporaryDir dir;
    TfH window(dir.path());
    // Without its windows the client lacks what they bring (the voice address opener).
    EXPECT_TRUE(unsetHooks(window.client()).contains(QStringLiteral("session.openUrl")));
    wireMainWindow(window);
    EXPECT_EQ(unsetHooks(window.client()).join(QStringLiteral(", ")).toStdString(), "");
    // Features not built yet are named, not silent.
    for (const QString& feature : unavailableFeatures(window.client()))
        EXPECT_FALSE(feature.isEmpty());
}
