/*
 * Drives the profile windows with key presses, clicks and slider moves, then reads the client's
 * preferences, colours and files to see what got through. A test that needs a client takes it from
 * its own ProfileFixture and sets up preferences or files before it builds the window, because the
 * window fills itself from them. The settings sliders write straight into the preferences, while
 * the colour editor works on a copy until its apply button is clicked. The last tests send window
 * places through a saved profile and through preferences that lie beyond the screen.
 */
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "app/ui/windowchrome.h"
#include "app/startup.h"
#include "profile/colorfile.h"
#include "app/profileops.h"
#include "profile/ui/filegrid.h"
#include "profile/ui/tfcolorscheme.h"
#include "profile/ui/tfopclr.h"
#include "profile/ui/tfopprof.h"
#include "profile/ui/tfsaveclr.h"
#include "profile/ui/tfset.h"
#include "profile/ui/windowstates.h"
#include "profile/profiletestutil.h"

using namespace kelm;
using kelm::test::ProfileFixture;

namespace {

// The label is looked up by its slider's object name and used without a null check, so a mistyped
// name crashes the test instead of failing it.
QString label(TfSet& w, const char* name)
{
    return w.valueLabel(QString::fromLatin1(name))->text();
}

// EXPECT is used because ASSERT macros only work in functions that return void. A missing slider
// is therefore reported by name, but null is still returned and the caller goes on to use it.
QSlider* slider(TfSet& w, const char* name)
{
    QSlider* s = w.slider(QString::fromLatin1(name));
    EXPECT_NE(s, nullptr) << name;
    return s;
}

} // namespace

// Opening must be a pure read: odd stored values are put in first, the window is shown, and the
// stored values are compared with copies taken before.
TEST(SettingsScreen, OpeningShowsThePreferencesAndChangesNothing)
{
    ProfileFixture fx;
    Client& c = fx.client;
    c.profile().RCPREF.NRDRRNGH = 120;
    c.profile().RCPREF.NRDRRNGV = 2000;  // floor above top below: shown, not coupled, while filling
    c.profile().RCPREF.NRDRRNGVF = 5000;
    c.profile().RCPREF.NRDRRNGHPR = 900; // outside the slider: shown clamped, kept
    c.profile().RCPROF.RCON.LFREQ3 = true;
    c.profile().RCPREF.NRELMSG = 2;
    c.profile().RCPREF.NUNITH = 1;
    const oPreferences before = c.profile().RCPREF;
    const oConnection con = c.profile().RCPROF.RCON;
    // The spy has to exist before the window does, so that a signal sent from the constructor or
    // from show() is counted too. It comes after the direct writes above, which are only setup.
    QSignalSpy changed(&c.profile(), &ProfileState::preferencesChanged);

    TfSet w(c);
    w.show();
    EXPECT_EQ(changed.count(), 0); // no redraw on opening
    // The whole struct is compared, so this also proves that 900 is still stored although the
    // label below reads 300nm, the end of that slider.
    EXPECT_EQ(c.profile().RCPREF, before);
    EXPECT_EQ(c.profile().RCPROF.RCON.LFREQ2, con.LFREQ2);
    EXPECT_EQ(label(w, "gbRdrRange"), QStringLiteral("120nm"));
    EXPECT_EQ(label(w, "gbRdrRangepr"), QStringLiteral("300nm"));
    EXPECT_EQ(label(w, "gbPUTrans"), QStringLiteral("0%"));
    EXPECT_EQ(label(w, "gbFreq"), QStringLiteral("3"));
    EXPECT_EQ(label(w, "gbShRel"), QStringLiteral("No Voice"));
    EXPECT_EQ(label(w, "gbUnitH"), QStringLiteral("Meters"));
    EXPECT_EQ(label(w, "gbUnitD"), QStringLiteral("Nm"));
    EXPECT_EQ(label(w, "gbZmRng"), QStringLiteral("Yes"));
    EXPECT_EQ(label(w, "gbIntAngle"), QStringLiteral("30\u00B0"));
    EXPECT_FALSE(w.LSETDAT);
}

TEST(SettingsScreen, EveryCaptionIsShownWhole)
{
    ProfileFixture fx;
    TfSet w(fx.client);
    w.show();
    // Pending layout work is run first, otherwise the widths measured below might not be the final
    // ones.
    QApplication::processEvents();
    int captions = 0;
    for (QLabel* l : w.findChildren<QLabel*>()) {
        // Only visible text can be cut off, so hidden labels, empty ones and those that carry a
        // picture are passed over.
        if (!l->isVisible() || l->text().isEmpty() || !l->pixmap().isNull())
            continue;
        ++captions;
        // The text fits the width the layout gave it ("SSR Range (Hori" was seen).
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
        // The size hint also counts the label's margins and indent, so this is stricter than the
        // bare text width checked above.
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
    }
    // Guards against an empty run: if the filter above skipped too much, the loop would pass
    // without having checked anything.
    EXPECT_GT(captions, 40);
}

// Moves several sliders in turn and checks the preference and, for most of them, the value label
// right after each move, with no closing or confirming step between.
TEST(SettingsScreen, ASliderActsAtOnce)
{
    ProfileFixture fx;
    Client& c = fx.client;
    int rebuilt = 0;
    // The runway line rebuild is replaced by a counter, so the test sees when the window asks for
    // it without needing a map.
    c.profile().profileLinks.rebuildRunwayLines = [&] { ++rebuilt; };
    TfSet w(c);
    w.show();
    QSignalSpy changed(&c.profile(), &ProfileState::preferencesChanged);
    const quint64 generation = c.profile().preferencesGeneration();

    QSlider* range = slider(w, "gbRdrRange");
    range->setFocus();
    // One press of the right key moves the slider a single step, so the 201 expected below also
    // shows that it opened at 200.
    QTest::keyClick(range, Qt::Key_Right); // as a user moves it
    EXPECT_EQ(c.profile().RCPREF.NRDRRNGH, 201);
    EXPECT_EQ(label(w, "gbRdrRange"), QStringLiteral("201nm"));
    // At least one signal is asked for, not exactly one. The generation number must grow as well,
    // for code that compares numbers instead of listening.
    EXPECT_GE(changed.count(), 1);
    EXPECT_GT(c.profile().preferencesGeneration(), generation);

    slider(w, "gbShBClr")->setValue(1);
    EXPECT_TRUE(c.profile().RCPREF.LSHBCLR);
    EXPECT_EQ(label(w, "gbShBClr"), QStringLiteral("Yes"));

    // Our own two label switches sit with the label rows and act at once.
    ASSERT_TRUE(c.profile().RCPREF.LLBLAUTO && c.profile().RCPREF.LALRTHI);
    // The assertion above matters here: a QSlider reports only real changes, so setting 0 on a
    // slider already at 0 would do nothing.
    slider(w, "gbLblAuto")->setValue(0);
    slider(w, "gbAlrtHi")->setValue(0);
    EXPECT_FALSE(c.profile().RCPREF.LLBLAUTO);
    EXPECT_FALSE(c.profile().RCPREF.LALRTHI);
    EXPECT_EQ(label(w, "gbLblAuto"), QStringLiteral("No"));

    slider(w, "gbIntDist")->setValue(9);
    EXPECT_EQ(c.profile().RCPREF.NVECTINTD, 9);
    // The counter has run since the window was built, so exactly 1 also proves that the range,
    // colour and label sliders before this one asked for no rebuild.
    EXPECT_EQ(rebuilt, 1);

    slider(w, "gbUnitS")->setValue(1);
    EXPECT_EQ(c.profile().RCPREF.NUNITS, 1);
    EXPECT_EQ(label(w, "gbUnitS"), QStringLiteral("Km/h"));
}

// The slider being moved wins and pushes the other only when they would cross. The top going down
// to 500 drags a floor of 1000 to 500, and a floor going up lifts the top.
TEST(SettingsScreen, TopAndFloorStayInOrder)
{
    ProfileFixture fx;
    Client& c = fx.client;
    c.profile().RCPREF.NRDRRNGVF = 1000;
    TfSet w(c);
    w.show();
    slider(w, "gbRdrRangeV")->setValue(500);
    EXPECT_EQ(c.profile().RCPREF.NRDRRNGV, 500);
    EXPECT_EQ(c.profile().RCPREF.NRDRRNGVF, 500);
    // This is the second pair of sliders, with the suffix pr, whose values are stored apart from
    // the pair above. The floor stops at 60000 and must carry its top to the same value.
    slider(w, "gbRdrRangeVFpr")->setValue(61000); // clamped to the slider's 60000
    EXPECT_EQ(c.profile().RCPREF.NRDRRNGVFPR, 60000);
    EXPECT_EQ(c.profile().RCPREF.NRDRRNGVPR, 60000);
    slider(w, "gbRdrRangeVFpr")->setValue(-200);
    EXPECT_EQ(c.profile().RCPREF.NRDRRNGVPR, 60000); // moving the floor down leaves the top
}

// Covers two sliders whose position is not what gets stored: the transparency percentage becomes a
// number that falls as the percentage rises, and the frequency count becomes a row of flags.
TEST(SettingsScreen, PopupTransparencyAndFrequencies)
{
    ProfileFixture fx;
    Client& c = fx.client;
    // The flags are raised before the window reads them, so that moving to 1 is a real change and
    // flags 4 to 6 have something to keep.
    c.profile().RCPROF.RCON.LFREQ2 = c.profile().RCPROF.RCON.LFREQ3 = c.profile().RCPROF.RCON.LFREQ4 = c.profile().RCPROF.RCON.LFREQ5 = c.profile().RCPROF.RCON.LFREQ6 = true;
    TfSet w(c);
    w.show();
    // The slider opens at 0% with the fixture's preferences, so 100 has to come first for the
    // later 0 to be a change. The ends are 55 at 100% and 255 at 0%, so even full transparency
    // does not store 0.
    slider(w, "gbPUTrans")->setValue(100);
    EXPECT_EQ(c.profile().RCPREF.NPUTRANS, 55);
    EXPECT_EQ(label(w, "gbPUTrans"), QStringLiteral("100%"));
    slider(w, "gbPUTrans")->setValue(0);
    EXPECT_EQ(c.profile().RCPREF.NPUTRANS, 255);

    // Position 1 clears LFREQ2 and LFREQ3 but leaves 4 to 6 alone. Position 2 then raises LFREQ2
    // again and keeps LFREQ3 down.
    slider(w, "gbFreq")->setValue(1);
    EXPECT_FALSE(c.profile().RCPROF.RCON.LFREQ2);
    EXPECT_FALSE(c.profile().RCPROF.RCON.LFREQ3);
    EXPECT_TRUE(c.profile().RCPROF.RCON.LFREQ4 && c.profile().RCPROF.RCON.LFREQ5 && c.profile().RCPROF.RCON.LFREQ6);
    slider(w, "gbFreq")->setValue(2);
    EXPECT_TRUE(c.profile().RCPROF.RCON.LFREQ2);
    EXPECT_FALSE(c.profile().RCPROF.RCON.LFREQ3);
}

TEST(ProfileChooserWindow, OnlyTheOpenColumnLoads)
{
    ProfileFixture fx;
    Client& c = fx.client;
    // The zoom speeds 3 and 4 differ from each other and from the 5 in force before, so the stored
    // value tells which profile was loaded, if any.
    fx.write(QStringLiteral("Profiles/EHAA_CTR.cpr"), "Callsign=EHAA_CTR\r\nZoomSpeed=3\r\n");
    fx.write(QStringLiteral("Profiles/EHRD_TWR.cpr"), "Callsign=EHRD_TWR\r\nZoomSpeed=4\r\n");
    TfOpProf w(c);
    w.show();
    FileGrid* grid = w.grid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("EHAA_CTR"));
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("NAME"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("OPEN"));

    // Item views take mouse events on their viewport, and visualRect() answers in viewport
    // coordinates, so the click must go there and not to the grid itself.
    auto click = [&](int row, int col) {
        const QRect r = grid->visualRect(grid->model()->index(row, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    };
    click(1, 0);
    EXPECT_EQ(c.profile().RCPREF.NRDRZMSP, 5); // the name selects only
    EXPECT_TRUE(w.isVisible());
    click(1, 1);
    EXPECT_EQ(c.profile().RCPREF.NRDRZMSP, 4);
    EXPECT_EQ(c.profile().RCPROF.RCON.CALLS, QStringLiteral("EHRD_TWR"));
    EXPECT_FALSE(w.isVisible());
    // Loading also records the profile as the last one used. Both sides are absolute paths,
    // because the folder setting joined with a file name need not be in the same form.
    EXPECT_EQ(FLASTPROFILE(c.shell().RKELCPR.CMNDIR), QFileInfo(c.shell().RKELCPR.CPROFDIR + QStringLiteral("/EHRD_TWR.cpr")).absoluteFilePath());
}

TEST(ProfileChooserWindow, EmptyFolderShowsTheHeaderOnly)
{
    ProfileFixture fx;
    TfOpProf w(fx.client);
    w.show();
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_EQ(w.grid()->columnCount(), 2);
}

// Follows one colour by hand and one from a file into the swatches, checking at each stage that
// the radar's scheme is untouched, and then applies both together.
TEST(ColourEditorWindow, SwatchesAreAWorkingCopyUntilApply)
{
    ProfileFixture fx;
    Client& c = fx.client;
    TfColorScheme w(c);
    // Replaces the colour dialog, which would otherwise wait for a user, with one that answers red
    // at once.
    w.pickColor = [](const QColor&) { return std::optional<QColor>(QColor(255, 0, 0)); };
    w.show();
    QWidget* vor = w.findChild<QWidget*>(QStringLiteral("VOR"));
    ASSERT_NE(vor, nullptr);
    QTest::mouseClick(vor, Qt::LeftButton);
    // Colours are stored with red in the lowest byte: QColor(255, 0, 0) becomes 0x0000FF, and
    // clNavy further down, a half-strength blue, becomes 0x800000.
    EXPECT_EQ(w.swatches().CL_VOR, 0x0000FFu);
    EXPECT_EQ(c.profile().RCCOLSCH.CL_VOR, 0x686868u); // the radar waits for APPLY

    // LOAD: the chooser puts a file into the swatches and remembers the pick.
    const QString clr = fx.write(QStringLiteral("ColorSchemes/NIGHT.clr"), "RADARBACK=clNavy\r\n");
    w.load();
    ASSERT_TRUE(w.chooser()->isVisible());
    ASSERT_EQ(w.chooser()->grid()->rowCount(), 1);
    w.chooser()->grid()->openRow(0);
    EXPECT_FALSE(w.chooser()->isVisible());
    EXPECT_EQ(w.swatches().CL_BACK, 0x800000u);
    // The file names only RADARBACK, so loading it must leave the swatch picked by hand as it was.
    EXPECT_EQ(w.swatches().CL_VOR, 0x0000FFu);
    EXPECT_EQ(c.profile().RCFILES.CCOLOR, QFileInfo(clr).absoluteFilePath());
    EXPECT_EQ(c.profile().RCCOLSCH.CL_BACK, 0x0C0C0Cu);

    // The spy starts only now, so the count of 1 belongs to the apply click alone: two changed
    // colours still give one signal.
    QSignalSpy colours(&c.profile(), &ProfileState::colorSchemeChanged);
    QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("lblApply")), Qt::LeftButton);
    EXPECT_EQ(c.profile().RCCOLSCH.CL_BACK, 0x800000u);
    EXPECT_EQ(c.profile().RCCOLSCH.CL_VOR, 0x0000FFu);
    EXPECT_EQ(colours.count(), 1);
    EXPECT_EQ(c.profile().RCPROF.RFL.CCOLOR, c.profile().RCFILES.CCOLOR);
}

TEST(ColourEditorWindow, SaveProposesTheProfileSchemeName)
{
    ProfileFixture fx;
    Client& c = fx.client;
    c.profile().RCPROF.RFL.CCOLOR = c.shell().RKELCPR.CCLRDIR + QStringLiteral("/DUSK.clr");
    TfColorScheme w(c);
    QString proposed;
    // Stands in for the name dialog: it keeps the suggested name for the check below and answers
    // with a different one, so the two cannot be mixed up.
    w.askName = [&](const QString& p) {
        proposed = p;
        return std::optional<QString>(QStringLiteral("DAWN"));
    };
    w.show();
    QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("lblSave")), Qt::LeftButton);
    // The suggestion is the bare file name of the profile's scheme, without folder or extension.
    EXPECT_EQ(proposed, QStringLiteral("DUSK"));
    const QString path = c.shell().RKELCPR.CCLRDIR + QStringLiteral("/DAWN.clr");
    EXPECT_EQ(c.profile().RCPROF.RFL.CCOLOR, path);
    oColorScheme back;
    // A marker value that the saved scheme does not hold, so the comparison below cannot pass
    // unless the file really delivered its background colour.
    back.CL_BACK = 1;
    ASSERT_TRUE(FLDCLRS(path, back));
    EXPECT_EQ(back, c.profile().RCCOLSCH);

    // Cancelled: nothing written.
    w.askName = [](const QString&) { return std::optional<QString>(); };
    w.save();
    // DUSK.clr was only ever a path in the profile, so the one file here is DAWN.clr from the
    // first save.
    EXPECT_EQ(QDir(c.shell().RKELCPR.CCLRDIR).entryList(QDir::Files).size(), 1);
}

TEST(SaveDialog, UpperCaseNameAndTheTwoResults)
{
    TfSaveClr d;
    d.setName(QStringLiteral("dusk"));
    d.show();
    EXPECT_EQ(d.name(), QStringLiteral("DUSK"));
    // The typed letters go in after the preset name and are raised to capitals as well, so both
    // ways of entering a name are covered.
    QTest::keyClicks(d.edFile(), QStringLiteral("er"));
    EXPECT_EQ(d.name(), QStringLiteral("DUSKER"));
    EXPECT_EQ(d.edFile()->maxLength(), 100);
    QTest::mouseClick(d.findChild<QWidget*>(QStringLiteral("lblSave")), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Save is tried before cancel because a dialog that nobody has answered also reports Rejected.
    // Coming from Accepted, the change is visible.
    d.show();
    QTest::mouseClick(d.findChild<QWidget*>(QStringLiteral("lblCancel")), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST(WindowPlaces, SavedAndRestoredWithTheProfile)
{
    ProfileFixture fx;
    Client& c = fx.client;
    c.profile().profileLinks.sectorLoaded = [] { return true; };
    ToolWindow box(QStringLiteral("COMMUNICATION"));
    ToolWindow inset(QStringLiteral("INSET 3"));
    WindowStates states(c);
    states.bind(&box, &oPreferences::SCCOMMB);
    // The index counts from 0, so the window titled INSET 3 belongs to SCINS[2].
    states.bindInset(&inset, 2);

    box.setGeometry(210, 220, 400, 300);
    box.setAlpha(180);
    box.show();
    // The inset is moved but never shown, so the save must not pick up its width of 200.
    inset.setGeometry(20, 30, 200, 210);
    c.profile().RCPROF.RCON.CALLS = QStringLiteral("EHAA_CTR");
    const ProfileSaveResult saved = FSVPROF(c);
    ASSERT_TRUE(saved.written);
    EXPECT_EQ(c.profile().RCPREF.SCINS[2].WIDTH, 350); // a hidden inset keeps its stored bounds

    box.hide();
    box.setGeometry(0, 0, 100, 100);
    box.setAlpha(255);
    // Window and preferences are both spoiled before loading, so what comes back can only have
    // come from the file.
    c.profile().RCPREF = oPreferences{};
    ASSERT_TRUE(FLDPROF(c, saved.path));
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.alpha(), 180);
    EXPECT_EQ(box.geometry().size(), QSize(400, 300));
    EXPECT_EQ(c.profile().RCPREF.SCCOMMB.LEFT, 210);
    EXPECT_FALSE(inset.isVisible());
}

// Sizes and places inside the profile's ranges can still lie beyond every screen (a window of
// 20,000 x 20,000 pixels is a 1.6 GB backing store): every window is brought onto a screen and
// kept no larger than it.
TEST(WindowPlaces, SizesAndPlacesAreBoundByTheScreens)
{
    ProfileFixture fx;
    Client& c = fx.client;
    ToolWindow box(QStringLiteral("COMMUNICATION"));
    ToolWindow traffic(QStringLiteral("TRAFFIC"));
    WindowStates states(c);
    states.bind(&box, &oPreferences::SCCOMMB);
    states.bind(&traffic, &oPreferences::SCTRAFFIC);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The first two are far too large and start beyond opposite corners, the third has a normal
    // size but lies far to the left. The last is measured from the screen's own corner, so it fits
    // wherever that screen begins.
    const struct {
        QRect saved;
        bool keptAsIs;
    } cases[] = {
        {{20000, 20000, 20000, 20000}, false},
        {{-20000, -20000, 20000, 20000}, false},
        {{-20000, 300, 400, 300}, false},
        {{screen.left() + 30, screen.top() + 40, 400, 300}, true},
    };
    for (const auto& cs : cases) {
        for (oScreenSet* s : {&c.profile().RCPREF.SCCOMMB, &c.profile().RCPREF.SCTRAFFIC}) {
            s->LEFT = cs.saved.left();
            s->TOP = cs.saved.top();
            s->WIDTH = cs.saved.width();
            s->HEIGHT = cs.saved.height();
            s->LVIS = true;
        }
        states.restore();
        for (ToolWindow* w : {&box, &traffic}) {
            // Containing the whole rectangle checks size and place together, as a window larger
            // than the screen could not pass.
            EXPECT_TRUE(screen.contains(w->geometry())) << cs.saved.x() << " " << cs.saved.width();
            if (cs.keptAsIs) {
                EXPECT_EQ(w->geometry(), cs.saved);
            }
        }
    }
}
