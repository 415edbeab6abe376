#include "app/hookcheck.h"

#include <QDebug>

#include "app/client.h"

namespace kelm {

namespace {

// Every hooks struct of the wiring, by its part's name. Each struct declares its hooks from one
// list (geo/hooklist.h), so a hook added there is visited here without a further edit.
template <class C, class Visit>
void forEachWiringHook(C& client, Visit&& visit)
{
    const auto in = [&visit](const char* part) {
        return [&visit, part](const char* name, auto& hook, const char* planned) {
            visit(QString::fromLatin1(part) + QLatin1Char('.') + QString::fromLatin1(name), hook, planned);
        };
    };
    AppShell::forEachHook(client.shell(), in("shell"));
    forEachHook(client.profile().profileLinks, in("profile"));
    forEachHook(client.session().hooks(), in("session"));
    forEachHook(client.traffic().env.hooks, in("traffic"));
    // The traffic's line to the server sits beside its hooks (it is no hook of another subsystem).
    visit(QStringLiteral("traffic.send"), client.traffic().env.send, "");
    forEachHook(client.weather().links(), in("weather"));
    forEachHook(client.comms().env, in("comms"));
    forEachHook(client.atis().links(), in("atis"));
}

} // namespace

QList<HookState> wiringHooks(const Client& client)
{
    QList<HookState> out;
    forEachWiringHook(client, [&out](const QString& name, const auto& hook, const char* planned) {
        out.append(HookState { name, bool(hook), QString::fromLatin1(planned) });
    });
    return out;
}

bool unsetHookForTest(Client& client, const QString& name)
{
    bool found = false;
    forEachWiringHook(client, [&](const QString& n, auto& hook, const char*) {
        if (n == name) {
            hook = nullptr;
            found = true;
        }
    });
    return found;
}

QStringList unsetHooks(const Client& client)
{
    QStringList unset;
    for (const HookState& h : wiringHooks(client))
        if (!h.set && h.planned.isEmpty())
            unset.append(h.name);
    return unset;
}

// Planned windows that nothing in the program opens yet, so they have no hook to leave unset:
// the right press on a target, a press on a label's clearance field, the supervisor's lists and a
// procedure's double click change the state these windows will show, and nothing more.
const char* const kPlannedWindows[] = {
    "the traffic context window",
    "the quick clearance window",
    "the supervisor's wallop, bay and station-details screens",
    "the traffic manager's waypoint box (a procedure's double click on the airports screen)",
};

QStringList unavailableFeatures(const Client& client)
{
    QStringList features;
    for (const char* w : kPlannedWindows)
        features.append(QString::fromLatin1(w));
    for (const HookState& h : wiringHooks(client)) {
        // A hook of a built feature left unset is a fault, but its feature is not there either:
        // said here too, so that the About window and the diagnostics name it in every build.
        const QString feature = h.planned.isEmpty() ? QStringLiteral("%1 (not wired)").arg(h.name) : h.planned;
        if (!h.set && !features.contains(feature))
            features.append(feature);
    }
    return features;
}

void reportUnsetHooks(const Client& client)
{
    for (const QString& name : unsetHooks(client))
        qWarning().noquote() << "wiring: hook" << name << "is not set: its feature does nothing";
    const QStringList planned = unavailableFeatures(client);
    if (!planned.isEmpty())
        qInfo().noquote() << "wiring: not available in this build:" << planned.join(QStringLiteral("; "));
}

} // namespace kelm
