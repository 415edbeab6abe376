#pragma once
// Loading, saving and applying profiles, and the PROFILE menu's OPEN and SAVE entries. The
// windows act on the Client's signals (profileLoaded, profileAboutToBeSaved); the sector and the
// communication box through ProfileState::profileLinks.
#include <QString>

namespace kelm {

class Client;

// Reads a profile into RCPROF, RCPREF and the sound switches and applies it: monitored
// frequencies, unrotated map, colour scheme and sector file when they differ from the loaded
// ones, window places (through profileLoaded). False, with nothing changed, when the file
// cannot be read.
bool FLDPROF(Client& client, const QString& path);

struct ProfileSaveResult {
    QString fileName; // call sign + ".cpr" (or "noname.cpr")
    QString path;
    bool written = false;
};

// Captures the window state and writes the profile into the profiles folder, named after the
// call sign. The password goes to the keychain (when "Remember" is set), never into the file.
ProfileSaveResult FSVPROF(Client& client);

// Writes RCPROF.CFILE into "last.ini" in the program folder.
bool PSAFELASTPR(Client& client);

// True when the loaded sector file is the one the profile names (a relative name in the profile
// is taken from the program folder).
bool isProfileSector(const Client& client);

// The connection defaults, every preference default and the default colour scheme, as at the
// first show of the main window, before any profile.
void applyBuiltInDefaults(Client& client);

// Makes the toggle bar and everything that shows preferences show the current ones.
void PSETPREFS(Client& client);

// PROFILE menu, "OPEN": refused while connected, else asks for the profile chooser.
void profileMenuOpen(Client& client, bool connected);

// PROFILE menu, "SAVE" (and F3, F4): saves when a sector is loaded and tells the user.
// Returns whether a profile was written.
bool profileMenuSave(Client& client);

// The profile chooser's pick: loads the profile, writes "last.ini" and lets the sector apply the
// profile's airport choices. False (nothing changed) when the profile does not load.
bool pickProfile(Client& client, const QString& path);

// The profile files (".cpr") directly in a folder, full paths, by name.
QStringList listProfileFiles(const QString& folder);

// File name of a profile for a call sign: letters, digits, "-" and "_" only, so that a call
// sign read from a file cannot lead the save out of the profiles folder.
QString profileFileName(const QString& callsign);

} // namespace kelm
