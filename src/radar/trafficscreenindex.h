#pragma once
// One view's screen index of the traffic: for each aircraft, where this view puts its label
// (NLNANG, NLNDST), where the last paint drew it (RPOSMDL, RPOSLBL, RPOSLABLINE, RPOSALT,
// RPOSSPD, RPOSWP, LPAINTED), which of its label lines the mouse is over (their LVIS), and
// the draw order of that paint. The main view and every inset own one each, so a label moved
// or a box recorded in one view leaves the others and the traffic table as they were.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <unordered_map>
#include <vector>


namespace kelm {

struct oTraffic;
class TrafficTable;

// A box on screen, view pixels: (FRX, FRY) top left, (TOX, TOY) bottom right; LVIS as its owner
// says. Small on purpose: every view keeps six per aircraft.
struct oScreenBox {
    double FRX = 0;
    double FRY = 0;
    double TOX = 0;
    double TOY = 0;
    bool LVIS = false;
};

struct TrafficViewEntry {
    double NLNANG = 0;    // label leader-line angle, degrees
    double NLNDST = 0.01; // label leader-line length, at least 0.01
    // Screen geometry of the last paint: label box, symbol box, leader-line end (FRX, FRY), and
    // the altitude, speed and waypoint lines (their LVIS: the mouse is over it).
    oScreenBox RPOSLBL, RPOSMDL, RPOSLABLINE, RPOSALT, RPOSSPD, RPOSWP;
    bool LPAINTED = false; // the last paint drew this aircraft (its boxes are current)
};

class TrafficScreenIndex {
public:
    // Where an aircraft new to this view starts its label: where `seed` (another view) has it
    // now, with the distance 0.01 when `labelAtTarget` (this view places its labels itself);
    // without a seed, or one that does not know it, as the traffic record gives it.
    void setSeed(const TrafficScreenIndex* seed, bool labelAtTarget)
    {
        seed_ = seed;
        labelAtTarget_ = labelAtTarget;
    }

    // The entry of an aircraft, made when this view meets it first.
    TrafficViewEntry& entry(const oTraffic& t);
    TrafficViewEntry* find(const QString& call);
    const TrafficViewEntry* find(const QString& call) const;
    // A label turned or dragged in this view.
    void setLabel(const QString& call, double angle, double dist);

    // Entries row by row in the table's order (looked up again only when the table changed).
    // Entries of aircraft gone from the table are dropped here too.
    void sync(const TrafficTable& table);
    // Row i of the table after sync().
    TrafficViewEntry& row(qsizetype i) { return *rows_[std::size_t(i)]; }

    // The last paint's call signs, topmost first (the mouse asks in this order).
    const QStringList& topmostFirst() const { return topmost_; }
    void setTopmostFirst(QStringList calls) { topmost_ = std::move(calls); }

    qsizetype size() const { return qsizetype(entries_.size()); }
    void clear();

private:
    // Node-based: an entry stays where it is while others come and go (rows_ points at them).
    std::unordered_map<QString, TrafficViewEntry> entries_;
    std::vector<TrafficViewEntry*> rows_;
    const TrafficTable* rowsTable_ = nullptr;
    quint64 rowsGeneration_ = 0;
    bool rowsKnown_ = false;
    QStringList topmost_;
    const TrafficScreenIndex* seed_ = nullptr;
    bool labelAtTarget_ = false;
};

} // namespace kelm
