#pragma once
// The colour scheme editor's operations on the Client: apply the edited colours, save them as a
// named scheme, and the files the chooser lists.
#include <QString>
#include <QStringList>

#include "profile/colorscheme.h"

namespace kelm {

class Client;

// "APPLY": the edited colours become the picture's; the profile now names the file last picked
// in the chooser (when one was).
void applyColorScheme(Client& client, const oColorScheme& edited);

// The name the save dialog proposes: the profile's colour file without folder and extension.
QString proposedColorSchemeName(const Client& client);

// "SAVE" with a name from the save dialog: applies, writes ColorSchemes/<name>.clr and tells
// the user. An empty name does nothing. Returns whether the file was written.
bool saveColorScheme(Client& client, const oColorScheme& edited, const QString& name);

// The colour files (".clr") directly in a folder, full paths, by name.
QStringList listColorFiles(const QString& folder);

// Only what a file name may hold: a typed name cannot reach outside the colour folder.
QString colorSchemeFileName(const QString& name);

} // namespace kelm
