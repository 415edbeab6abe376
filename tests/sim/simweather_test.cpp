// kelm-sim's weather file: blocks in time, stations keeping their last METAR, the time stamp,
// repetition, and files that are not weather files.
#include <gtest/gtest.h>

#include "simweather.h"

using kelm::sim::SimWeather;

TEST(SimWeather, TimelineOfBlocks)
{
    SimWeather w;
    QString error;
    ASSERT_TRUE(w.parse(QStringLiteral("# demo\n"
                                       "@ 0:00\nEHAM {time} 24014KT Q1012\nEHRD {time} 23012KT Q1012\n"
                                       "@ 4:00\nEHAM {time} 06012KT Q1018\n"
                                       "@ 600\nEHRD {time} 05010KT Q1018\n"
                                       "repeat 16:00\n"),
                        &error))
        << error.toStdString();
    const QDateTime start(QDate(2026, 12, 14), QTime(9, 58, 30), Qt::UTC);
    EXPECT_EQ(w.linesAt(0, start), (QStringList { QStringLiteral("EHAM 140958Z 24014KT Q1012"), QStringLiteral("EHRD 140958Z 23012KT Q1012") }));
    EXPECT_EQ(w.blockAt(239999), 0);
    // After four minutes EHAM has its new METAR, stamped with the block's time; EHRD keeps its own.
    EXPECT_EQ(w.linesAt(240000, start), (QStringList { QStringLiteral("EHAM 141002Z 06012KT Q1018"), QStringLiteral("EHRD 140958Z 23012KT Q1012") }));
    EXPECT_EQ(w.blockAt(600000), 2);
    // The timeline starts again after sixteen minutes, with the time of its new start.
    EXPECT_EQ(w.blockAt(16 * 60000 + 1000), 0);
    EXPECT_EQ(w.linesAt(16 * 60000 + 1000, start).first(), QStringLiteral("EHAM 141014Z 24014KT Q1012"));
}

TEST(SimWeather, LinesBeforeAnyBlockHoldFromTheStart)
{
    SimWeather w;
    ASSERT_TRUE(w.parse(QStringLiteral("EHAM 141200Z 24014KT Q1012\n")));
    EXPECT_EQ(w.linesAt(5000, QDateTime::currentDateTimeUtc()), QStringList { QStringLiteral("EHAM 141200Z 24014KT Q1012") });
}

TEST(SimWeather, RefusesWhatIsNoWeatherFile)
{
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"@ soon\nEHAM 24014KT\n", "line 1: \"@\" takes a time M:SS or seconds"},
        {"@ 4:00\nEHAM 1\n@ 2:00\nEHAM 2\n", "line 3: times must increase"},
        {"EHAM 141200Z 24014KT:Q1012\n", "line 1: not a METAR line"},
        {"EHAM 1;EDDF 2\n", "line 1: not a METAR line"},
        {"@ 4:00\nEHAM 1\nrepeat 2:00\n", "line 4: \"repeat\" must come after the last block"},
        {"repeat later\n", "line 1: \"repeat\" takes a time M:SS or seconds"},
    };
    for (const auto& c : cases) {
        SimWeather w;
        QString error;
        EXPECT_FALSE(w.parse(QString::fromLatin1(c.text), &error)) << c.text;
        EXPECT_EQ(error, QString::fromLatin1(c.why)) << c.text;
    }
}
