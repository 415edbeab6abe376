// The ATIS editor: opened modally, it shows the record, previews as the controller types, drops a
// typed ":", and SEND publishes under a new letter; CANCEL keeps the record as it was.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "app/ui/windowchrome.h"
#include "comms/atisstate.h"
#include "comms/ui/tfatis.h"

namespace kelm {
namespace {

struct TfAtisFixture : ::testing::Test {
    oATIS rat;
    AtisState atis { rat };
    QStringList sent;
    int facility = 4;
    QList<oAirport> airports;

    void SetUp() override
    {
        rat.CPOS = QStringLiteral("Schiphol Tower");
        rat.LATIS = true;
        rat.LTMA = true;
        oAirport ap;
        ap.ICAO = QStringLiteral("EHAM");
        ap.RMETAR.TOTLINE = QStringLiteral("EHAM 121225Z 24015KT Q1013");
        oRunWay rw;
        rw.ID = QStringLiteral("24");
        rw.LDEP = rw.LARR = true;
        ap.ARW.append(rw);
        airports.append(ap);
        AtisLinks l;
        l.callsign = [] { return QStringLiteral("EHAM_TWR"); };
        l.facility = [this] { return facility; };
        l.voiceName = [] { return QStringLiteral("NO VOICE"); };
        l.send = [this](const QString& line) { sent << line; };
        l.hasAirports = [this] { return !airports.isEmpty(); };
        l.airport = [this](const QString& icao) -> const oAirport* {
            return !airports.isEmpty() && airports[0].ICAO == icao ? &airports[0] : nullptr;
        };
        atis.setLinks(l);
    }

    // Opens the editor, lets `act` work on it while it is shown modally, and returns exec()'s result.
    int runEditor(TfATIS& w, const std::function<void(TfATIS&)>& act)
    {
        QTimer::singleShot(0, &w, [&w, act] { act(w); });
        return w.openEditor();
    }
};

void typeInto(QWidget* w, const QString& text)
{
    QLineEdit* e = qobject_cast<QLineEdit*>(w);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}

TEST_F(TfAtisFixture, TypingPreviewsAndSendPublishes)
{
    TfATIS w(atis, [this] { return facility; }, [] { return 1; });
    const int result = runEditor(w, [](TfATIS& editor) {
        EXPECT_TRUE(editor.isModal());
        EXPECT_EQ(editor.findChild<QLabel*>(QStringLiteral("lblTaUnit"))->text(), QStringLiteral("mtr"));
        typeInto(editor.findChild<QLineEdit*>(QStringLiteral("edStation")), QStringLiteral("eham"));
        // The airport's active runways and METAR come with the station.
        EXPECT_EQ(editor.findChild<QLineEdit*>(QStringLiteral("edTo"))->text(), QStringLiteral("24"));
        typeInto(editor.findChild<QLineEdit*>(QStringLiteral("edRmk")), QStringLiteral("birds: west"));
        EXPECT_EQ(editor.findChild<QLineEdit*>(QStringLiteral("edRmk"))->text(), QStringLiteral("BIRDS WEST"));
        typeInto(editor.findChild<QLineEdit*>(QStringLiteral("edTrL")), QStringLiteral("6a0"));
        EXPECT_EQ(editor.RATIS().NTRNSL, QStringLiteral("60"));
        const QString preview = editor.lblAtis()->text();
        EXPECT_TRUE(preview.contains(QLatin1String("EHAM 121225Z 24015KT Q1013"))) << preview.toStdString();
        EXPECT_TRUE(preview.contains(QLatin1String("ARR RWY 24 / DEP RWY 24"))) << preview.toStdString();
        EXPECT_TRUE(preview.contains(QLatin1String(" RMK BIRDS WEST"))) << preview.toStdString();
        // The preview names the letter SEND publishes, not the one before it.
        EXPECT_TRUE(preview.contains(QLatin1String("information BRAVO"))) << preview.toStdString();
        EXPECT_FALSE(preview.contains(QLatin1String("ALPHA"))) << preview.toStdString();
        // Text from outside is never read as rich text.
        EXPECT_EQ(editor.lblAtis()->textFormat(), Qt::PlainText);
        QTest::mouseClick(editor.findChild<QWidget*>(QStringLiteral("lblSend")), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(rat.CICAO, QStringLiteral("EHAM"));
    EXPECT_EQ(rat.CATISI, QStringLiteral("B"));
    EXPECT_TRUE(sent.contains(QStringLiteral("#ATEHAM_TWR:SERVER:A:RMK BIRDS WEST")));
}

TEST_F(TfAtisFixture, CancelKeepsTheRecordAndCentreCannotTickTma)
{
    facility = 6;
    TfATIS w(atis, [this] { return facility; }, [] { return 0; });
    const int result = runEditor(w, [](TfATIS& editor) {
        auto* tma = editor.findChild<FlatButton*>(QStringLiteral("lblTma"));
        EXPECT_EQ(tma->text(), QStringLiteral(" ")); // not an aerodrome ATIS: not ticked
        QTest::mouseClick(tma, Qt::LeftButton);
        EXPECT_EQ(tma->text(), QStringLiteral(" "));
        QTest::mouseClick(editor.findChild<FlatButton*>(QStringLiteral("lblActive")), Qt::LeftButton);
        EXPECT_FALSE(editor.RATIS().LATIS);
        EXPECT_TRUE(editor.lblAtis()->text().isEmpty());
        QTest::mouseClick(editor.findChild<QWidget*>(QStringLiteral("lblCancel")), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(rat.LATIS);
    EXPECT_TRUE(rat.LTMA);
    EXPECT_TRUE(sent.isEmpty());
}

} // namespace
} // namespace kelm
