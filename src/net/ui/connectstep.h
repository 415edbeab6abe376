#pragma once
// The CONNECT/DISCONNECT menu step (lblMnuCONMouseDown): the menu button only calls it.
#include <QString>

namespace kelm {

class Client;
class TfConnect;

enum class ConnectStep {
    SectorChooser, // no sector loaded: the sector choice was asked for instead
    Disconnected,  // was connected: disconnected and the lists emptied
    Cancelled,     // the dialog was cancelled
    Connecting,    // the connection is being opened
};

// Without a loaded sector asks for the sector choice; connected, disconnects; otherwise shows
// the dialog and connects on CONNECT. The voice client is opened with the desktop's handler.
ConnectStep lblMnuCONMouseDown(Client& client, TfConnect& dialog);

// "DISCONNECT" while connected or reconnecting, else "CONNECT".
QString connectCaption(const Client& client);

} // namespace kelm
