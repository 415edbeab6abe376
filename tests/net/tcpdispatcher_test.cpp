#include <gtest/gtest.h>

#include "support/qtprint.h"

#include <QRandomGenerator>

#include <bit>
#include <stdexcept>

#include "net/fields.h"
#include "net/tcpdispatcher.h"

using kelm::TcpDispatcher;

namespace {

// Registers a recorder on every prefix: "prefix|text handed over".
struct Recorder {
    // The handlers keep a pointer to this object, so it must stay in place and outlive the last
    // dispatch. Each one has its own copy of the prefix.
    explicit Recorder(TcpDispatcher& d)
    {
        for (const QString& p : TcpDispatcher::prefixes())
            d.registerHandler(p, [this, p](const QString& t) { calls << p + QLatin1Char('|') + t; });
    }
    QStringList calls;
};

} // namespace

// No entry is the start of another, so a line can match at most one. A new prefix that breaks this
// would make the result depend on the order.
TEST(TcpDispatcher, TableOrder)
{
    EXPECT_EQ(TcpDispatcher::prefixes(),
        (QStringList { "@", "$FP", "#DP", "#DA", "#TM", "%", "$CR", "&D", "$ER", "$CQ", "#AT", "=C", "!S", "!R", "=A",
            "=S", "=W", "=F", "$HO", "$HA", "$HR", "$HC", "=R" }));
}

// Some handlers get the text behind the prefix and others the whole line: "=C" and "=R" are
// stripped, but "=A", "=F", "$HO" and "$HC" are not. A handler of the second kind has to allow for
// the prefix in its first field.
TEST(TcpDispatcher, StripsAsEachFamilyExpects)
{
    TcpDispatcher d;
    Recorder r(d);
    const struct {
        const char* line;
        const char* call;
    } cases[] = {
        { "@N:DLH1:1000:1:50.0:8.5:3000:250:0:0", "@|N:DLH1:1000:1:50.0:8.5:3000:250:0:0" },
        { "$FPDLH1:*A:I", "$FP|DLH1:*A:I" },
        { "#DPDLH1", "#DP|DLH1" },
        { "#DAEDDF_TWR", "#DA|EDDF_TWR" },
        { "#TMA:B:x", "#TM|A:B:x" },
        { "%EDDF_TWR:18500", "%|EDDF_TWR:18500" },
        { "$CRA:B:RN:Name", "$CR|A:B:RN:Name" },
        { "$CQA:B:INF", "$CQ|A:B:INF" },
        { "&DSERVER:A:0:EDDF", "&D|SERVER:A:0:EDDF" },
        { "$ERSERVER:A:1:x:y", "$ER|SERVER:A:1:x:y" },
        { "#ATA:B:line", "#AT|A:B:line" },
        { "=CDLH1::A:100", "=C|DLH1::A:100" },
        { "!SSERVER:A::tok", "!S|SERVER:A::tok" },
        { "!RSERVER:A:ATC::5:0:1.2.3.4", "!R|SERVER:A:ATC::5:0:1.2.3.4" },
        { "=AEDDF_TWR:DLH1", "=A|=AEDDF_TWR:DLH1" },
        { "=FA:SERVER:DLH1:100", "=F|=FA:SERVER:DLH1:100" },
        { "$HOA:B:DLH1", "$HO|$HOA:B:DLH1" },
        { "$HCA:B:DLH1", "$HC|$HCA:B:DLH1" },
        { "=RA:DLH1", "=R|A:DLH1" },
    };
    for (const auto& c : cases) {
        r.calls.clear();
        EXPECT_TRUE(d.dispatch(QString::fromLatin1(c.line))) << c.line;
        // Comparing with a list of one entry also proves that no second handler was called.
        EXPECT_EQ(r.calls, QStringList { QString::fromLatin1(c.call) }) << c.line;
    }
}

TEST(TcpDispatcher, IgnoresUnknownAndUnclaimedLines)
{
    TcpDispatcher d;
    int calls = 0;
    d.registerHandler(QStringLiteral("#TM"), [&](const QString&) { ++calls; });
    // The lines cover an empty one, prefixes cut short such as "#T", and unknown second characters
    // such as "=Z1".
    for (const char* line : { "", "X", "#T", "$", "=", "=Z1", "!X", "@@" })
        EXPECT_FALSE(d.dispatch(QString::fromLatin1(line))) << line;
    // "@@" matched "@", which has no handler yet: ignored like an unknown prefix.
    EXPECT_EQ(calls, 0);
    // Registering cannot extend the table: an unlisted prefix is refused.
    EXPECT_FALSE(d.registerHandler(QStringLiteral("#ZZ"), [](const QString&) { }));
}

TEST(TcpDispatcher, AFailingHandlerDoesNotStopTheNextLine)
{
    TcpDispatcher d;
    QStringList got;
    d.registerHandler(QStringLiteral("@"), [](const QString&) { throw std::runtime_error("bad report"); });
    d.registerHandler(QStringLiteral("#TM"), [&](const QString& t) { got << t; });
    // dispatch() catches the exception, counts it and returns false, the same result as for an
    // unknown prefix. Only failedHandlers() tells the two apart.
    EXPECT_FALSE(d.dispatch(QStringLiteral("@x")));
    EXPECT_TRUE(d.dispatch(QStringLiteral("#TMA:B:still here")));
    EXPECT_EQ(got, QStringList { "A:B:still here" });
    EXPECT_EQ(d.failedHandlers(), 1u);
}

// The plain split gives empty fields as empty strings. KeepEmpty turns each "::" into ": :" first,
// so "A::B:::C" becomes "A: :B: ::C": of three colons in a row the first two make a blank field
// and the third leaves an empty one.
TEST(Fields, SplitModes)
{
    using kelm::FieldSplit;
    using kelm::splitFields;
    EXPECT_EQ(splitFields(QStringLiteral("A::B")), (QStringList { "A", "", "B" }));
    // Left to right without overlap, as the peers do it.
    EXPECT_EQ(splitFields(QStringLiteral("A::B:::C"), FieldSplit::KeepEmpty),
        (QStringList { "A", " ", "B", " ", "", "C" }));
    EXPECT_EQ(splitFields(QStringLiteral("SERVER:A B:x"), FieldSplit::BlanksToCaret),
        (QStringList { "SERVER", "A^B", "x" }));
    const QStringList f = splitFields(QStringLiteral("a:b"));
    // An index past the end gives an empty string, so short lines need no length check first.
    EXPECT_EQ(kelm::fieldAt(f, 5), QString());
    // Blanks around the number and a leading "^" are skipped; BlanksToCaret makes such a "^" out
    // of a leading blank. Text that is no number gives the fallback.
    EXPECT_EQ(kelm::fieldInt(QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(kelm::fieldInt(QStringLiteral("^7")), 7);
    EXPECT_EQ(kelm::fieldInt(QStringLiteral("x"), -1), -1);
}

TEST(Fields, ViewsSplitAsThePlainSplit)
{
    const auto f = kelm::splitFieldViews<4>(u"A::B");
    ASSERT_EQ(f.count, 3);
    EXPECT_EQ(f[0], u"A");
    EXPECT_TRUE(f[1].isEmpty());
    EXPECT_EQ(f[2], u"B");
    // An index past the fields found gives a null view, unlike f[1], which is present but empty.
    EXPECT_TRUE(f[7].isNull());
    // The last view keeps the rest of the line.
    const auto g = kelm::splitFieldViews<2>(u"a:b:c");
    ASSERT_EQ(g.count, 2);
    EXPECT_EQ(g[1], u"b:c");
    EXPECT_EQ(kelm::fieldInt(QStringView(u" ^12")), 12);
    // A number followed by other text is refused as a whole and does not read as 1.
    EXPECT_EQ(kelm::fieldInt(QStringView(u"1x"), -3), -3);
}

// fieldDouble must read every text exactly as QString::toDouble does, bit for bit, on its own
// fast path and off it.
TEST(Fields, DoubleReadsAsQt)
{
    auto same = [](const QString& t) {
        bool okQt = false, ok = false;
        const double qt = t.toDouble(&okQt);
        const double v = kelm::fieldDouble(t, &ok);
        EXPECT_EQ(ok, okQt) << t.toStdString();
        // The value is compared only where Qt accepts the text. Comparing bits tells -0.0 from
        // 0.0, which == would treat as equal.
        if (okQt) {
            EXPECT_EQ(std::bit_cast<quint64>(v), std::bit_cast<quint64>(qt)) << t.toStdString();
        }
    };
    for (const char* t : { "52.308611", "-4.763889", "0", "-0", "-0.0", "007.50", "1.", ".5", "-", "", "+5", "1e3",
             "nan", "inf", " 5", "5 ", "1,5", "1.2.3", "--1", "1-", "12345678901234567890.123456789012345",
             "0.1000000000000000055511151231257827", "179.99999999999999999", "٣" })
        same(QString::fromUtf8(t));
    // The fixed seed repeats the same numbers in every run. They lie between -360 and 360 and are
    // written with 0 to 16 decimals, then with 17 significant digits, enough to identify any
    // double exactly.
    QRandomGenerator rng(17);
    for (int i = 0; i < 20000; ++i) {
        const double v = (rng.generateDouble() - 0.5) * 720.0;
        same(QString::number(v, 'f', int(rng.bounded(17))));
        same(QString::number(v, 'g', 17));
    }
}
