// The real wiring of the main window leaves no hook between subsystems unset: an unset hook is a
// feature that silently does nothing.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include "app/client.h"
#include "app/hookcheck.h"
#include "app/ui/mainwiring.h"
#include "app/ui/tfh.h"
#include "sector/ui/tfairport.h"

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

// Whichever hook is left unset, the "not available" list (the About window, the diagnostics, the
// log at start) names it: the check walks the hooks structs' own lists, not a copy of them.
TEST(Wiring, EveryHookLeftUnsetIsNamedAsNotAvailable)
{
    QTemporaryDir dir;
    TfH window(dir.path());
    wireMainWindow(window);
    Client& c = window.client();
    const QList<HookState> hooks = wiringHooks(c);
    ASSERT_GT(hooks.size(), 40);
    for (const char* expected : { "traffic.qdmFollow", "session.openUrl", "atis.airport", "shell.clockAtisHook" })
        EXPECT_TRUE(std::any_of(hooks.cbegin(), hooks.cend(), [&](const HookState& h) { return h.name == QLatin1String(expected); }))
            << expected;
    for (const HookState& h : hooks) {
        if (!h.set)
            continue; // a planned feature, named already
        ASSERT_TRUE(unsetHookForTest(c, h.name)) << h.name.toStdString();
        EXPECT_TRUE(unavailableFeatures(c).contains(h.name + QStringLiteral(" (not wired)"))) << h.name.toStdString();
        EXPECT_TRUE(unsetHooks(c).contains(h.name)) << h.name.toStdString();
    }
    EXPECT_FALSE(unsetHookForTest(c, QStringLiteral("traffic.noSuchHook")));
}

// The airports screen follows the profile like the other tool windows: shown where the profile
// puts it, and remembered when the profile is saved.
TEST(Wiring, TheAirportsScreenTakesItsPlaceFromTheProfile)
{
    QTemporaryDir dir;
    TfH window(dir.path());
    wireMainWindow(window);
    Client& c = window.client();
    TfAirport* airports = window.findChild<TfAirport*>();
    ASSERT_NE(airports, nullptr);
    EXPECT_FALSE(airports->isVisible());
    c.profile().RCPREF.SCAIRP.LEFT = 40;
    c.profile().RCPREF.SCAIRP.TOP = 60;
    c.profile().RCPREF.SCAIRP.WIDTH = 500;
    c.profile().RCPREF.SCAIRP.HEIGHT = 400;
    c.profile().RCPREF.SCAIRP.LVIS = true;
    c.profile().notifyLoaded(QString());
    ASSERT_TRUE(airports->isVisible());
    // The height as stored; the width no less than its contents need (wider than 500 here).
    EXPECT_EQ(airports->geometry().size(), QSize(std::max(500, airports->minimumWidth()), 400));
    airports->hide();
    c.profile().notifyAboutToBeSaved();
    EXPECT_FALSE(c.profile().RCPREF.SCAIRP.LVIS);
}
