// The drawing tools on the radar view: a defined area from the drag through the add dialog to
// its placed text and its manager; measuring lines by double click with their manager; the
// navaid selection window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include "app/client.h"
#include "app/toggletable.h"
#include "app/ui/windowchrome.h"
#include "radar/ui/maptools.h"
#include "radar/ui/radarview.h"
#include "radar/ui/tfdefareaadd.h"
#include "radar/ui/tfdefarman.h"
#include "radar/ui/tffilter.h"
#include "radar/ui/tfqdmman.h"

using namespace kelm;

namespace {

// Puts a shown 400 by 300 view with a small sector around the tools. The helpers hand events
// straight to the view with sendEvent, so each one is handled before the next line runs and the
// tests can check state at once.
struct ToolsFixture {
    Client client;
    RadarView view{client};
    // Members are destroyed in reverse order, so the view goes before the client it was built on,
    // and the tools go with the view.
    MapTools& tools = *new MapTools(view, nullptr); // owned by the view

    ToolsFixture()
    {
        // The view ignores wheel and drag until a sector is loaded, so these fields must be filled
        // before any mouse event is sent.
        client.sector().RSECTOR.RGEO = FGEOTOSTR(52.3, 4.76);
        client.sector().RSECTOR.MAP_VERTICAL_RATIO = 60;
        client.sector().RSECTOR.MAP_HORIZONTAL_RATIO = 37;
        client.sector().RSECTOR.LCTRPNT.FRGEO = client.sector().RSECTOR.RGEO;
        client.sector().RSECTOR.NGENERATION = 1;
        view.resize(400, 300);
        view.show();
        QApplication::processEvents();
    }
    // By Qt's convention "button" is the one that caused the event and "held" the state after it:
    // a move passes NoButton with the held button, a release passes its button with nothing held.
    void mouse(QEvent::Type type, Qt::MouseButton button, QPointF at, Qt::MouseButtons held)
    {
        QMouseEvent e(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    }
    void drag(Qt::MouseButton button, QPointF from, QPointF to)
    {
        mouse(QEvent::MouseButtonPress, button, from, button);
        mouse(QEvent::MouseMove, Qt::NoButton, (from + to) / 2, button);
        mouse(QEvent::MouseMove, Qt::NoButton, to, button);
        mouse(QEvent::MouseButtonRelease, button, to, Qt::NoButton);
    }
    // sendEvent does not turn two quick presses into a double click, so the sequence Qt delivers
    // is sent by hand; the DblClick event stands in place of the second press.
    void doubleClick(QPointF at)
    {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at, Qt::NoButton);
        mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at, Qt::NoButton);
    }
    // The cell must hold an item. visualItemRect answers in viewport coordinates, so the click
    // goes to the viewport and not to the grid itself.
    void clickCell(QTableWidget* grid, int row, int col)
    {
        const QRect r = grid->visualItemRect(grid->item(row, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
};

} // namespace

TEST(MapTools, DefinedAreaFromTheDragToItsPlacedText)
{
    ToolsFixture f;
    // With this flag a middle drag defines an area instead of zooming. The drag below spans 150 by
    // 120 pixels, well over the 20 that are ignored.
    f.client.profile().RCPREF.LDEFAREA = true;
    f.drag(Qt::MiddleButton, {100, 80}, {250, 200});
    TfDefAreaAdd& dlg = f.tools.addAreaDialog();
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.isModal());
    EXPECT_EQ(dlg.EDAREA()->text(), QStringLiteral("AREA 1"));
    // The mode ends with the rectangle, before the dialog is saved.
    EXPECT_FALSE(f.client.profile().RCPREF.LDEFAREA);
    // ";" cannot be typed into the text.
    QTest::keyClicks(dlg.EDINFO(), QStringLiteral("RWY 27;"));
    dlg.EDINFO()->appendPlainText(QStringLiteral("CLOSED"));
    QTest::mouseClick(dlg.saveButton(), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    ASSERT_EQ(f.client.view().ADEFAR.size(), 1);
    const oDefArea& a = f.client.view().ADEFAR[0];
    EXPECT_EQ(a.CDESC, QStringLiteral("AREA 1"));
    // Each line of the editor is stored with a ";" after it, which is why the character is refused
    // while typing: had it been kept, this would read "RWY 27;;CLOSED;".
    EXPECT_EQ(a.CSUBSC, QStringLiteral("RWY 27;CLOSED;"));
    EXPECT_FALSE(a.LDEF);
    // The text follows the mouse until a press fixes it.
    f.mouse(QEvent::MouseMove, Qt::NoButton, {300, 60}, Qt::NoButton);
    const double followed = f.client.view().ADEFAR[0].RLBL.FRX;
    // The text's place is kept in map coordinates, so the pixel has to go through toMap before
    // comparing.
    EXPECT_DOUBLE_EQ(followed, f.client.view().RVIEW.toMap({300, 60}).x());
    f.mouse(QEvent::MouseButtonPress, Qt::LeftButton, {300, 60}, Qt::LeftButton);
    f.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {300, 60}, Qt::NoButton);
    EXPECT_TRUE(f.client.view().ADEFAR[0].LDEF);
    f.mouse(QEvent::MouseMove, Qt::NoButton, {20, 20}, Qt::NoButton);
    EXPECT_DOUBLE_EQ(f.client.view().ADEFAR[0].RLBL.FRX, followed);
    // The text is on the radar picture, in the area colour.
    f.client.profile().RCCOLSCH.CL_DEFA = 0x00FF00;
    // The area carries a colour of its own beside the scheme's. Pure green reads the same in
    // either byte order.
    f.client.view().ADEFAR[0].CCLR = 0x00FF00;
    const QImage img = f.view.grabPicture();
    // Counts strongly green pixels in an 80 by 40 box right of and below the text's place at (300,
    // 60); the limit on red leaves out white and grey.
    int ink = 0;
    for (int y = 60; y < 100; ++y)
        for (int x = 300; x < 380; ++x)
            ink += qGreen(img.pixel(x, y)) > 150 && qRed(img.pixel(x, y)) < 100;
    EXPECT_GT(ink, 10);

    // Shift on "DEFA": the manager lists it; deleting the only area closes it.
    ToggleOutcome shiftDefa;
    shiftDefa.request = ToggleOutcome::AreasManager;
    f.tools.toggleRequested(shiftDefa);
    TfDefArMan& man = f.tools.areasManager();
    ASSERT_TRUE(man.isVisible());
    ASSERT_EQ(man.grid()->rowCount(), 1);
    EXPECT_EQ(man.grid()->item(0, TfDefArMan::kColId)->text(), QStringLiteral("AREA 1"));
    // A click on the text column hides the area but keeps it in the list.
    f.clickCell(man.grid(), 0, TfDefArMan::kColText);
    EXPECT_FALSE(f.client.view().ADEFAR[0].LVIS);
    f.clickCell(man.grid(), 0, TfDefArMan::kColDelete);
    EXPECT_TRUE(f.client.view().ADEFAR.isEmpty());
    EXPECT_FALSE(man.isVisible());
}

TEST(MapTools, QdmLinesByDoubleClickAndTheirManager)
{
    ToolsFixture f;
    // One line: started on empty map, ended by the next double click, removed by the third.
    f.doubleClick({100, 100});
    // LQDMTR is set while the line still waits for its second end.
    EXPECT_TRUE(f.client.view().QDM.RQDMDATA.LQDMTR);
    f.mouse(QEvent::MouseMove, Qt::NoButton, {110, 100}, Qt::NoButton);
    f.doubleClick({110, 100});
    const oLinePath& one = f.client.view().QDM.RQDMDATA;
    EXPECT_FALSE(one.LQDMTR);
    EXPECT_TRUE(one.LVIS);
    // Drawn due east on screen for 10 NM: its read-out is 090 (no variation, no rotation).
    oLinePath copy = one;
    // Both ends lie at y 100 while x grows from 100 to 110, hence due east, written with three
    // digits.
    EXPECT_EQ(qdmReadout(copy, f.client.traffic().table(), 0).bearingText, QStringLiteral("090"));
    f.doubleClick({110, 100});
    EXPECT_FALSE(f.client.view().QDM.RQDMDATA.LVIS);

    // Several lines: the manager lists them; "V" hides one, "D" deletes; the last one closes it.
    f.tools.setMultiQdm(true);
    // Double clicks pair up: (100, 100) to (150, 200) is the first line, (300, 100) to (350, 250)
    // the second.
    f.doubleClick({100, 100});
    f.doubleClick({150, 200});
    f.doubleClick({300, 100});
    f.doubleClick({350, 250});
    ASSERT_EQ(f.client.view().QDM.AQDMDATA.size(), 2);
    f.tools.showQdmManager();
    TfQdmMan& man = f.tools.qdmManager();
    ASSERT_TRUE(man.isVisible());
    ASSERT_EQ(man.grid()->rowCount(), 2);
    EXPECT_TRUE(man.grid()->item(0, TfQdmMan::kColTrack)->text().contains(QLatin1Char('\n')));
    f.clickCell(man.grid(), 1, TfQdmMan::kColShown);
    EXPECT_FALSE(f.client.view().QDM.AQDMDATA[1].LVIS);
    // Replaces the colour choice with a fixed answer, so the test need not operate a dialog.
    man.pickColour = [](const QColor&) { return QColor(255, 0, 0); };
    f.clickCell(man.grid(), 0, TfQdmMan::kColColour);
    // Colours are stored with red in the lowest byte, so QColor(255, 0, 0) becomes 0x0000FF.
    EXPECT_EQ(f.client.view().QDM.AQDMDATA[0].CCLR, 0x0000FFu);
    f.clickCell(man.grid(), 0, TfQdmMan::kColDelete);
    ASSERT_EQ(f.client.view().QDM.AQDMDATA.size(), 1);
    // The line hidden above has moved from index 1 to 0, which shows that the clicked row was the
    // one deleted.
    EXPECT_FALSE(f.client.view().QDM.AQDMDATA[0].LVIS);
    f.clickCell(man.grid(), 0, TfQdmMan::kColDelete);
    EXPECT_TRUE(f.client.view().QDM.AQDMDATA.isEmpty());
    EXPECT_FALSE(man.isVisible());
    // Switching the list off empties it.
    f.doubleClick({100, 100});
    // Only one double click came before this, so the list is switched off while a line is still
    // unfinished.
    f.tools.setMultiQdm(false);
    EXPECT_TRUE(f.client.view().QDM.AQDMDATA.isEmpty());
}

TEST(MapTools, ShiftOnFixOpensTheFixSelection)
{
    ToolsFixture f;
    oLinePath a, b;
    a.CDESC = QStringLiteral("ARTIP");
    a.NTYPE = 1;
    a.LVIS = true;
    b.CDESC = QStringLiteral("SUGOL");
    // Unlike ARTIP with type 1, a fix of this type cannot be switched on by the click on its row
    // below.
    b.NTYPE = 3;
    f.client.sector().RSECTOR.LFIX = {a, b};
    ToggleOutcome shiftFix;
    shiftFix.request = ToggleOutcome::NavaidSelection;
    // The value picks the list: 2 for the fixes, 0 for the VORs.
    shiftFix.value = 2;
    f.tools.toggleRequested(shiftFix);
    TfFilter& w = f.tools.navaidSelection();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.captionLabel()->text(), QStringLiteral("FIXES Selection"));
    ASSERT_EQ(w.grid()->rowCount(), 2);
    EXPECT_TRUE(w.button(QStringLiteral("Show Terminal"))->isVisible());
    f.clickCell(w.grid(), 0, TfFilter::kColShown);
    EXPECT_FALSE(f.client.sector().RSECTOR.LFIX[0].LVIS);
    f.clickCell(w.grid(), 1, TfFilter::kColShown); // never drawn: stays off
    EXPECT_FALSE(f.client.sector().RSECTOR.LFIX[1].LVIS);
    // Typing is turned into capitals and moves the current row to the match: "SU" finds SUGOL in
    // row 1.
    QTest::keyClicks(w.find(), QStringLiteral("su"));
    EXPECT_EQ(w.find()->text(), QStringLiteral("SU"));
    EXPECT_EQ(w.grid()->currentRow(), 1);
    // Shift on "VOR": the VOR list, without the fix buttons.
    shiftFix.value = 0;
    // The same window is filled anew, so the reference taken above still serves.
    f.tools.toggleRequested(shiftFix);
    EXPECT_EQ(w.captionLabel()->text(), QStringLiteral("VORs Selection"));
    EXPECT_FALSE(w.button(QStringLiteral("Show Terminal"))->isVisible());
}
