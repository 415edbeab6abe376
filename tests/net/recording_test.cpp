// Session recordings: the file format both ways, and the recorder on a session's lines.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/qtprint.h"
#include "support/waituntil.h"

#include "net/connection.h"
#include "net/recording.h"
#include "net/sessionrecorder.h"
#include "net/signon.h"
#include "net/tcpsession.h"

using namespace kelm;

namespace {

// A file that cannot be opened reads as empty, so a caller may poll before the recorder has
// written anything.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each row is written, compared byte for byte and read back. The time is seconds with three
// decimals, so 5 ms becomes 0.005 and 83004 ms becomes 83.004. A backslash in the text is written
// as \x5c: without that, the literal characters \x41 would come back as "A".
TEST(RecordingFormat, LinesComeBackAsTheyWereWritten)
{
    const struct {
        qint64 ms;
        char dir;
        QString line;
        const char* written;
    } cases[] = {
        {0, '>', QStringLiteral("#AAEHAA_CTR:SERVER:Ann:100001:****:1:B"), "0.000 > #AAEHAA_CTR:SERVER:Ann:100001:****:1:B\n"},
        {83'004, '<', QStringLiteral("@N:KLM123:2000:1:52.1:4.7:3000:250:0:0"), "83.004 < @N:KLM123:2000:1:52.1:4.7:3000:250:0:0\n"},
        // Control characters and the escape character itself are escaped; other text is kept.
        {5, '<', QStringLiteral("#TMA:B:tab\there\\x41 back\x7f"), "0.005 < #TMA:B:tab\\x09here\\x5cx41 back\\x7f\n"},
        {1'000, '<', QStringLiteral("#TMA:B:Grüße ✈"), "1.000 < #TMA:B:Gr\xc3\xbc\xc3\x9f" "e \xe2\x9c\x88\n"},
    };
    for (const auto& c : cases) {
        // appendRecordingLine adds to the end of the buffer, so each row needs an empty one.
        QByteArray out;
        appendRecordingLine(out, c.ms, c.dir, c.line);
        EXPECT_EQ(out, QByteArray(c.written));
        QString error;
        // The parser takes a line without its line feed and refuses one that holds a line break,
        // hence the chopped(1).
        const auto back = parseRecordingLine(out.chopped(1), &error);
        ASSERT_TRUE(back) << error.toStdString();
        EXPECT_EQ(back->ms, c.ms);
        EXPECT_EQ(back->dir, c.dir);
        EXPECT_EQ(back->line, c.line);
    }
}

// A refused line gives an empty optional and a reason. Comments and blank lines also give an empty
// optional but leave the error empty, which is how a reader tells a line to skip from a broken
// one.
TEST(RecordingFormat, GarbledLinesAreNamed)
{
    const struct {
        QByteArray text;
        const char* reason; // empty: a comment or blank line, not an error
    } cases[] = {
        {"# a comment", ""},
        {"   ", ""},
        {"@N:KLM123", "no time at the start"},
        {"12.5 @N:KLM123", "no direction"},
        {"12.5 = @N", "no direction"},
        {"12.5003 < @N", "more than three decimals"},
        {"99999999999 < @N", "time out of range"},
        {"1.0 < ", "empty protocol line"},
        {"1.0 < #TMA:B:\\x4", "broken \\x escape"},
        {"1.0 < #TMA:B:\\q41", "broken \\x escape"},
        {"1.0 < #TMA:B:\\xzz", "broken \\x escape"},
        {"1.0 < " + QByteArray(kRecordingMaxFileLineBytes, 'A'), "too long"},
        // What would be two lines (or a cut one) on the wire is not one recorded line.
        {"1.0 < #TMA:B:one\\x0a#TMA:B:two", "escape \\x0a is a line break or NUL"},
        {"1.0 < #TMA:B:one\\x0D\\x0A#DPKLM1", "escape \\x0D is a line break or NUL"},
        {"1.0 < #TMA:B:cut\\x00here", "escape \\x00 is a line break or NUL"},
        {QByteArray("1.0 < #TMA:B:raw\0nul", 20), "holds a line break or NUL"},
        {"1.0 < #TMA:B:raw\rreturn", "holds a line break or NUL"},
    };
    // Messages show only the first 40 bytes, as one row is longer than kRecordingMaxFileLineBytes.
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(parseRecordingLine(c.text, &error)) << c.text.left(40).toStdString();
        EXPECT_TRUE(QString(c.reason).isEmpty() ? error.isEmpty() : error.contains(QLatin1String(c.reason)))
            << c.text.left(40).toStdString() << " -> " << error.toStdString();
    }
}

TEST(RecordingFormat, TimesTypedByAUser)
{
    // Times are read as seconds, minutes:seconds or hours:minutes:seconds and returned in
    // milliseconds: 12:34 is 12 * 60 + 34 = 754 s, and 1:02:03.25 is 3600 + 120 + 3.25 = 3723.25
    // s.
    EXPECT_EQ(parseRecordingTime(QStringLiteral("754.5")), 754'500);
    EXPECT_EQ(parseRecordingTime(QStringLiteral("12:34")), 754'000);
    EXPECT_EQ(parseRecordingTime(QStringLiteral("1:02:03.25")), 3'723'250);
    for (const char* bad : {"", "x", "1:60", "-3", "1:2:3:4", "99999999:00:00"})
        EXPECT_FALSE(parseRecordingTime(QString::fromLatin1(bad))) << bad;
    // Tenths are cut and not rounded: 34.56 s shows as 34.5, and 3.25 s as 03.2.
    EXPECT_EQ(formatRecordingTime(754'560), QStringLiteral("12:34.5"));
    EXPECT_EQ(formatRecordingTime(3'723'250), QStringLiteral("1:02:03.2"));
}

TEST(SessionRecorder, RecordsBothDirectionsWithThePasswordMasked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.kelmrec"));
    TcpSession session;
    // The recorder works on the session's traffic and is declared after it, so it is destroyed
    // first.
    SessionRecorder recorder(session);
    ASSERT_TRUE(recorder.start(path));
    EXPECT_TRUE(recorder.isRecording());

    oConnection con;
    con.CALLS = QStringLiteral("EHAA_CTR");
    con.CVID = QStringLiteral("100001");
    con.CPASSW = QStringLiteral("s3cret-pw");
    session.send(formatSignOn(signOnFromConnection(con)));
    // Emitting the signal stands in for a line from the network, so no connection is needed.
    emit session.lineReceived(QStringLiteral("!SSERVER:EHAA_CTR::tok"));

    // Held in memory until the next flush, which comes within a second.
    ASSERT_TRUE(test::waitUntil([&] { return readAll(path).contains("!SSERVER"); }, 1500));
    // The file starts with three header lines, so the sign-on is at index 3 and the reply at 4.
    // Waiting for the reply is enough, because it is written after the sign-on.
    const QList<QByteArray> lines = readAll(path).split('\n');
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], QByteArray(kRecordingMagic));
    EXPECT_TRUE(lines[1].startsWith("# started 20"));
    auto out = parseRecordingLine(lines[3], nullptr);
    auto in = parseRecordingLine(lines[4], nullptr);
    // Both must hold a value before they are dereferenced below.
    ASSERT_TRUE(out && in);
    EXPECT_EQ(out->dir, '>');
    // No CNAME was set, which leaves the name field empty between SERVER and the VID.
    EXPECT_EQ(out->line, QStringLiteral("#AAEHAA_CTR:SERVER::100001:****:11:B"));
    EXPECT_EQ(in->dir, '<');
    // Equal times are fine, as both lines may fall within the same millisecond.
    EXPECT_GE(in->ms, out->ms);

    recorder.stop();
    EXPECT_FALSE(recorder.isRecording());
    // The session lives on after stop(), so its later lines must no longer reach the file.
    emit session.lineReceived(QStringLiteral("@N:AFTER:STOP"));
    EXPECT_FALSE(readAll(path).contains("AFTER"));
    EXPECT_FALSE(readAll(path).contains("s3cret-pw"));
}

// The folder does not exist, so start() must fail, name the path in the error and leave the
// recorder idle, so that a caller can try again with another path.
TEST(SessionRecorder, AnUnwritableFileIsRefusedWithTheReason)
{
    QTemporaryDir dir;
    TcpSession session;
    SessionRecorder recorder(session);
    QString error;
    EXPECT_FALSE(recorder.start(dir.filePath(QStringLiteral("no/such/folder/s.kelmrec")), &error));
    EXPECT_TRUE(error.contains(QLatin1String("no/such/folder"))) << error.toStdString();
    EXPECT_FALSE(recorder.isRecording());
}
