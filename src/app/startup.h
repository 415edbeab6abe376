#pragma once
// Start-up steps that need no window: the delayed start-up after the first show and the
// one-time offer of the voice client installer.
#include <QString>

namespace kelm {

class Client;

// Delayed start-up: removes the program file a self-update left behind, loads the profile named
// in "last.ini" (or asks for the sector chooser when there is no "last.ini"), then announces
// that start-up is done (reference downloads, server lists and the update check follow it).
void PSTARTPROF(Client& client);

// The reference lists that need no download: the airline list from "data/prefix.ini" of the
// program folder (so airline names show at once) and the sector package list from the local
// "data/info.txt" when there is one (the chooser's server list). Called by PSTARTPROF.
void PLDLOCALLISTS(Client& client);

// The profile path named by the first line of "last.ini", relative paths taken from the
// program folder; empty when the file is missing or its first line is blank.
QString FLASTPROFILE(const QString& cmndir, bool* lastIniExists = nullptr);

// Path of the voice client installer "setup/ts2.exe" when it is still waiting to be offered.
QString FTS2SETUP(const QString& cmndir);

// Marks the installer as offered by renaming it to its name + ".done".
bool PTS2DONE(const QString& installerPath);

} // namespace kelm
