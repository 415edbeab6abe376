// The codecs of the line families the program reads and writes beside the sign-on: each format
// read back by its parse, malformed lines refused, and fields from a peer capped.
#include <gtest/gtest.h>

#include "support/qtprint.h"

#include "net/atisline.h"
#include "net/clientquery.h"
#include "net/coordination.h"
#include "net/metarline.h"
#include "net/protocolnames.h"
#include "net/stationleft.h"
#include "net/textmessage.h"

using namespace kelm;

namespace {

const QString kOverlong = QString(5000, QLatin1Char('X'));

} // namespace

TEST(Codecs, CoordinationLinesAsTheyGoOverTheWire)
{
    const struct {
        QString line;
        const char* expected;
    } written[] = {
        { formatAssume({ "EHAA_CTR", "KLM123" }), "=AEHAA_CTR:KLM123" },
        { formatRelease({ "EHAA_CTR", "KLM123" }), "=REHAA_CTR:KLM123" },
        { formatClearance({ ClearanceKind::Level, "EHAA_CTR", "KLM123", "80" }), "=FEHAA_CTR:SERVER:KLM123:80" },
        { formatClearance({ ClearanceKind::Speed, "EHAA_CTR", "KLM123", "-78" }), "=SEHAA_CTR:SERVER:KLM123:-78" },
        { formatClearance({ ClearanceKind::Waypoint, "EHAA_CTR", "KLM123", "" }), "=WEHAA_CTR:SERVER:KLM123:" },
        { formatLabelState({ "KLM123", "EHAA_CTR", "350", "-1", "SPY", true }), "=CKLM123::EHAA_CTR:350:-1:SPY:1" },
        { formatHandoff({ HandoffKind::Offer, "EHAA_CTR", "EHAM_APP", "KLM123" }), "$HOEHAA_CTR:EHAM_APP:KLM123" },
        { formatHandoff({ HandoffKind::Accept, "EHAM_APP", "EHAA_CTR", "KLM123" }), "$HAEHAM_APP:EHAA_CTR:KLM123" },
        { formatHandoff({ HandoffKind::Refuse, "EHAM_APP", "EHAA_CTR", "KLM123" }), "$HREHAM_APP:EHAA_CTR:KLM123" },
        { formatHandoff({ HandoffKind::Cancel, "EHAA_CTR", "EHAA_CTR", "KLM123" }), "$HCEHAA_CTR:EHAA_CTR:KLM123" },
    };
    for (const auto& w : written)
        EXPECT_EQ(w.line, QString::fromLatin1(w.expected));

    const auto assume = parseAssume(written[0].line);
    ASSERT_TRUE(assume);
    EXPECT_EQ(assume->from, "EHAA_CTR");
    EXPECT_EQ(assume->call, "KLM123");
    // "=R" arrives stripped from the dispatcher; both forms read the same.
    for (const QString& r : { written[1].line, written[1].line.mid(2) }) {
        const auto release = parseRelease(r);
        ASSERT_TRUE(release) << r.toStdString();
        EXPECT_EQ(release->from, "EHAA_CTR");
        EXPECT_EQ(release->call, "KLM123");
    }
    for (int i = 2; i < 5; ++i) {
        const auto c = parseClearance(written[i].line);
        ASSERT_TRUE(c) << written[i].line.toStdString();
        EXPECT_EQ(formatClearance(*c), written[i].line);
    }
    const auto label = parseLabelState(written[5].line);
    ASSERT_TRUE(label);
    EXPECT_EQ(formatLabelState(*label), written[5].line);
    EXPECT_TRUE(label->voice);
    for (int i = 6; i < 10; ++i) {
        const auto h = parseHandoff(written[i].line);
        ASSERT_TRUE(h) << written[i].line.toStdString();
        EXPECT_EQ(formatHandoff(*h), written[i].line);
    }
    // The hand-off family reads blanks as "^", as the peers split it.
    EXPECT_EQ(parseHandoff(QStringLiteral("$HOEHAA_CTR:EHAM_APP:KLM 1"))->call, "KLM^1");
}

TEST(Codecs, MalformedCoordinationLinesAreRefused)
{
    const char* refused[] = {
        "=AEHAA_CTR",                 // no call sign
        "=A:KLM123",                  // no sender
        "=FEHAA_CTR:SERVER:KLM123",   // no value field
        "=FEHAA_CTR:SERVER::80",      // no call sign
        "=XEHAA_CTR:SERVER:KLM123:80", // not a clearance
        "$HOEHAA_CTR:EHAM_APP",       // no call sign
        "$HOEHAA_CTR::KLM123",        // no receiver
        "$HXEHAA_CTR:EHAM_APP:KLM123", // not a hand-off
    };
    for (const char* r : refused) {
        const QString l = QString::fromLatin1(r);
        EXPECT_FALSE(parseAssume(l) || parseClearance(l) || parseHandoff(l)) << r;
    }
    EXPECT_FALSE(parseRelease(QStringLiteral("EHAA_CTR")));
    EXPECT_FALSE(parseLabelState(QStringLiteral("=C::EHAA_CTR:350")));
    // A short "=C" keeps what it has; the missing fields read as empty.
    const auto shortLabel = parseLabelState(QStringLiteral("KLM123::EHAA_CTR"));
    ASSERT_TRUE(shortLabel);
    EXPECT_EQ(shortLabel->owner, "EHAA_CTR");
    EXPECT_TRUE(shortLabel->level.isEmpty());
    EXPECT_FALSE(shortLabel->voice);

    // Overlong fields are capped: call signs at the call-sign width, values at a field's.
    const auto big = parseClearance(QStringLiteral("=W") + kOverlong + QStringLiteral(":SERVER:") + kOverlong
        + QLatin1Char(':') + kOverlong);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->from.size(), kMaxCallsignChars);
    EXPECT_EQ(big->call.size(), kMaxCallsignChars);
    EXPECT_EQ(big->value.size(), kMaxFieldChars);
}

TEST(Codecs, TextsQueriesAtisMetarAndLeavers)
{
    // Text: special addressees by name; the text keeps its ":"; the panes join its pieces.
    EXPECT_EQ(formatTextMessage("EHAA_CTR", frequencyAddress(kGuardFrequency), "hello"), "#TMEHAA_CTR:@21500:hello");
    EXPECT_EQ(formatTextMessage("EHAA_CTR", kBroadcastAddress, "x"), "#TMEHAA_CTR:*:x");
    EXPECT_EQ(formatTextMessage("EHAA_CTR", kSupervisorsAddress, "x"), "#TMEHAA_CTR:*S:x");
    const auto t = parseTextMessage(QStringLiteral("EHAA_CTR:@49999:a:b::c"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text, "a:b::c");
    EXPECT_EQ(textMessageShownText(t->text), "a b   c");
    EXPECT_EQ(textMessageFirstPiece(t->text), "a");
    const auto long_ = parseTextMessage(kOverlong + QStringLiteral(":B:") + kOverlong);
    ASSERT_TRUE(long_);
    EXPECT_EQ(long_->from.size(), kMaxFieldChars);
    EXPECT_EQ(long_->text.size(), kMaxTextChars);

    // Queries: the data fields after the kind are bounded in number and width.
    const auto q = parseClientQuery(QStringLiteral("A:B:RN") + QStringLiteral(":x").repeated(10000));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->data.size(), kMaxQueryFields);
    EXPECT_EQ(parseClientReply(QStringLiteral("A:B:RN:") + kOverlong)->data.at(0).size(), kMaxTextChars);

    // ATIS: published to the server, answered to an asker; the line may hold ":".
    EXPECT_EQ(formatAtisClear("EHAM_ATIS"), "#ACEHAM_ATIS:SERVER");
    const QString published = formatAtisLine("EHAM_ATIS", "wind 270/15: gusting 25");
    EXPECT_EQ(published, "#ATEHAM_ATIS:SERVER:A:wind 270/15: gusting 25");
    const auto p = parseAtisLine(published.mid(3));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->calls, "EHAM_ATIS");
    EXPECT_EQ(p->line, "wind 270/15: gusting 25");
    EXPECT_FALSE(parseAtisLine(QStringLiteral("EHAM_ATIS:KLM1:wind")));
    const QString answer = formatAtisReply({ "EHAM_ATIS", "EHAA_CTR", "wind 270/15: gusting 25" });
    EXPECT_EQ(answer, "#ATEHAM_ATIS:EHAA_CTR:wind 270/15: gusting 25");
    const auto a = parseAtisReply(answer.mid(3));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->station, "EHAM_ATIS");
    EXPECT_EQ(a->asker, "EHAA_CTR");
    EXPECT_EQ(a->line, "wind 270/15: gusting 25");
    EXPECT_FALSE(parseAtisReply(QStringLiteral("EHAM_ATIS:EHAA_CTR")));
    EXPECT_FALSE(parseAtisReply(QStringLiteral(":EHAA_CTR:x")));
    EXPECT_EQ(parseAtisReply(QStringLiteral("S:A:") + kOverlong)->line.size(), kMaxTextChars);

    // METAR: request and answer; only the server's answer with a METAR counts.
    const QString request = formatMetarRequest({ "EHAA_CTR", "EHAM" });
    EXPECT_EQ(request, "&DEHAA_CTR:SERVER:0:EHAM");
    EXPECT_EQ(parseMetarRequest(QStringLiteral("EHAA_CTR:SERVER:0: eham "))->station, "EHAM");
    EXPECT_FALSE(parseMetarRequest(QStringLiteral("EHAA_CTR:SERVER:0")));
    const QString reply = formatMetarReply({ "EHAA_CTR", "EHAM 121225Z 27015KT Q1013" });
    EXPECT_EQ(reply, "&DSERVER:EHAA_CTR:0:EHAM 121225Z 27015KT Q1013");
    EXPECT_EQ(parseMetarReply(reply.mid(2))->metar, "EHAM 121225Z 27015KT Q1013");
    EXPECT_EQ(parseMetarReply(QStringLiteral("SERVER:A:0:EHAM 1:after"))->metar, "EHAM 1");
    EXPECT_FALSE(parseMetarReply(QStringLiteral("KLM1:A:0:EHAM 1")));
    EXPECT_FALSE(parseMetarReply(QStringLiteral("SERVER:A:0: ")));
    EXPECT_EQ(parseMetarReply(QStringLiteral("SERVER:A:0:") + kOverlong)->metar.size(), kMaxMetarLineChars);

    // Leavers: the call sign before any further field.
    EXPECT_EQ(formatStationLeft(LeftKind::Pilot, "KLM1"), "#DPKLM1");
    EXPECT_EQ(formatStationLeft(LeftKind::Atc, "EHAM_TWR"), "#DAEHAM_TWR");
    EXPECT_EQ(parseStationLeft(QStringLiteral(" KLM1 :12345")), "KLM1");
    EXPECT_EQ(parseStationLeft(QStringLiteral("KLM1")), "KLM1");
    EXPECT_TRUE(parseStationLeft(QStringLiteral(":KLM1")).isEmpty());
}
