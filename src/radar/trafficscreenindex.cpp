/*
 * Keeps one view's label placement per aircraft, keyed by call sign, so the placement does not
 * depend on where a record sits in the table. Entries are made on first request; sync() then lines
 * up pointers to them with the table's rows, and must run before row() is used. A new entry clears
 * rowsKnown_, which forces the next sync() to rebuild.
 */
#include "radar/trafficscreenindex.h"

#include "traffic/traffictable.h"

namespace kelm {

TrafficViewEntry& TrafficScreenIndex::entry(const oTraffic& t)
{
    auto it = entries_.find(t.CCALL);
    if (it != entries_.end())
        return it->second;
    TrafficViewEntry e;
    // Only angle and distance come from the seed; the screen boxes start empty because they belong
    // to the other view's paint.
    const TrafficViewEntry* from = seed_ ? seed_->find(t.CCALL) : nullptr;
    e.NLNANG = from ? from->NLNANG : t.labelStartAngle;
    e.NLNDST = from && !labelAtTarget_ ? from->NLNDST : 0.01;
    rowsKnown_ = false;
    return entries_.emplace(t.CCALL, e).first->second;
}

TrafficViewEntry* TrafficScreenIndex::find(const QString& call)
{
    auto it = entries_.find(call);
    return it == entries_.end() ? nullptr : &it->second;
}

const TrafficViewEntry* TrafficScreenIndex::find(const QString& call) const
{
    auto it = entries_.find(call);
    return it == entries_.end() ? nullptr : &it->second;
}

void TrafficScreenIndex::setLabel(const QString& call, double angle, double dist)
{
    // A call sign not met before gets its entry here, so a later entry() finds this placement and
    // ignores the seed.
    auto [it, added] = entries_.try_emplace(call);
    it->second.NLNANG = angle;
    it->second.NLNDST = dist;
    if (added)
        rowsKnown_ = false;
}

void TrafficScreenIndex::sync(const TrafficTable& table)
{
    if (rowsKnown_ && rowsTable_ == &table && rowsGeneration_ == table.generation()
        && rows_.size() == std::size_t(table.size()))
        return;
    // Aircraft gone from the table take their entries with them.
    if (entries_.size() > std::size_t(2 * table.size() + 64)) {
        // With 100 aircraft the sweep starts at 265 entries; until then an aircraft that leaves
        // and returns keeps its label placement.
        for (auto it = entries_.begin(); it != entries_.end();)
            it = table.find(it->first) ? std::next(it) : entries_.erase(it);
    }
    rows_.resize(std::size_t(table.size()));
    for (qsizetype i = 0; i < table.size(); ++i)
        rows_[std::size_t(i)] = &entry(table[i]);
    // Set only after the loop, since entry() clears it for every aircraft it adds.
    rowsKnown_ = true;
    rowsTable_ = &table;
    rowsGeneration_ = table.generation();
}

void TrafficScreenIndex::clear()
{
    entries_.clear();
    // The rows point into the entries just erased, so they must go too.
    rows_.clear();
    rowsKnown_ = false;
    topmost_.clear();
}

} // namespace kelm
