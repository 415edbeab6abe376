#pragma once
// Every hook between subsystems must be set when the program is wired: an unset one fails
// silently (a feature that does nothing). wiringHooks() names each hook the wiring must set, so
// that a test can build the real wiring and find any that is left empty, and the program can
// say so at start. Hooks that are optional by design (a test clock, "now") are not listed.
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
// Unset hooks of built features: each one a fault.
QStringList unsetHooks(const Client& client);
// The planned features whose hooks are unset in this build.
QStringList unavailableFeatures(const Client& client);
// A warning in the log for each unset hook and one line of the features not available yet
// (main() calls it at every start; ABOUT shows the same list).
void reportUnsetHooks(const Client& client);

} // namespace kelm
