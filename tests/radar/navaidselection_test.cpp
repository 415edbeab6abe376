// The controller's choice of navaids: which flags each control changes, the find text, and a
// hidden VOR gone from the map (also from a map already cached).
#include <gtest/gtest.h>

#include <QPainter>

#include "mapfixture.h"
#include "sector/navaidselection.h"

using namespace kelm;
using namespace kelm::test;

namespace {

// By the results expected below, type 0 answers to Enroute, 1 to Terminal, 2 to both and 3 to
// neither, while the boundary flag works apart from the type.
oLinePath fix(const QString& name, int type, bool boundary, bool shown)
{
    oLinePath p;
    p.FRGEO = p.TOGEO = FGEOTOSTR(52.0, 5.0);
    p.CDESC = name;
    p.NTYPE = type;
    p.LBOUND = boundary;
    p.LVIS = shown;
    return p;
}

QList<bool> flags(const LinePathArray& list)
{
    QList<bool> out;
    for (const SectorItem& i : list)
        out << i.LVIS;
    return out;
}

} // namespace

TEST(NavaidSelection, EachControlChangesItsFixes)
{
    // Builds a new sector for each case, all fixes hidden, so no case starts from flags another
    // one left.
    auto fixes = [] {
        oSector s;
        s.LFIX = {fix("ENR", 0, false, false), fix("TRM", 1, true, false), fix("BOTH", 2, false, false),
                  fix("NEVER", 3, true, false)};
        return s;
    };
    // The expected flags follow the order of LFIX. Boundary gives {false, true, false, true}
    // because TRM and NEVER carry the boundary flag, the one way here to show a type 3 fix.
    struct Case {
        const char* name;
        std::function<void(oSector&)> act;
        QList<bool> expected;
    } cases[] = {
        {"Show Terminal", [](oSector& s) { toggleFixGroup(s, FixGroup::Terminal); }, {false, true, true, false}},
        {"Show / Hide Enroute", [](oSector& s) { toggleFixGroup(s, FixGroup::Enroute); }, {true, false, true, false}},
        {"Show / Hide boundary", [](oSector& s) { toggleFixGroup(s, FixGroup::Boundary); }, {false, true, false, true}},
        {"SELECT ALL", [](oSector& s) { selectAllNavaids(s, NavaidType::Fix, true); }, {true, true, true, false}},
        {"a click on each", [](oSector& s) { for (int i = 0; i < 4; ++i) toggleNavaid(s, NavaidType::Fix, i); },
         {true, true, true, false}},
        {"a click out of range", [](oSector& s) { toggleNavaid(s, NavaidType::Fix, 9); }, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        oSector s = fixes();
        c.act(s);
        EXPECT_EQ(flags(s.LFIX), c.expected) << c.name;
        EXPECT_EQ(s.LFIX[1].CDESC, QStringLiteral("TRM")) << c.name; // the items themselves stay
    }
    // Clearing starts from a full selection; on hidden fixes it would pass without doing anything.
    oSector s = fixes();
    selectAllNavaids(s, NavaidType::Fix, true);
    selectAllNavaids(s, NavaidType::Fix, false);
    EXPECT_EQ(flags(s.LFIX), QList<bool>({false, false, false, false}));
    // FIND: the last identifier that begins with the text; empty: the first row.
    EXPECT_EQ(findNavaid(s.LFIX, QStringLiteral("B")), 2);
    // NEVER also contains an E, but only the start of the name counts, so ENR at 0 is the match.
    EXPECT_EQ(findNavaid(s.LFIX, QStringLiteral("E")), 0);
    EXPECT_EQ(findNavaid(s.LFIX, QString()), 0);
    EXPECT_EQ(findNavaid(s.LFIX, QStringLiteral("X")), -1);
    EXPECT_EQ(navaidSelectionCaption(NavaidType::Ndb), QStringLiteral("NDBs Selection"));
}

TEST(NavaidSelection, HiddenVorIsNotDrawn)
{
    MapFixture f(8.0);
    f.settings.LVORL = false;
    f.colors.CL_VOR = kInk;
    const QPointF at(250, 120);
    oLinePath vor = f.point(at, QStringLiteral("SPL"));
    vor.FREQ = QStringLiteral("108.40");
    f.sector.LVOR.append(vor);
    f.sector.LVOR.append(f.point({100, 200}, QStringLiteral("PAM")));
    // One renderer serves both paints, so its cached map is still there when the VOR is hidden.
    MapRenderer r;
    QImage img(kW, kH, QImage::Format_RGB32);
    auto paint = [&] {
        // Wiped each time, or pixels of the first paint would still count as a drawn VOR.
        img.fill(Qt::black);
        QPainter p(&img);
        r.paint(p, f.scene());
    };
    paint();
    // Unless the VOR was drawn first, its later absence would prove nothing.
    ASSERT_TRUE(drawnNear(img, int(at.x()), int(at.y()), 3));
    ASSERT_TRUE(toggleNavaid(f.sector, NavaidType::Vor, 0));
    paint(); // the cached map must notice
    EXPECT_FALSE(drawnNear(img, int(at.x()), int(at.y()), 6));
    // The second VOR must stay, which rules out an empty map as the reason the first is gone.
    EXPECT_TRUE(drawnNear(img, 100, 200, 3));
    EXPECT_EQ(f.sector.LVOR.extra(0).FREQ, QStringLiteral("108.40"));
}
