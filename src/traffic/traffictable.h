#pragma once
// The traffic table ATRAF: aircraft in order of first appearance, found by call sign through an
// index. The order never changes but by additions and removals (a view draws the selected one
// last on its own). Records live at stable addresses (the table holds them by pointer), so a
// reference taken from find() stays valid until that record is removed.
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "traffic/traffic.h"

namespace kelm {

class TrafficTable {
public:
    // More aircraft than this are not taken in: a peer cannot grow the table without bound.
    static constexpr qsizetype kMaxTraffic = 10000;

    qsizetype size() const { return qsizetype(items_.size()); }
    bool isEmpty() const { return items_.empty(); }

    oTraffic& operator[](qsizetype i) { return *items_[std::size_t(i)]; }
    const oTraffic& operator[](qsizetype i) const { return *items_[std::size_t(i)]; }

    oTraffic* find(const QString& CCALL);
    const oTraffic* find(const QString& CCALL) const;
    qsizetype indexOf(const QString& CCALL) const;

    // Appends a new record with that call sign; nullptr when the call sign is already there,
    // is empty or the table is full.
    oTraffic* append(const QString& CCALL);
    // Removes the record of that call sign, keeping the order of the others.
    bool remove(const QString& CCALL);
    void clear();

    // Range-for over the records.
    template <class It, class T>
    struct Iter {
        It it;
        T& operator*() const { return **it; }
        Iter& operator++() { ++it; return *this; }
        bool operator!=(const Iter& o) const { return it != o.it; }
    };
    using iterator = Iter<std::vector<std::unique_ptr<oTraffic>>::iterator, oTraffic>;
    using const_iterator = Iter<std::vector<std::unique_ptr<oTraffic>>::const_iterator, const oTraffic>;
    iterator begin() { return { items_.begin() }; }
    iterator end() { return { items_.end() }; }
    const_iterator begin() const { return { items_.cbegin() }; }
    const_iterator end() const { return { items_.cend() }; }

    // Told of every record removed, whoever removes it (the refresh pass ages traffic out too),
    // and of the table emptied: the traffic hub turns them into its row signals.
    std::function<void(const QString& CCALL)> onRemoved;
    std::function<void()> onCleared;

    // Changes with every append and removal (windows listing the table key on it).
    quint64 generation() const { return generation_; }

private:
    std::vector<std::unique_ptr<oTraffic>> items_;
    QHash<QString, oTraffic*> index_;
    quint64 generation_ = 0;
};

} // namespace kelm
