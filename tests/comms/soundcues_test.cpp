// The sound cues: which file a cue plays, the switches, missing files and the alert interval.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/qtprint.h"

#include "comms/commsrecords.h"
#include "comms/soundcues.h"

using namespace kelm;

namespace {

// Checks which file a sound cue plays and when it stays silent, with playback and the clock
// replaced by lambdas, so time moves only when a test adds to now. The fixture writes stub wav
// files into a temporary directory, points the settings at it, switches every cue on and then
// installs the two hooks. A test changes set, now or the files, calls PPLAYSND or playFile, and
// reads the resulting file names from played.
struct Sounds {
    QTemporaryDir dir;
    oSndFl set;
    SoundCues cues { set };
    QStringList played;
    qint64 now = 1'700'000'000'000;

    explicit Sounds(bool withFiles = true)
    {
        if (withFiles)
            for (const char* f : { "atc.wav", "broad.wav", "chat.wav", "guard.wav", "hoa.wav", "hor.wav", "radpri.wav",
                     "radsec.wav", "conflict.wav", "wallop.wav", "bay.wav" }) {
                QFile file(QDir(dir.path()).filePath(QString::fromLatin1(f)));
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("RIFF");
            }
        PSETSNDFL(set, dir.path());
        for (int c = 0; c < cue::Count; ++c)
            soundEntry(set, c)->LPL = true;
        cues.player = [this](const QString& f) { played << QFileInfo(f).fileName(); };
        cues.nowMs = [this] { return now; };
    }
};

} // namespace

TEST(SoundCues, EveryCuePlaysItsOwnFile)
{
    Sounds s;
    // Runs one step past either end: -1 and cue::Count must add nothing, so the list below holds
    // the valid cues in number order.
    for (int c = -1; c <= cue::Count; ++c)
        s.cues.PPLAYSND(c);
    EXPECT_EQ(s.played,
        (QStringList { "atc.wav", "broad.wav", "chat.wav", "guard.wav", "hoa.wav", "hor.wav", "radpri.wav", "radsec.wav",
            "conflict.wav", "wallop.wav", "bay.wav" }));
    EXPECT_STREQ(soundCaption(cue::RADPRI), "Radiomessage (Primary frequency)");
}

TEST(SoundCues, SwitchedOffOrMissingIsSilentAndMissingIsReportedOnce)
{
    Sounds s(false);
    QSignalSpy problems(&s.cues, &SoundCues::problem);
    EXPECT_FALSE(s.cues.PPLAYSND(cue::CHAT));
    EXPECT_FALSE(s.cues.PPLAYSND(cue::CHAT));
    // The missing-file report is shared: playFile after two PPLAYSND calls for the same cue raises
    // no second signal.
    EXPECT_FALSE(s.cues.playFile(cue::CHAT));
    EXPECT_TRUE(s.played.isEmpty());
    ASSERT_EQ(problems.count(), 1);
    EXPECT_TRUE(problems.at(0).at(0).toString().endsWith(QStringLiteral("chat.wav")));

    Sounds on;
    on.set.SGUARD.LPL = false;
    EXPECT_FALSE(on.cues.PPLAYSND(cue::GUARD));
    EXPECT_TRUE(on.cues.playFile(cue::GUARD)); // the window's play symbol ignores the switch
    EXPECT_EQ(on.played, QStringList { QStringLiteral("guard.wav") });
}

TEST(SoundCues, TrafficAlertAtMostOnceIn14Seconds)
{
    Sounds s;
    EXPECT_TRUE(s.cues.PPLAYSND(cue::ALLERT)); // the first always plays
    s.now += 10'000;
    EXPECT_FALSE(s.cues.PPLAYSND(cue::ALLERT)); // dropped, not delayed
    s.now += 5'000;                             // 15 s after the first
    // The dropped call at 10 s must not restart the interval, or only 5 s would count here and
    // this one would be refused too.
    EXPECT_TRUE(s.cues.PPLAYSND(cue::ALLERT));
    s.now += 15'000;
    EXPECT_TRUE(s.cues.PPLAYSND(cue::ALLERT));
    EXPECT_EQ(s.played.size(), 3);
    // Other cues are not rate-limited.
    EXPECT_TRUE(s.cues.PPLAYSND(cue::ATC));
    // now has not moved since the previous call.
    EXPECT_TRUE(s.cues.PPLAYSND(cue::ATC));
}
