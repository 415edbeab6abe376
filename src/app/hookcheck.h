#pragma once
// Every hook between subsystems must be set when the program is wired: an unset one fails
// silently (a feature that does nothing). wiringHooks() names each hook the wiring must set, so
// that a test can build the real wiring and find any that is left empty, and the program can
// say so at start. The list is the hooks structs' own (each declares its hooks from one list), so
// a new hook is checked without an edit here. Hooks that are optional by design (a test clock,
// "now") are declared outside those lists.
#include <QList>
#include <QString>
#include <QStringList>

namespace kelm {

class Client;

struct HookState {
    QString name; // part.hook, e.g. "session.isExaminer"
    bool set = false;
    // The feature that sets it when it is not built yet: its hook may stay unset, and it is
    // reported as "not available" instead.
    QString planned;
};

QList<HookState> wiringHooks(const Client& client);
// Empties the named hook ("traffic.qdmFollow"); false when there is none of that name. For the
// test that proves an unset hook is reported, whichever it is.
bool unsetHookForTest(Client& client, const QString& name);
// Unset hooks of built features: each one a fault.
QStringList unsetHooks(const Client& client);
// The planned features whose hooks are unset in this build, and each unset hook of a built
// feature as "<hook> (not wired)".
QStringList unavailableFeatures(const Client& client);
// A warning in the log for each unset hook and one line of the features not available yet
// (main() calls it at every start; ABOUT shows the same list).
void reportUnsetHooks(const Client& client);

} // namespace kelm
