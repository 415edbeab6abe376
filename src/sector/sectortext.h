#pragma once
// Small helpers for the 8-bit text of sector and include files: blanks, case, numbers and the
// strict ';' field split. They work on byte views and allocate nothing, because they run for
// every line of a sector of a million lines.
#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

namespace kelm::sectortext {

// Blanks are every byte up to and including the space, as the file format has always trimmed.
inline bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
QByteArrayView trimmed(QByteArrayView s);
QByteArrayView trimmedRight(QByteArrayView s);
bool startsWith(QByteArrayView s, QByteArrayView prefix);
// ASCII case-insensitive comparisons (file keys and names are ASCII).
bool equalsNoCase(QByteArrayView a, QByteArrayView b);
bool endsWithNoCase(QByteArrayView s, QByteArrayView suffix);
QByteArray toUpperAscii(QByteArrayView s);

// A decimal number as the file format writes it: optional sign, digits with an optional '.',
// optional exponent; nothing else (no blanks, no thousands separators, no "inf"/"nan").
std::optional<double> toDecimal(QByteArrayView s);
// A whole number in decimal, optional sign, within 32 bits.
std::optional<int> toInteger(QByteArrayView s);
// The first n characters of a UTF-8 text field (the records cut their texts to fixed widths).
QString toText(QByteArrayView s, int maxChars);

// The fields of one line split strictly at ';': every ';' separates, empty fields are kept and
// nothing is trimmed. Only the first kFront and the last kBack fields are kept as views, so
// that a garbage line of a hundred million separators costs no memory.
class Fields {
public:
    static constexpr int kFront = 12;
    static constexpr int kBack = 4;

    explicit Fields(QByteArrayView line);
    // Number of fields: one more than the number of ';'.
    qsizetype count() const { return count_; }
    // Field i counted from 0; empty beyond the line's fields.
    QByteArrayView operator[](qsizetype i) const;
    // Field k counted from the end: fromEnd(1) is the last field, fromEnd(2) the second-last.
    QByteArrayView fromEnd(qsizetype k) const;

private:
    std::array<QByteArrayView, kFront> front_{};
    std::array<QByteArrayView, kBack> back_{}; // back_[0] = last field
    qsizetype count_ = 0;
};

} // namespace kelm::sectortext
