#pragma once
// The replay's console: one command a line (typed into kelm-sim's terminal), one answer a line.
//   1x | 4x | 16x     speed (also "speed N")
//   pause | play      (also "p", "r")
//   seek TIME         TIME as seconds, M:SS or H:MM:SS into the recording (also "s TIME")
//   +SECONDS, -SECONDS  jump forward or back
//   status            where the playback is (also an empty line)
//   help
#include <QString>

namespace kelm::sim {

class ReplayFeed;

class ReplayConsole {
public:
    explicit ReplayConsole(ReplayFeed& feed) : feed_(feed) { }

    // Carries out one command; the answer to print.
    QString command(const QString& text);
    QString status() const;
    static QString help();

private:
    ReplayFeed& feed_;
};

} // namespace kelm::sim
