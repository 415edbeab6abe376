/*
 * Entries carry the number of the paint that last used them, so beginPaint must run before that
 * paint's lookups.
 */
#include "radar/labelimagecache.h"

namespace kelm {

void LabelImageCache::beginPaint()
{
    ++paint_;
    // In paint 7, an entry used in paint 6 stays; one from 5 goes.
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->used + 1 < paint_ ? entries_.erase(it) : std::next(it);
}

const LabelImageCache::Entry* LabelImageCache::find(const QString& key)
{
    auto it = entries_.find(key);
    if (it == entries_.end())
        return nullptr;
    it->used = paint_;
    return &*it;
}

const LabelImageCache::Entry& LabelImageCache::insert(const QString& key, Entry entry)
{
    entry.used = paint_;
    return *entries_.insert(key, std::move(entry));
}

} // namespace kelm
