/*
 * Stores lines of text as small records in pages, with the text itself either copied into blocks
 * or left in the bytes of a file. Copies of a list share one Data, so the methods that change
 * lines call detach() first to get a Data of their own. Blocks and file bytes stay put while lines
 * are added, which is what keeps the text pointers in the records valid.
 */
#include "sector/textlist.h"

#include <algorithm>
#include <cstring>

namespace kelm {

namespace {
// Blocks start small (a small sector has fifty mostly tiny lists) and grow for big ones.
constexpr std::size_t kSmallBlock = 4 * 1024;
constexpr std::size_t kLargeBlock = 512 * 1024;
} // namespace

// Default lists share this one Data and need no allocation. The static reference keeps its use
// count above 1 for any list that holds it, so detach() and clear() leave it unmodified.
const std::shared_ptr<TextList::Data>& TextList::emptyData()
{
    static const std::shared_ptr<Data> empty = std::make_shared<Data>();
    return empty;
}

TextList::TextList()
    : d_(emptyData())
{
}

char* TextList::Data::store(QByteArrayView bytes)
{
    const std::size_t n = std::size_t(bytes.size());
    if (n == 0)
        return nullptr;
    if (n > blockFree) {
        // Blocks are small until 64 KiB have been allocated, then large. A text longer than the
        // wanted size gets a block of exactly its own length, and what was free in the previous
        // block stays unused.
        const std::size_t want = blockBytes < 16 * kSmallBlock ? kSmallBlock : kLargeBlock;
        const std::size_t size = std::max(n, want);
        blocks.emplace_back(new char[size]);
        blockBytes += size;
        fill = blocks.back().get();
        blockFree = size;
    }
    char* dest = fill;
    std::memcpy(dest, bytes.data(), n);
    fill += n;
    blockFree -= n;
    return dest;
}

void TextList::Data::push(const Line& l)
{
    if (count < kPageSize) {
        // The first page grows 16, 32, 64 and so on up to kPageSize; later pages are allocated at
        // full size. Growing moves the records, so a reference to a Line must not be held across a
        // push.
        if (count == firstPageLines) {
            const qsizetype grown = std::min(kPageSize, std::max<qsizetype>(16, 2 * firstPageLines));
            std::unique_ptr<Line[]> page(new Line[size_t(grown)]);
            if (count > 0)
                std::memcpy(page.get(), pages[0].get(), size_t(count) * sizeof(Line));
            if (pages.empty())
                pages.push_back(std::move(page));
            else
                pages[0] = std::move(page);
            firstPageLines = grown;
        }
    } else if ((count & (kPageSize - 1)) == 0) {
        pages.emplace_back(new Line[kPageSize]);
    }
    line(count) = l;
    ++count;
}

namespace {
constexpr std::uint32_t kNoOrigin = 0xFFFFFFFFu;

std::uint32_t packOrigin(LineOrigin o)
{
    if (o.file < 0 || o.file > 254 || o.line < 0 || o.line > 0xFFFFFF)
        return kNoOrigin;
    return (std::uint32_t(o.file) << 24) | std::uint32_t(o.line);
}
} // namespace

void TextList::detach()
{
    if (d_.use_count() == 1)
        return;
    auto copy = std::make_shared<Data>();
    // Each text is copied into the new blocks, even one that pointed into a file, so the copy
    // needs no entry in files.
    for (qsizetype i = 0; i < d_->count; ++i) {
        const Line& l = d_->line(i);
        char* text = copy->store(QByteArrayView(l.text, qsizetype(l.length)));
        copy->push({text, l.length, l.origin});
    }
    d_ = std::move(copy);
}

QByteArrayView TextList::at(qsizetype i) const
{
    const Line& l = d_->line(i);
    return QByteArrayView(l.text, qsizetype(l.length));
}

QString TextList::text(qsizetype i) const
{
    return QString::fromUtf8(at(i));
}

LineOrigin TextList::origin(qsizetype i) const
{
    const std::uint32_t o = d_->line(i).origin;
    if (o == kNoOrigin)
        return {};
    return {std::int32_t(o >> 24), std::int32_t(o & 0xFFFFFF)};
}

void TextList::append(QByteArrayView line, LineOrigin origin)
{
    detach();
    // Lines beyond 4 GiB cannot come from a line reader that holds a line in memory.
    const auto length = std::uint32_t(std::min<qsizetype>(line.size(), UINT32_MAX));
    char* text = d_->store(line.first(qsizetype(length)));
    d_->push({text, length, packOrigin(origin)});
}

void TextList::append(QByteArrayView line, const FileBytes& bytes, LineOrigin origin)
{
    // A line outside these bytes must be copied, since keeping the file would not keep its text.
    if (!bytes.contains(line) || line.size() > qsizetype(UINT32_MAX)) {
        append(line, origin);
        return;
    }
    detach();
    // Comparing with the last entry is enough when lines arrive file by file; the file is then
    // listed once.
    if (d_->files.empty() || !d_->files.back().sameAs(bytes))
        d_->files.push_back(bytes);
    d_->sharedBytes += std::size_t(line.size());
    d_->push({line.data(), std::uint32_t(line.size()), packOrigin(origin)});
}

void TextList::append(TextList&& other)
{
    if (other.isEmpty())
        return;
    // The swap hands this list's own empty Data to the other one, so no record is copied.
    if (isEmpty() && other.d_.use_count() == 1) {
        std::swap(d_, other.d_);
        return;
    }
    if (other.d_.use_count() != 1) {
        // Other owners still need these blocks, so they cannot be moved out. The local copy holds
        // the Data while append() changes this list, and `other` keeps its lines.
        const TextList copy = other;
        for (qsizetype i = 0; i < copy.size(); ++i)
            append(copy.at(i), copy.origin(i));
        return;
    }
    detach();
    Data& from = *other.d_;
    // The blocks keep their addresses when moved: the lines still point into them. The last
    // block of this list stays the one that new lines fill.
    for (auto& block : from.blocks)
        d_->blocks.push_back(std::move(block));
    d_->blockBytes += from.blockBytes;
    for (FileBytes& bytes : from.files) {
        if (d_->files.empty() || !d_->files.back().sameAs(bytes))
            d_->files.push_back(std::move(bytes));
    }
    d_->sharedBytes += from.sharedBytes;
    for (qsizetype i = 0; i < from.count; ++i)
        d_->push(from.line(i));
    other.clear();
}

void TextList::replace(qsizetype i, QByteArrayView line)
{
    detach();
    const auto length = std::uint32_t(std::min<qsizetype>(line.size(), UINT32_MAX));
    Line& l = d_->line(i);
    // The old text stays in its block until the Data is cleared or freed, and the line keeps its
    // origin.
    l.text = d_->store(line.first(qsizetype(length)));
    l.length = length;
}

void TextList::clear()
{
    if (d_.use_count() == 1) {
        d_->pages.clear();
        d_->firstPageLines = 0;
        d_->count = 0;
        d_->blocks.clear();
        // With no free bytes, the next store() allocates a block instead of writing through a
        // pointer into a freed one.
        d_->blockFree = 0;
        d_->blockBytes = 0;
        d_->fill = nullptr;
        d_->files.clear();
        d_->sharedBytes = 0;
    } else {
        d_ = emptyData();
    }
}

qsizetype TextList::memoryUsed() const
{
    // Only the first page can be shorter than kPageSize, so it is counted by firstPageLines.
    // Shared text counts by line length, not by the size of the whole file.
    const std::size_t pageLines = d_->pages.empty() ? 0 : std::size_t(d_->firstPageLines + qsizetype(d_->pages.size() - 1) * kPageSize);
    return qsizetype(d_->blockBytes + d_->sharedBytes + pageLines * sizeof(Line));
}

} // namespace kelm
