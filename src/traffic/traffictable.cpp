/*
 * Records are owned by the vector and looked up through a hash of raw pointers, so every append,
 * removal and clear changes both together. The generation counter moves on before a listener is
 * called, which means a listener already sees the finished state.
 */
#include "traffic/traffictable.h"

#include <algorithm>

namespace kelm {

oTraffic* TrafficTable::find(const QString& CCALL)
{
    return index_.value(CCALL, nullptr);
}

const oTraffic* TrafficTable::find(const QString& CCALL) const
{
    return index_.value(CCALL, nullptr);
}

qsizetype TrafficTable::indexOf(const QString& CCALL) const
{
    const oTraffic* t = find(CCALL);
    if (!t)
        return -1;
    // The index holds no positions, because a removal shifts the later ones, so the place is found
    // by comparing pointers.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == t)
            return qsizetype(i);
    return -1;
}

oTraffic* TrafficTable::append(const QString& CCALL)
{
    if (CCALL.isEmpty() || size() >= kMaxTraffic || index_.contains(CCALL))
        return nullptr;
    auto t = std::make_unique<oTraffic>();
    t->CCALL = CCALL;
    oTraffic* p = t.get();
    items_.push_back(std::move(t));
    index_.insert(CCALL, p);
    ++generation_;
    return p;
}

bool TrafficTable::remove(const QString& CCALL)
{
    oTraffic* t = index_.take(CCALL);
    if (!t)
        return false;
    // The record is kept until the listener has heard of it (the key it is told is its own).
    auto it = std::find_if(items_.begin(), items_.end(), [t](const auto& p) { return p.get() == t; });
    // Moving the owner out leaves an empty slot for erase to close without destroying the record.
    std::unique_ptr<oTraffic> gone = std::move(*it);
    items_.erase(it);
    ++generation_;
    if (onRemoved)
        onRemoved(gone->CCALL);
    return true;
}

void TrafficTable::clear()
{
    const bool had = !items_.empty();
    items_.clear();
    index_.clear();
    ++generation_;
    if (had && onCleared)
        onCleared();
}

} // namespace kelm
