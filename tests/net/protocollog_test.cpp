// The session's protocol log: the bounded ring, what is new since a point, the last minutes,
// prefixes and the inspector's filter; and the session writing its lines into it.
#include <gtest/gtest.h>

#include "support/qtprint.h"

#include "net/connection.h"
#include "net/protocollog.h"
#include "net/signon.h"
#include "net/tcpsession.h"

using namespace kelm;

namespace {
QStringList texts(const std::vector<oLoggedLine>& lines)
{
    QStringList out;
    for (const oLoggedLine& l : lines)
        out << l.line;
    return out;
}
} // namespace

TEST(ProtocolLog, KeepsTheNewestLinesAndSaysWhatWasMissed)
{
    ProtocolLog log(3);
    EXPECT_TRUE(log.since(0).empty());
    for (int i = 1; i <= 5; ++i)
        log.append(i % 2 ? '<' : '>', QStringLiteral("L%1").arg(i), 1000 * i);
    EXPECT_EQ(log.size(), 3);
    EXPECT_EQ(log.lastSeq(), 5);
    qint64 missed = -1;
    EXPECT_EQ(texts(log.since(0, &missed)), (QStringList {"L3", "L4", "L5"}));
    EXPECT_EQ(missed, 2);
    EXPECT_EQ(texts(log.since(3, &missed)), (QStringList {"L4", "L5"}));
    EXPECT_EQ(missed, 0);
    EXPECT_TRUE(log.since(5).empty());
    EXPECT_EQ(log.since(4).front().dir, '<');
    EXPECT_EQ(log.since(4).front().seq, 5);
    // The last two seconds before the newest line.
    EXPECT_EQ(texts(log.lastMs(1000)), (QStringList {"L4", "L5"}));

    log.append('<', QString(ProtocolLog::kMaxLineChars + 50, QLatin1Char('x')));
    EXPECT_EQ(log.since(5).front().line.size(), ProtocolLog::kMaxLineChars);
}

TEST(ProtocolLog, PrefixesAndFilters)
{
    const struct {
        const char* line;
        const char* prefix;
    } prefixes[] = {
        {"@N:KLM1:2000", "@"}, {"%EHAM_TWR:18850", "%"}, {"#TMA:B:x", "#TM"}, {"$FPKLM1:*A", "$FP"},
        {"=AEHAM_TWR:KLM1", "=A"}, {"!SSERVER:X", "!S"}, {"&DEHAM_TWR:SERVER", "&D"}, {"", ""},
    };
    for (const auto& p : prefixes)
        EXPECT_EQ(linePrefix(QString::fromLatin1(p.line)), QString::fromLatin1(p.prefix)) << p.line;

    const struct {
        const char* prefixes;
        const char* call;
        const char* line;
        bool shown;
    } cases[] = {
        {"", "", "@N:KLM1:2000", true},
        {"@ %", "", "@N:KLM1:2000", true},
        {"@,%", "", "#TMA:B:x", false},
        {"#tm", "", "#TMA:B:x", true},
        {"#T", "", "#TMA:B:x", false},          // a prefix is matched whole
        {"@N", "", "@N:KLM1:2000", true},        // or more of the line's start than it
        {"@n", "", "@S:KLM1:2000", false},
        {"#TMEHAM", "", "#TMEHAM_TWR:KLM1:hi", true},
        {"", "klm1", "@N:KLM1:2000", true},      // a pilot report's call sign
        {"", "KLM1", "$FPKLM1:*A:I", true},      // the sender
        {"", "KLM1", "#TMEHAM_TWR:KLM1:hi", true}, // the addressee
        {"", "KLM1", "#TMEHAM_TWR:KLM12:hi", false},
        {"", "KLM1", "#TMEHAM_TWR:@23850:KLM1, climb", false}, // a word inside a text is not a field
        {"#TM", "EHAM_TWR", "@N:EHAM_TWR", false}, // both must hold
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineFilter::fromText(QString::fromLatin1(c.prefixes), QString::fromLatin1(c.call))
                      .matches(QString::fromLatin1(c.line)),
                  c.shown)
            << c.prefixes << " / " << c.call << " / " << c.line;
}

TEST(ProtocolLog, TheSessionLogsBothDirectionsWithThePasswordMasked)
{
    TcpSession session;
    oConnection con;
    con.CALLS = QStringLiteral("EHAA_CTR");
    con.CVID = QStringLiteral("100001");
    con.CPASSW = QStringLiteral("s3cret-pw");
    session.send(formatSignOn(signOnFromConnection(con)));
    const auto lines = session.protocolLog().since(0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].dir, '>');
    EXPECT_FALSE(lines[0].line.contains(QLatin1String("s3cret-pw")));
    EXPECT_TRUE(lines[0].line.contains(QLatin1String(":****:")));
    EXPECT_TRUE(formatLoggedLine(lines[0]).contains(QLatin1String(" > #AA  #AAEHAA_CTR:")))
        << formatLoggedLine(lines[0]).toStdString();
}

// A hostile server's huge lines: the log is bounded in bytes, keeps the newest lines and still
// counts every line.
TEST(ProtocolLog, IsBoundedInBytes)
{
    ProtocolLog log;
    const QString big(ProtocolLog::kMaxLineChars * 2, QLatin1Char('x'));
    for (int i = 0; i < 20000; ++i)
        log.append('<', QStringLiteral("#TMA:B:%1:").arg(i) + big, i);
    EXPECT_LE(log.bytes(), ProtocolLog::kMaxBytes);
    EXPECT_EQ(log.lastSeq(), 20000);
    const auto held = log.since(0);
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(qsizetype(held.size()), log.size());
    EXPECT_TRUE(held.back().line.startsWith(QLatin1String("#TMA:B:19999:")));
    EXPECT_EQ(held.back().seq, 20000);
    qsizetype counted = 0;
    for (const oLoggedLine& l : held)
        counted += 2 * l.line.size();
    EXPECT_EQ(counted, log.bytes());
    // Small lines afterwards fill it again up to the line count.
    for (int i = 0; i < 60000; ++i)
        log.append('>', QStringLiteral("@N:KLM1"), 20000 + i);
    EXPECT_EQ(log.size(), ProtocolLog::kCapacity);
}

// A line no handler takes is said once per prefix, in the log the inspector shows, and counted
// from then on; a handled line is not. A peer inventing prefixes makes no ever longer list.
TEST(ProtocolLog, LinesWithoutAHandlerAreShownOnceAndCounted)
{
    TcpSession session;
    session.RCON.CALLS = QStringLiteral("EHAA_CTR");
    for (const char* l : { "=AEHAM_APP:KLM1", "=AEHAM_APP:KLM2", "$HOEHAM_APP:EHAA_CTR:KLM1", "#ZZwhat is this",
             "!SSERVER:EHAA_CTR:KELM-SIM:ab12", "=AEHAM_APP:KLM3" })
        session.takeLine(QString::fromLatin1(l));
    const ProtocolLog& log = session.protocolLog();
    QStringList notes;
    for (const oLoggedLine& l : log.since(0))
        if (l.dir == '!')
            notes << l.line;
    ASSERT_EQ(notes.size(), 3) << notes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(notes[0].startsWith(QLatin1String("=AEHAM_APP:KLM1  -- no handler for \"=A\" lines")));
    EXPECT_TRUE(notes[1].startsWith(QLatin1String("$HOEHAM_APP:EHAA_CTR:KLM1  -- no handler for \"$HO\"")));
    EXPECT_TRUE(notes[2].startsWith(QLatin1String("#ZZwhat is this  -- no handler for \"#ZZ\"")));
    EXPECT_EQ(log.unhandledText(), QStringLiteral("=A 3, $HO 1, #ZZ 1"));
    // The note is found by the inspector's prefix filter like the line it is about.
    EXPECT_TRUE(LineFilter::fromText(QStringLiteral("=A"), {}).matches(notes[0]));

    ProtocolLog bounded;
    int firsts = 0;
    for (int i = 0; i < 1000; ++i)
        firsts += bounded.countUnhandled(QStringLiteral("#%1").arg(i, 2, 36, QLatin1Char('0')));
    EXPECT_EQ(qsizetype(bounded.unhandled().size()), ProtocolLog::kMaxUnhandledPrefixes);
    EXPECT_EQ(firsts, ProtocolLog::kMaxUnhandledPrefixes);
    EXPECT_EQ(bounded.unhandled().back().prefix, QStringLiteral("?"));
    qint64 total = 0;
    for (const oUnhandledPrefix& u : bounded.unhandled())
        total += u.count;
    EXPECT_EQ(total, 1000);
    bounded.resetUnhandled();
    EXPECT_TRUE(bounded.countUnhandled(QStringLiteral("#00")));
}
