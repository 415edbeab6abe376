// Parse and format of every message family the session and the server speak.
#include <gtest/gtest.h>

#include "support/qtprint.h"

#include "net/ratings.h"
#include "net/clientquery.h"
#include "net/clientversion.h"
#include "net/connection.h"
#include "net/servererror.h"
#include "net/signon.h"
#include "net/signonfields.h"
#include "net/stationreport.h"
#include "net/textmessage.h"

using namespace kelm;

// Formats a sign-on from a connection and reads it back. The parse functions take the text behind
// the prefix, so mid(3) first drops "#AA"; a family with a prefix of another length needs another
// cut, as mid(2) for "!S" and mid(1) for "%" further down.
TEST(Families, SignOnLine)
{
    oConnection con;
    con.CALLS = QStringLiteral("EDDF_TWR");
    con.CNAME = QStringLiteral("Jan de Vries");
    con.CVID = QStringLiteral("100001");
    con.CPASSW = QStringLiteral("demo");
    const QString line = formatSignOn(signOnFromConnection(con));
    EXPECT_EQ(line, QStringLiteral("#AAEDDF_TWR:SERVER:Jan de Vries:100001:demo:11:B"));
    // LHDADM changes the rating field from 11 to 0 and leaves the other fields as they were.
    con.LHDADM = true;
    EXPECT_EQ(formatSignOn(signOnFromConnection(con)), QStringLiteral("#AAEDDF_TWR:SERVER:Jan de Vries:100001:demo:0:B"));

    const auto back = parseSignOn(line.mid(3));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->CALLS, con.CALLS);
    EXPECT_EQ(back->CNAME, con.CNAME);
    EXPECT_EQ(back->CVID, con.CVID);
    EXPECT_EQ(back->CPASSW, con.CPASSW);
    EXPECT_EQ(back->rating, QStringLiteral("11"));
    // Three fields are too few for a sign-on, so the result is an empty optional and not a
    // half-filled struct.
    EXPECT_FALSE(parseSignOn(QStringLiteral("EDDF_TWR:SERVER:name")));

    // redactForLog has only the text to go by: in a "#AA" line it puts **** in place of the
    // password, while a "#TM" line passes unchanged although it holds the same word.
    EXPECT_EQ(redactForLog(line), QStringLiteral("#AAEDDF_TWR:SERVER:Jan de Vries:100001:****:11:B"));
    EXPECT_EQ(redactForLog(QStringLiteral("#TMA:B:demo")), QStringLiteral("#TMA:B:demo"));
}

// The password is masked by its value where the line is built, and a received line keeps it
// masked even when a name or password holding ":" shifts the fields.
TEST(Families, ThePasswordNeverShowsWhateverTheFieldsHold)
{
    // The last two rows are checked on the building side only, because there the password's text
    // also occurs in another field: inside the name "s3cret owner", and as the VID 100001. A
    // receiver sees only the finished line and cannot tell that those fields repeat the password.
    const struct {
        const char* name;
        const char* password;
        bool received; // also masked on the receiving side (which cannot know the value)
    } cases[] = { { "Demo:Controller", "s3cret", true }, { "Demo Controller", "se:cret", true },
        { "A:B:C", "x:y:z", true }, { "s3cret owner", "s3cret", false }, { "Jan", "100001", false } };
    for (const auto& c : cases) {
        oSignOnLine s;
        s.CALLS = QStringLiteral("EDDF_TWR");
        s.CNAME = QString::fromUtf8(c.name);
        s.CVID = QStringLiteral("100001");
        s.CPASSW = QString::fromUtf8(c.password);
        s.rating = QStringLiteral("11");
        const QString password = s.CPASSW;
        // formatSignOnForLog gets the struct and so knows the password's value, while redactForLog
        // gets the wire text and must work from the position of the fields.
        const QString built = formatSignOnForLog(s);
        const QString received = redactForLog(formatSignOn(s));
        // The ends of the line must survive the masking, so that a log still shows who signs on
        // and with which rating.
        EXPECT_TRUE(built.startsWith(QStringLiteral("#AAEDDF_TWR:SERVER:"))) << built.toStdString();
        EXPECT_TRUE(built.endsWith(QStringLiteral(":11:B"))) << built.toStdString();
        // The password must be gone as a whole, wherever it stood. With VID and password both
        // 100001, the built line may therefore not show the VID either.
        for (const QString& shown : c.received ? QStringList { built, received } : QStringList { built }) {
            EXPECT_FALSE(shown.contains(password)) << shown.toStdString();
            // A password with ":" falls apart into several fields on the wire: "se:cret" gives
            // "se" and "cret". Masking just one of them would leave the other readable, so no
            // piece may remain as a field of its own.
            for (const QString& piece : password.split(QLatin1Char(':')))
                EXPECT_FALSE(shown.split(QLatin1Char(':')).contains(piece)) << shown.toStdString();
        }
    }
}

// signOnFieldProblem returns an empty string for good input and otherwise a message naming the
// field. A ":" would shift the fields behind it and a line break would end the line early: the
// name "Jan\r\n#AAX" would put a second "#AA" line on the wire. A NUL is refused too, but blanks,
// "@" and "*" are allowed.
TEST(Families, SignOnFieldsThatWouldBreakTheLineAreNamed)
{
    const struct {
        QString call, vid, password, name;
        const char* named; // empty: accepted
    } cases[] = {
        { "EDDF_TWR", "100001", "p@ss w0rd*", "Jan de Vries", "" },
        { "EDDF_TWR", "100001", "se:cret", "Jan", "password" },
        { "EDDF_TWR", "100001", "demo", "Demo:Controller", "real name" },
        { "EDDF_TWR", "100001", "demo", QStringLiteral("Jan\r\n#AAX"), "real name" },
        { "EDDF_TWR", "100001", QStringLiteral("de\nmo"), "Jan", "password" },
        { "EDDF_TWR", "1000:01", "demo", "Jan", "VID" },
        { "ED:TWR", "100001", "demo", "Jan", "call sign" },
        { "EDDF_TWR", "100001", QString(QChar(0)), "Jan", "password" },
    };
    for (const auto& c : cases) {
        const QString problem = signOnFieldProblem(c.call, c.vid, c.password, c.name);
        // An empty literal starts with its terminating zero, so this picks the rows whose input
        // must be accepted.
        if (!*c.named)
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        else
            EXPECT_TRUE(problem.contains(QLatin1String("The ") + QLatin1String(c.named) + QLatin1String(" must not")))
                << c.named << ": " << problem.toStdString();
    }
}

// The announced version keeps the form the peers read (one decimal, then the revision).
TEST(Families, TheAnnouncedVersionKeepsItsForm)
{
    EXPECT_EQ(clientVersionText(), QStringLiteral("1.1.57"));
}

// Three messages with two-character prefixes, hence mid(2) on each. The token ab12 from the
// identification comes back in the check, so it has to survive both round trips unchanged.
TEST(Families, IdentificationCheckAndRegistration)
{
    const oServerIdent id { QStringLiteral("SERVER"), QStringLiteral("EDDF_TWR"), QStringLiteral("KELM-SIM"),
        QStringLiteral("ab12") };
    const oServerIdent idBack = parseServerIdent(formatServerIdent(id).mid(2));
    EXPECT_EQ(idBack.addressee, id.addressee);
    EXPECT_EQ(idBack.token, id.token);

    oSignOnCheck c;
    c.CALLS = QStringLiteral("EDDF_TWR");
    c.token = QStringLiteral("ab12");
    c.version = QStringLiteral("1.1.57");
    // The "3" and the "ATC " with its trailing blank are supplied by the formatter, as the struct
    // is given only call sign, token and version here.
    EXPECT_EQ(formatSignOnCheck(c), QStringLiteral("!CEDDF_TWR:SERVER:3:ab12:ATC :1.1.57"));
    const auto cBack = parseSignOnCheck(formatSignOnCheck(c).mid(2));
    ASSERT_TRUE(cBack);
    EXPECT_EQ(cBack->token, c.token);
    EXPECT_EQ(cBack->CALLS, c.CALLS);

    oRegistration r;
    r.addressee = QStringLiteral("EDDF_TWR");
    r.rating = 7;
    r.supervisorLevel = 11;
    r.publicAddress = QStringLiteral("192.0.2.7");
    const oRegistration rBack = parseRegistration(formatRegistration(r).mid(2));
    EXPECT_EQ(rBack.addressee, r.addressee);
    EXPECT_EQ(rBack.rating, 7);
    EXPECT_EQ(rBack.supervisorLevel, 11);
    EXPECT_EQ(rBack.publicAddress, r.publicAddress);
    // Missing or non-numeric fields read as 0.
    const oRegistration shortOne = parseRegistration(QStringLiteral("SERVER:EDDF_TWR:x:y:abc"));
    // The text ends with its fifth field, "abc". parseRegistration returns a plain struct and no
    // optional, so a short line shows up only as zeros and an empty address, and a caller cannot
    // tell it from a line that really holds 0.
    EXPECT_EQ(shortOne.rating, 0);
    EXPECT_EQ(shortOne.supervisorLevel, 0);
    EXPECT_EQ(shortOne.publicAddress, QString());
}

// The error text comes in two fields and both must be present: the line with "only one" has four
// fields and is refused, while "1::second" has five, one of them empty, and is accepted.
TEST(Families, ServerError)
{
    oServerError e;
    e.addressee = QStringLiteral("EDDF_TWR");
    e.code = 6;
    e.text1 = QStringLiteral("Invalid password");
    e.text2 = QStringLiteral("Try again");
    const auto back = parseServerError(formatServerError(e).mid(3));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->code, 6);
    EXPECT_EQ(back->text1, e.text1);
    EXPECT_EQ(back->text2, e.text2);
    EXPECT_FALSE(parseServerError(QStringLiteral("SERVER:A:1:only one")));
    // An empty first text keeps its place.
    const auto gap = parseServerError(QStringLiteral("SERVER:A:1::second"));
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->text2, QStringLiteral("second"));
    // The codes that are not shown are taken from the edges of the gaps: 0 and 14 around the whole
    // range, 4 and 5 between 3 and 6, 7 and 11 between 6 and 12.
    for (int code : { 1, 2, 3, 6, 12, 13 })
        EXPECT_TRUE(isShownServerError(code)) << code;
    for (int code : { 0, 4, 5, 7, 11, 14 })
        EXPECT_FALSE(isShownServerError(code)) << code;
}

// Queries and replies share one struct, and only the format function chosen decides between "$CQ"
// and "$CR". The kind is the third field, so "A:B" is refused for lack of it.
TEST(Families, QueriesAndReplies)
{
    const oClientQuery q { QStringLiteral("EDDF_TWR"), QStringLiteral("SERVER"), QStringLiteral("FP"),
        { QStringLiteral("DLH1") } };
    EXPECT_EQ(formatClientQuery(q), QStringLiteral("$CQEDDF_TWR:SERVER:FP:DLH1"));
    const auto back = parseClientQuery(formatClientQuery(q).mid(3));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->from, q.from);
    EXPECT_EQ(back->to, q.to);
    EXPECT_EQ(back->kind, q.kind);
    EXPECT_EQ(back->data, q.data);
    const oClientQuery r { QStringLiteral("EDDF_APP"), QStringLiteral("EDDF_TWR"), QStringLiteral("RN"),
        { QStringLiteral("Ann Smith") } };
    EXPECT_EQ(formatClientReply(r), QStringLiteral("$CREDDF_APP:EDDF_TWR:RN:Ann Smith"));
    EXPECT_FALSE(parseClientQuery(QStringLiteral("A:B")));
}

TEST(Families, StationReport)
{
    oStationReport r;
    r.CALLS = QStringLiteral("EDDF_TWR");
    r.CFREQX = QStringLiteral("19900");
    r.NFACILITY = 4;
    r.range = 100;
    r.lat = 50.0333333;
    r.lon = -8.5705;
    // The rating is not set yet, which leaves the empty field behind the range. Latitude and
    // longitude are written with exactly five decimals: 50.0333333 is cut to 50.03333 and -8.5705
    // is filled up to -8.57050.
    EXPECT_EQ(formatStationReport(r), QStringLiteral("%EDDF_TWR:19900:4:100::50.03333:-8.57050:0"));
    r.rating = QStringLiteral("5");
    const auto back = parseStationReport(formatStationReport(r).mid(1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->CALLS, r.CALLS);
    EXPECT_EQ(back->NFACILITY, 4);
    EXPECT_EQ(back->range, 100);
    EXPECT_EQ(back->rating, QStringLiteral("5"));
    // Compared with the five-decimal value and not with r.lat: the two differ by about 3.3e-7, far
    // more than the tolerance.
    EXPECT_NEAR(back->lat, 50.03333, 1e-9);
    EXPECT_FALSE(parseStationReport(QStringLiteral("EDDF_TWR:19900:4")));
}

// Only the first two colons separate fields; the rest is text, so the colon in "climb: FL100"
// stays. A line without a colon and one with an empty sender are both refused.
TEST(Families, TextMessageAddressing)
{
    const auto m = parseTextMessage(QStringLiteral("EDDF_TWR:@22800:DLH1 climb: FL100"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->from, QStringLiteral("EDDF_TWR"));
    EXPECT_EQ(m->to, QStringLiteral("@22800"));
    EXPECT_EQ(m->text, QStringLiteral("DLH1 climb: FL100"));
    EXPECT_EQ(formatTextMessage(*m), QStringLiteral("#TMEDDF_TWR:@22800:DLH1 climb: FL100"));
    EXPECT_FALSE(parseTextMessage(QStringLiteral("nobody")));
    EXPECT_FALSE(parseTextMessage(QStringLiteral(":B:x")));

    // The form of the address decides the kind. 49999 and 21500 are picked out of the "@"
    // addresses, and "*s" must not be taken for the broadcast "*".
    EXPECT_EQ(textAddressKind(QStringLiteral("@22800")), TextAddress::Frequency);
    EXPECT_EQ(textAddressKind(QStringLiteral("@49999")), TextAddress::AtcChannel);
    EXPECT_EQ(textAddressKind(QStringLiteral("@21500")), TextAddress::Guard);
    EXPECT_EQ(textAddressKind(QStringLiteral("*")), TextAddress::Broadcast);
    EXPECT_EQ(textAddressKind(QStringLiteral("*s")), TextAddress::Supervisors);
    EXPECT_EQ(textAddressKind(QStringLiteral("EDDF_APP&EDDF_CTR")), TextAddress::Private);
    // The trailing "&" adds no empty addressee to the list.
    EXPECT_EQ(privateAddressees(QStringLiteral("EDDF_APP&EDDF_CTR&")), (QStringList { "EDDF_APP", "EDDF_CTR" }));
}

TEST(Ratings, TablesUsedAtSignOn)
{
    // Rating 0 gives two blanks, while 13, one past the last entry tested, gives an empty string.
    EXPECT_EQ(FATCRAT(0), QStringLiteral("  "));
    EXPECT_EQ(FATCRAT(5), QStringLiteral("ADC"));
    EXPECT_EQ(FATCRAT(12), QStringLiteral("ADM"));
    EXPECT_EQ(FATCRAT(13), QString());
    // The suffix is matched with its case, so "_twr" gives 0 just like the unlisted "_OBS".
    EXPECT_EQ(FSTRTOFACILITY(QStringLiteral("_TWR")), 4);
    EXPECT_EQ(FSTRTOFACILITY(QStringLiteral("_DEP")), 5);
    EXPECT_EQ(FSTRTOFACILITY(QStringLiteral("_twr")), 0);
    EXPECT_EQ(FSTRTOFACILITY(QStringLiteral("_OBS")), 0);
    // The second argument matters at facility 0, where 11 gives 1500 and 10 gives 300. It has a
    // default, which the last call uses.
    EXPECT_EQ(FFACILITYTORANGE(0, 11), 1500);
    EXPECT_EQ(FFACILITYTORANGE(0, 10), 300);
    EXPECT_EQ(FFACILITYTORANGE(4), 100);
}
