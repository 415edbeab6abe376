#pragma once
// What the ABOUT entry of the profile list shows: the version, where the data folders are, how
// the program is updated, and the features this build does not have yet.
#include <QString>

namespace kelm {

class Client;

QString FABOUTTEXT(const Client& client);

} // namespace kelm
