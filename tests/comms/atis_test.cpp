// The ATIS: letters, the runway line, the published lines, re-publication on a METAR change and
// the editor's SEND rules, and the "#AT" answers.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "comms/atiscompose.h"
#include "comms/atisstate.h"

namespace kelm {
namespace {

TEST(AtisCompose, LettersAndSpelling)
{
    // No letter at all spells as ALPHA, and each spelling ends in a blank. That trailing blank is
    // part of the result and explains the two blanks in the published text, "Information BRAVO
    // recorded at": one from the spelling, one from the sentence around it.
    EXPECT_EQ(FALPHABET(QString()), QStringLiteral("ALPHA "));
    EXPECT_EQ(FALPHABET(QStringLiteral("X")), QStringLiteral("X-RAY "));
    EXPECT_EQ(FALPHABET(QStringLiteral("Z")), QStringLiteral("ZULU "));
    // Lower case and digits give an empty spelling here, while nextAtisLetter further down does
    // accept a lower-case "z". The two functions therefore do not share one rule for letter case.
    EXPECT_EQ(FALPHABET(QStringLiteral("a")), QString());
    EXPECT_EQ(FALPHABET(QStringLiteral("1")), QString());
    QString letter;
    QString seen;
    // Each result is fed back in as the next input, starting from an empty letter. The first step
    // gives B, the 25th Z, the 26th wraps to A and the 27th gives B again, which shows that the
    // wrap goes on counting and does not stick at A.
    for (int i = 0; i < 27; ++i) {
        letter = nextAtisLetter(letter);
        seen += letter;
    }
    EXPECT_EQ(seen, QStringLiteral("BCDEFGHIJKLMNOPQRSTUVWXYZAB"));
    EXPECT_EQ(nextAtisLetter(QStringLiteral(" ")), QStringLiteral("B"));
    EXPECT_EQ(nextAtisLetter(QStringLiteral("z")), QStringLiteral("A"));
}

TEST(AtisCompose, RunwayLine)
{
    // One row sets the three flags and the two runway texts of a record. The transition level and
    // altitude are filled in the same way for every row, so the flags alone decide whether they
    // show up in the line.
    struct Case {
        const char* what;
        bool tma, trl, tralt;
        const char *lnd, *to;
        const char* line;
    };
    // The parts are joined with " / ". With tma off the runways stay out although both texts are
    // filled; trl gives "TRL FL60" from the stored 60 and tralt gives "TA 3000ft" from 3000. The
    // last row leaves tralt off, so its line ends after the level even though the altitude is
    // stored.
    const Case cases[] = {
        {"both runways", true, false, false, "27", "24", "ARR RWY 27 / DEP RWY 24"},
        {"landing only keeps its separator", true, false, false, "27", "", "ARR RWY 27 / "},
        {"take-off only", true, false, false, "", "24", "DEP RWY 24"},
        {"no runways outside an aerodrome ATIS", false, false, false, "27", "24", ""},
        {"transition level and altitude", false, true, true, "27", "24", "TRL FL60 / TA 3000ft"},
        {"all of it", true, true, false, "27", "24", "ARR RWY 27 / DEP RWY 24 / TRL FL60"},
    };
    for (const Case& c : cases) {
        oATIS a;
        a.LTMA = c.tma;
        a.LTRL = c.trl;
        a.LTRALT = c.tralt;
        a.CLND = QString::fromLatin1(c.lnd);
        a.CTO = QString::fromLatin1(c.to);
        a.NTRNSL = QStringLiteral("60");
        a.NTRNSA = QStringLiteral("3000");
        EXPECT_EQ(atisRunwayLine(a), QString::fromLatin1(c.line)) << c.what;
    }
}

// Gives an active aerodrome record that has no letter and no remark yet. The landing and take-off
// runways differ on purpose of the checks: 18R in CLND and 24 in CTO make a mix-up of the two
// visible in the expected lines.
oATIS aerodromeAtis()
{
    oATIS a;
    a.CICAO = QStringLiteral("EHAM");
    a.CPOS = QStringLiteral("Schiphol Tower");
    a.CLND = QStringLiteral("18R");
    a.CTO = QStringLiteral("24");
    a.LATIS = true;
    a.LTMA = true;
    a.CMTR = QStringLiteral("EHAM 121225Z 24015KT Q1013");
    return a;
}

// The state object works on rat itself, so the tests change rat directly and read the outcome of a
// call from it. rat has to be declared before atis, because members are built in that order and
// atis is handed rat while it is being built.
struct AtisFixture : ::testing::Test {
    oATIS rat = aerodromeAtis();
    AtisState atis { rat };
    QStringList sent;
    // Stands for the station's role and is read afresh at each call of the hook, so a test can
    // change it halfway. In these tests 4 publishes with runways, 6 publishes without them and 0
    // stores but sends nothing.
    int facility = 4;
    QList<oAirport> airports;

    void SetUp() override
    {
        // The online hook is not set here, yet the tests below expect lines to go out, so an unset
        // hook must count as connected. Tests about a lost connection set it themselves through
        // links().
        AtisLinks l;
        l.callsign = [] { return QStringLiteral("EHAM_TWR"); };
        l.facility = [this] { return facility; };
        l.voiceName = [] { return QStringLiteral("VOICE1"); };
        l.send = [this](const QString& line) { sent << line; };
        l.hasAirports = [this] { return !airports.isEmpty(); };
        // The pointer leads into the airports list and is good only until that list changes. The
        // tests therefore replace or extend the list between calls to atis, never from within a
        // hook. An ICAO code that is not listed gives null.
        l.airport = [this](const QString& icao) -> const oAirport* {
            for (const oAirport& a : airports)
                if (a.ICAO == icao)
                    return &a;
            return nullptr;
        };
        // A fixed UTC time keeps the expected texts stable: 09:05 becomes "0905" in CREC and
        // "0905z" in the information line.
        l.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(9, 5), Qt::UTC); };
        atis.setLinks(l);
    }
};

// One call takes the letter from none to B, stamps the time and sends the lines. Comparing the
// whole list checks the order as well as the number of lines, so an extra or repeated line fails
// too. Without a remark there is no RMK line.
TEST_F(AtisFixture, PublishesTheLinesInOrder)
{
    ASSERT_TRUE(atis.FNEXTATIS());
    EXPECT_EQ(rat.CATISI, QStringLiteral("B"));
    EXPECT_EQ(rat.CREC, QStringLiteral("0905"));
    EXPECT_EQ(sent, (QStringList {
                        QStringLiteral("#ACEHAM_TWR:SERVER"),
                        QStringLiteral("#ATEHAM_TWR:SERVER:A:VOICE1/EHAM_TWR"),
                        QStringLiteral("#ATEHAM_TWR:SERVER:A:Schiphol Tower"),
                        QStringLiteral("#ATEHAM_TWR:SERVER:A: Information BRAVO  recorded at 0905z"),
                        QStringLiteral("#ATEHAM_TWR:SERVER:A:EHAM 121225Z 24015KT Q1013"),
                        QStringLiteral("#ATEHAM_TWR:SERVER:A:ARR RWY 18R / DEP RWY 24"),
                        QStringLiteral("#ATEHAM_TWR:SERVER:A:CONFIRM ATIS INFO BRAVO  on initial contact"),
                    }));
}

TEST_F(AtisFixture, CentreAtisHasNoRunwaysAndEndsEmpty)
{
    // Facility 6 switches LTMA off in the record itself, not just in the output. The aerodrome
    // ATIS has seven lines; losing the runway line and gaining a remark would leave seven again,
    // so the six expected here mean that one more line is dropped. The closing line is still sent,
    // but without its CONFIRM text.
    facility = 6;
    rat.CRMK = QStringLiteral("BIRDS");
    ASSERT_TRUE(atis.FNEXTATIS());
    EXPECT_FALSE(rat.LTMA);
    ASSERT_EQ(sent.size(), 6);
    EXPECT_EQ(sent[4], QStringLiteral("#ATEHAM_TWR:SERVER:A:RMK BIRDS"));
    EXPECT_EQ(sent[5], QStringLiteral("#ATEHAM_TWR:SERVER:A:"));
}

TEST_F(AtisFixture, InactiveAtisPublishesNothing)
{
    // The check for an active ATIS has to come before the letter is advanced: the call reports
    // false and CATISI is still empty, so no letter is used up.
    rat.LATIS = false;
    EXPECT_FALSE(atis.FNEXTATIS());
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(rat.CATISI.isEmpty());
}

TEST_F(AtisFixture, ANewMetarAdvancesTheLetterOnceAndTheSameOneNever)
{
    atis.FNEXTATIS();
    sent.clear();
    // Neither line may count as a change: the first repeats the text already stored in CMTR and
    // the second belongs to another station. The letter stays at B and nothing goes out.
    atis.stationMetar(QStringLiteral("EHAM"), rat.CMTR);
    atis.stationMetar(QStringLiteral("EHRD"), QStringLiteral("EHRD 121225Z 09015KT Q1013"));
    EXPECT_EQ(rat.CATISI, QStringLiteral("B"));
    EXPECT_TRUE(sent.isEmpty());
    atis.stationMetar(QStringLiteral("EHAM"), QStringLiteral("EHAM 121255Z 06015KT Q1011"));
    // The same new METAR arrives twice. The first takes the letter from B to C and stores the
    // text, so the second finds no difference. One "#AC" line among those sent proves a single
    // publication, as each publication starts with one.
    atis.stationMetar(QStringLiteral("EHAM"), QStringLiteral("EHAM 121255Z 06015KT Q1011"));
    EXPECT_EQ(rat.CATISI, QStringLiteral("C"));
    EXPECT_EQ(rat.CMTR, QStringLiteral("EHAM 121255Z 06015KT Q1011"));
    EXPECT_EQ(sent.count(QStringLiteral("#ACEHAM_TWR:SERVER")), 1);
    // An observer takes the new text but publishes nothing.
    facility = 0;
    sent.clear();
    atis.stationMetar(QStringLiteral("EHAM"), QStringLiteral("EHAM 121325Z 06020KT Q1010"));
    EXPECT_EQ(rat.CATISI, QStringLiteral("C"));
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(AtisFixture, RunwaysFollowTheWindWhereTheAirportDoes)
{
    oAirport ap;
    ap.ICAO = QStringLiteral("EHAM");
    // With LAUTRW set, a new METAR makes the record take over the airport's runways. The wind is
    // not worked out here: the flags on runway 06 are set by hand, and the METAR is just the
    // moment at which they are read. CTO goes from 24 to 06 and CLND from 18R to 06.
    ap.LAUTRW = true;
    for (const char* id : {"06", "24", "18R"}) {
        oRunWay rw;
        rw.ID = QString::fromLatin1(id);
        rw.LDEP = rw.LARR = rw.ID == QLatin1String("06");
        ap.ARW.append(rw);
    }
    airports.append(ap);
    atis.stationMetar(QStringLiteral("EHAM"), QStringLiteral("EHAM 121255Z 06015KT Q1011"));
    EXPECT_EQ(rat.CTO, QStringLiteral("06"));
    EXPECT_EQ(rat.CLND, QStringLiteral("06"));
    EXPECT_TRUE(sent.contains(QStringLiteral("#ATEHAM_TWR:SERVER:A:ARR RWY 06 / DEP RWY 06")));
}

TEST_F(AtisFixture, SendPublishesOnlyWhatChangedThePublishedAtis)
{
    atis.FNEXTATIS();
    sent.clear();
    oATIS e = rat;
    // Both edits are stored without a new letter. The altitude is not part of the published text
    // while its flag is off; the position name is one of the published lines, and still a change
    // to it alone does not publish again.
    e.CPOS = QStringLiteral("Amsterdam Tower");
    e.NTRNSA = QStringLiteral("3000");
    atis.applyEdited(e);
    EXPECT_EQ(rat.CPOS, QStringLiteral("Amsterdam Tower"));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(rat.CATISI, QStringLiteral("B"));

    // The copy is taken afresh so that the remark is the one difference from the record. A stale
    // copy would also carry older values back into it.
    e = rat;
    e.CRMK = QStringLiteral("BIRD ACTIVITY");
    atis.applyEdited(e);
    EXPECT_EQ(rat.CATISI, QStringLiteral("C"));
    EXPECT_TRUE(sent.contains(QStringLiteral("#ATEHAM_TWR:SERVER:A:RMK BIRD ACTIVITY")));

    sent.clear();
    e = rat;
    // Switching the ATIS off sends the "#AC" line by itself. It is the same line that opens each
    // publication.
    e.LATIS = false;
    atis.applyEdited(e);
    EXPECT_EQ(sent, QStringList { QStringLiteral("#ACEHAM_TWR:SERVER") });
}

TEST_F(AtisFixture, FirstSendWithoutALetterPublishesAndObserversNever)
{
    // Passing the unchanged record shows that the missing letter is reason enough to publish. Once
    // a letter exists, a SEND without changes keeps it.
    atis.applyEdited(rat); // nothing changed, but no letter yet
    EXPECT_EQ(rat.CATISI, QStringLiteral("B"));
    EXPECT_FALSE(sent.isEmpty());

    sent.clear();
    // For an observer the edit is still stored in the record; just the sending is held back.
    facility = 0;
    oATIS e = rat;
    e.CRMK = QStringLiteral("X");
    atis.applyEdited(e);
    EXPECT_EQ(rat.CRMK, QStringLiteral("X"));
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(AtisFixture, EditorStationFieldTakesTheAirport)
{
    oAirport ap;
    ap.ICAO = QStringLiteral("EHRD");
    ap.RMETAR.TOTLINE = QStringLiteral("EHRD 121225Z 24015KT Q1013");
    for (const char* id : {"06", "24"}) {
        oRunWay rw;
        rw.ID = QString::fromLatin1(id);
        rw.LDEP = rw.ID == QLatin1String("24");
        // Runway 24 is in use both ways and 06 for arrivals only, so CTO becomes "24" and CLND "06
        // 24", joined by a blank in the order of the airport's list.
        rw.LARR = true;
        ap.ARW.append(rw);
    }
    airports.append(ap);
    oATIS e = rat;
    atis.takeStation(e, QStringLiteral("EHRD"));
    EXPECT_EQ(e.CICAO, QStringLiteral("EHRD"));
    EXPECT_EQ(e.CMTR, ap.RMETAR.TOTLINE);
    EXPECT_EQ(e.CTO, QStringLiteral("24"));
    EXPECT_EQ(e.CLND, QStringLiteral("06 24"));
    // takeStation works on the editor's copy. An unknown four-letter station keeps its code but
    // loses runways and METAR, so that nothing of EHRD stays under another name. The single letter
    // further down does not even keep the code.
    atis.takeStation(e, QStringLiteral("EHXX"));
    EXPECT_EQ(e.CICAO, QStringLiteral("EHXX"));
    EXPECT_TRUE(e.CTO.isEmpty() && e.CLND.isEmpty() && e.CMTR.isEmpty());
    atis.takeStation(e, QStringLiteral("E"));
    EXPECT_TRUE(e.CICAO.isEmpty());
}

TEST_F(AtisFixture, AnswersToOurRequestsOnly)
{
    QSignalSpy spy(&atis, &AtisState::atisAnswer);
    // An answer reads sender, addressee, text. The first has its sender put in upper case and its
    // text trimmed; the second is addressed to another station and the third has no text field, so
    // neither is signalled. In the fourth the sender is cut to 15 characters, "EDDF_ATIS_VERY_",
    // and the colon inside the text survives.
    atis.PANTCPATIS(QStringLiteral("eddf_atis:EHAM_TWR: EDDF 121220Z 25010KT Q1020 "));
    atis.PANTCPATIS(QStringLiteral("EDDF_ATIS:EHRD_TWR:not for us"));
    atis.PANTCPATIS(QStringLiteral("EDDF_ATIS:EHAM_TWR"));
    atis.PANTCPATIS(QStringLiteral("EDDF_ATIS_VERY_LONG_NAME:EHAM_TWR:TA 5000ft: see chart"));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("EDDF_ATIS"));
    EXPECT_EQ(spy[0][1].toString(), QStringLiteral("EDDF 121220Z 25010KT Q1020"));
    EXPECT_EQ(spy[1][0].toString(), QStringLiteral("EDDF_ATIS_VERY_"));
    EXPECT_EQ(spy[1][1].toString(), QStringLiteral("TA 5000ft: see chart"));
}

TEST(AtisCompose, Preview)
{
    oATIS a = aerodromeAtis();
    a.CATISI = QStringLiteral("D");
    a.CRMK = QStringLiteral("BIRDS");
    const QDateTime t(QDate(2026, 12, 14), QTime(9, 5), Qt::UTC);
    // The preview is one string with a carriage return between its lines, unlike the separate
    // lines sent to the server. The time is written 09:05z here but 0905z there, so the two texts
    // cannot be compared directly.
    EXPECT_EQ(PSETATIS(a, t), QStringLiteral("Schiphol Tower information DELTA  recorded at 09:05z\r"
                                             "EHAM 121225Z 24015KT Q1013\rARR RWY 18R / DEP RWY 24\r"
                                             " RMK BIRDS\rCONFIRM ATIS INFO DELTA  on initial contact"));
    // With LTMA off the letter, METAR and closing sentence all vanish although the record still
    // holds them. What remains is the position name with the transition level behind it.
    a.LTMA = false;
    a.LTRL = true;
    a.NTRNSL = QStringLiteral("60");
    a.CRMK.clear();
    EXPECT_EQ(PSETATIS(a, t), QStringLiteral("Schiphol Tower TRL FL60"));
    a.LATIS = false;
    EXPECT_EQ(PSETATIS(a, t), QString());
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

// --- issue 25 -------------------------------------------------------------------------------------

TEST_F(AtisFixture, SendWhileNotConnectedKeepsTheLetterAndSignOnPublishes)
{
    bool online = false;
    // The hook reads the local variable by reference, so changing online later takes effect at
    // once. atis belongs to the fixture and outlives this variable, so the hook must not be called
    // after the test body ends.
    atis.links().online = [&online] { return online; };
    QSignalSpy notices(&atis, &AtisState::notice);
    oATIS e = rat;
    e.CRMK = QStringLiteral("BIRDS");
    atis.applyEdited(e);
    EXPECT_EQ(rat.CRMK, QStringLiteral("BIRDS")); // stored
    EXPECT_TRUE(rat.CATISI.isEmpty());            // no letter used up for an ATIS nobody got
    EXPECT_TRUE(sent.isEmpty());
    ASSERT_EQ(notices.count(), 1);
    EXPECT_TRUE(notices[0][0].toString().startsWith(QStringLiteral("Not connected")));

    // Signed on: the composed ATIS goes out at once, under its first letter.
    online = true;
    atis.signedOn();
    EXPECT_EQ(rat.CATISI, QStringLiteral("B"));
    EXPECT_TRUE(sent.contains(QStringLiteral("#ATEHAM_TWR:SERVER:A:RMK BIRDS")));
    EXPECT_TRUE(sent.contains(QStringLiteral("#ATEHAM_TWR:SERVER:A: Information BRAVO  recorded at 0905z")));

    // A reconnection publishes the same ATIS again at once, under the same letter.
    sent.clear();
    atis.signedOn();
    EXPECT_EQ(rat.CATISI, QStringLiteral("B"));
    EXPECT_EQ(sent.first(), QStringLiteral("#ACEHAM_TWR:SERVER"));
    EXPECT_TRUE(sent.contains(QStringLiteral("#ATEHAM_TWR:SERVER:A: Information BRAVO  recorded at 0905z")));

    // A METAR change while the connection is down gives a new letter once it is back, not before.
    online = false;
    sent.clear();
    atis.stationMetar(QStringLiteral("EHAM"), QStringLiteral("EHAM 121255Z 06015KT Q1011"));
    EXPECT_EQ(rat.CATISI, QStringLiteral("B"));
    EXPECT_TRUE(sent.isEmpty());
    online = true;
    // The difference from the plain reconnection above is the METAR that came in meanwhile. It has
    // to be remembered until sign-on, or the new text would go out under the letter B that
    // listeners already know.
    atis.signedOn();
    EXPECT_EQ(rat.CATISI, QStringLiteral("C"));
    EXPECT_TRUE(sent.contains(QStringLiteral("#ATEHAM_TWR:SERVER:A:EHAM 121255Z 06015KT Q1011")));

    // Inactive, or an observer: nothing on sign-on.
    sent.clear();
    rat.LATIS = false;
    atis.signedOn();
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(AtisFixture, ThePreviewLetterIsTheOneSendPublishes)
{
    // Asking for the letter must not use it up: after this call FNEXTATIS still publishes B, not
    // C. The editor can therefore ask as often as it likes.
    EXPECT_EQ(atis.letterAfterSend(rat), QStringLiteral("B")); // no letter yet
    atis.FNEXTATIS();
    EXPECT_EQ(atis.letterAfterSend(rat), QStringLiteral("B")); // nothing changed: SEND keeps it
    oATIS e = rat;
    e.CRMK = QStringLiteral("NEW");
    EXPECT_EQ(atis.letterAfterSend(e), QStringLiteral("C"));
    atis.applyEdited(e);
    EXPECT_EQ(rat.CATISI, QStringLiteral("C"));
}

// Runway ends of one airport, the given ones in use for departures and arrivals.
oAirport airportUsing(const QStringList& inUse)
{
    oAirport ap;
    ap.ICAO = QStringLiteral("EHAM");
    ap.LAUTRW = true;
    for (const char* id : { "06", "24", "18R", "36L" }) {
        oRunWay rw;
        rw.ID = QString::fromLatin1(id);
        // A name that is not among the four ends above is silently without effect, and an empty
        // list gives an airport that has runways but none in use.
        rw.LDEP = rw.LARR = inUse.contains(rw.ID);
        ap.ARW.append(rw);
    }
    return ap;
}

TEST_F(AtisFixture, AnAirportWithoutRunwaysInUseLeavesTheRecordsRunways)
{
    // No end is in use, so the airport has nothing to offer and the record keeps 24 and 18R
    // instead of being emptied. Once the airport uses 06, the next METAR brings it in.
    airports = { airportUsing({}) };
    atis.stationMetar(QStringLiteral("EHAM"), QStringLiteral("EHAM 121255Z VRB02KT Q1011"));
    EXPECT_EQ(rat.CTO, QStringLiteral("24"));
    EXPECT_EQ(rat.CLND, QStringLiteral("18R"));
    airports = { airportUsing({ QStringLiteral("06") }) };
    atis.stationMetar(QStringLiteral("EHAM"), QStringLiteral("EHAM 121325Z 06012KT Q1011"));
    EXPECT_EQ(rat.CTO, QStringLiteral("06"));
}

TEST(RunwaysInUse, ANameThatDoesNotFitIsLeftOutNotCut)
{
    oAirport ap;
    for (const char* id : { "18C", "18L", "18R", "09L", "09R", "27C" }) {
        oRunWay rw;
        rw.ID = QString::fromLatin1(id);
        rw.LDEP = true;
        ap.ARW.append(rw);
    }
    // Five names of three characters and four blanks make 19 characters. Adding " 27C" would make
    // 23, over the limit of 20, so the sixth name is dropped whole; cutting it would leave a
    // runway that does not exist.
    const QString s = AtisState::activeRunways(ap, true);
    EXPECT_EQ(s, QStringLiteral("18C 18L 18R 09L 09R"));
    EXPECT_LE(s.size(), 20);
}

TEST_F(AtisFixture, RunwaysTypedInAreKeptAndTheNewOnesOffered)
{
    airports = { airportUsing({ QStringLiteral("24") }) };
    QSignalSpy notices(&atis, &AtisState::notice);
    oATIS e = rat;
    // These are the values the record already has, so it is the second argument of applyEdited and
    // not a difference in text that marks the runways as typed in.
    e.CTO = QStringLiteral("24");
    e.CLND = QStringLiteral("18R");
    atis.applyEdited(e, true); // typed into the editor
    airports = { airportUsing({ QStringLiteral("06") }) }; // the wind turned
    atis.stationMetar(QStringLiteral("EHAM"), QStringLiteral("EHAM 141004Z 06012KT Q1018"));
    EXPECT_EQ(rat.CTO, QStringLiteral("24"));
    EXPECT_EQ(rat.CLND, QStringLiteral("18R"));
    ASSERT_EQ(notices.count(), 1);
    EXPECT_TRUE(notices[0][0].toString().contains(QStringLiteral("DEP 06, ARR 06"))) << notices[0][0].toString().toStdString();
    // The same offer is not repeated for the next METAR with the same runways.
    atis.stationMetar(QStringLiteral("EHAM"), QStringLiteral("EHAM 141034Z 06013KT Q1018"));
    EXPECT_EQ(notices.count(), 1);
    // Taken from the airport again (the editor's station field): they follow the wind again.
    e = rat;
    // takeStation fills the copy with the airport's present runway 06, and applyEdited with false
    // lifts the hold on typed runways. The next METAR can then move both fields to 24.
    atis.takeStation(e, QStringLiteral("EHAM"));
    atis.applyEdited(e, false);
    airports = { airportUsing({ QStringLiteral("24") }) };
    atis.stationMetar(QStringLiteral("EHAM"), QStringLiteral("EHAM 141104Z 24012KT Q1018"));
    EXPECT_EQ(rat.CTO, QStringLiteral("24"));
    EXPECT_EQ(rat.CLND, QStringLiteral("24"));
}

} // namespace
} // namespace kelm
