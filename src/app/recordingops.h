#pragma once
// The menu's RECORD: starts a session recording in the program's "Recordings" folder, or stops
// the one running and says where it is.
#include <QString>
#include <QStringList>

namespace kelm {

class Client;

// The file a recording started now is written to: Recordings/session-YYYYMMDD-HHMMSS.kelmrec
// (a number is added when that name is taken).
QString newRecordingPath(const Client& client);
// The "@" and "$FP" lines of what the client knows now: the latest report and the flight plan of
// every aircraft. A recording started mid-session begins with them.
QStringList trafficSnapshot(const Client& client);
// Starts or stops recording; what the user needs to know goes to the information box.
void toggleRecording(Client& client);

} // namespace kelm
