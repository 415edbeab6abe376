#pragma once
// Playing the sound cues (PPLAYSND): a cue plays its entry's file when the cue is switched on
// and the file exists; the traffic alert at most once in 14.4 seconds. The sound itself is
// played by a player the window layer sets (asynchronous: nothing waits for a sound to end).
// A cue switched on whose file is missing is silent and reported once per run.
#include <QObject>
#include <QSet>

#include <functional>

#include "profile/sndfl.h"

namespace kelm {

// The entry of a cue number (0 to 10); null for any other number.
oSndPl* soundEntry(oSndFl& set, int cue);
const char* soundCaption(int cue);

class SoundCues : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kAlertGapMs = 14400; // 1/6000 of a day

    explicit SoundCues(oSndFl& set, QObject* parent = nullptr);

    std::function<void(const QString& file)> player;
    std::function<qint64()> nowMs; // the system clock when unset

    // True when the cue's file was handed to the player.
    bool PPLAYSND(int cue);
    // The sound window's play symbol: the file of that cue whatever its switch says.
    bool playFile(int cue);

signals:
    void problem(const QString& message); // a missing file or player, once each

private:
    bool hand(const QString& file);

    oSndFl& set_;
    QSet<QString> reported_;
};

} // namespace kelm
