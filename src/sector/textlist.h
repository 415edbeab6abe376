#pragma once
// An ordered list of 8-bit text lines, as a sector stores the raw lines of each item kind.
//
// Large sectors hold a million lines and more, so lines are packed into shared byte blocks
// instead of one heap string each (a quarter of the memory of a QStringList); lines read from a
// file point into the file's bytes, which the list then keeps. The list is
// implicitly shared like Qt's containers: copying it is cheap, and a parse running on worker
// threads can read a copy while the GUI thread keeps its own.
//
// Every line may carry its origin (file and line number), which the sector checker prints.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "sector/bytelines.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelm {

// Where a stored line came from: index into the sector's list of read files, 1-based line.
struct LineOrigin {
    std::int32_t file = -1;
    std::int32_t line = 0;
};

class TextList {
public:
    TextList();

    qsizetype size() const { return d_->count; }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return d_->count == 0; }

    // The bytes of line i, valid as long as this list (or a copy of it) is alive and unchanged.
    QByteArrayView at(qsizetype i) const;
    QByteArrayView operator[](qsizetype i) const { return at(i); }
    // Line i decoded from UTF-8 (sector files are ASCII; text fields may carry UTF-8).
    QString text(qsizetype i) const;
    LineOrigin origin(qsizetype i) const;

    void append(QByteArrayView line, LineOrigin origin = {});
    // Appends a line that lies in `bytes` without copying it: the list keeps the bytes alive.
    // A line outside them is copied.
    void append(QByteArrayView line, const FileBytes& bytes, LineOrigin origin);
    // Appends every line of `other` with its origin, taking over its text blocks when nobody
    // else holds them (readers working in parallel join their lists with this).
    void append(TextList&& other);
    // Replaces the text of line i, keeping its origin.
    void replace(qsizetype i, QByteArrayView line);
    void clear();

    // Bytes held by the list (text blocks and the line index), for the load report.
    qsizetype memoryUsed() const;

private:
    // Sixteen bytes a line: the origin is packed (files up to 255, lines up to 16 million;
    // beyond that the origin is unknown).
    struct Line {
        const char* text;
        std::uint32_t length;
        std::uint32_t origin; // file << 24 | line, or ~0 when unknown
    };
    static constexpr qsizetype kPageBits = 10; // the line index grows in pages: no copying
    static constexpr qsizetype kPageSize = qsizetype(1) << kPageBits;
    struct Data {
        std::vector<std::unique_ptr<char[]>> blocks;
        std::vector<std::unique_ptr<Line[]>> pages;
        qsizetype count = 0;
        Line& line(qsizetype i) { return pages[size_t(i >> kPageBits)][size_t(i & (kPageSize - 1))]; }
        void push(const Line& l);
        // The first page grows up to a full page: most lists of a small sector hold a few lines.
        qsizetype firstPageLines = 0;
        char* fill = nullptr;      // next free byte of the last block
        std::size_t blockFree = 0; // bytes left in the last block
        std::size_t blockBytes = 0;
        char* store(QByteArrayView bytes);
        std::vector<FileBytes> files; // bytes that lines point into, besides the blocks
        std::size_t sharedBytes = 0;  // bytes of the lines held in them
    };
    void detach();
    // Lists start out sharing one empty Data: a sector has dozens of lists, most stay empty.
    static const std::shared_ptr<Data>& emptyData();

    std::shared_ptr<Data> d_;
};

} // namespace kelm
