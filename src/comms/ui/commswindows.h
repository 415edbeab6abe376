#pragma once
// Puts the communication box, the ATC window and the sound window into the program: the menu
// bar's COM, ATC and SOUNDS entries open and close them, the COM button shows unread text,
// the sound cues play through Qt Multimedia and the windows keep their places in the profile.
#include <QObject>

namespace kelm {

class MenuBar;
class RadarView;
class SoundPlayer;
class TfATC;
class TfCommB;
class TfH;
class TfSound;

struct CommsWindows {
    TfCommB* commBox = nullptr;
    TfATC* atc = nullptr;
    TfSound* sound = nullptr;
    SoundPlayer* player = nullptr;

    static CommsWindows install(TfH& window, MenuBar& menu, RadarView* view);
};

} // namespace kelm
