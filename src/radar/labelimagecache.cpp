#include "radar/labelimagecache.h"

namespace kelm {

void LabelImageCache::beginPaint()
{
    previous_ = std::move(current_);
    current_.clear();
}

const LabelImageCache::Entry* LabelImageCache::find(const QString& key)
{
    auto it = current_.constFind(key);
    if (it != current_.cend())
        return &*it;
    auto old = previous_.find(key);
    if (old == previous_.end())
        return nullptr;
    auto moved = current_.insert(key, std::move(*old));
    previous_.erase(old);
    return &*moved;
}

const LabelImageCache::Entry& LabelImageCache::insert(const QString& key, Entry entry)
{
    return *current_.insert(key, std::move(entry));
}

void LabelImageCache::clear()
{
    current_.clear();
    previous_.clear();
}

} // namespace kelm
