/*
 * Trims, compares, converts and splits byte views of text lines, with no state shared between
 * calls. Fields scans a line forwards for its leading fields and the field count, then backwards
 * for the trailing ones. Its views, like those of the trimming functions, point into the caller's
 * bytes, which must outlive them. The number parsers accept their input only as a whole, so blanks
 * have to be trimmed before.
 */
#include "sector/sectortext.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace kelm::sectortext {

QByteArrayView trimmed(QByteArrayView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    // Stopping at b keeps an all-blank input from running past its start; it ends as an empty
    // view.
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

QByteArrayView trimmedRight(QByteArrayView s)
{
    qsizetype e = s.size();
    while (e > 0 && isBlank(s[e - 1]))
        --e;
    return s.first(e);
}

bool startsWith(QByteArrayView s, QByteArrayView prefix)
{
    // The size test must come first, or memcmp would read past the end of a short line.
    return s.size() >= prefix.size() && std::memcmp(s.data(), prefix.data(), size_t(prefix.size())) == 0;
}

static inline char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool equalsNoCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i]))
            return false;
    }
    return true;
}

bool endsWithNoCase(QByteArrayView s, QByteArrayView suffix)
{
    return s.size() >= suffix.size() && equalsNoCase(s.last(suffix.size()), suffix);
}

QByteArray toUpperAscii(QByteArrayView s)
{
    QByteArray out(s.data(), s.size());
    for (char& c : out)
        c = upper(c);
    return out;
}

std::optional<double> toDecimal(QByteArrayView s)
{
    if (s.isEmpty() || s.size() > 64)
        return std::nullopt;
    const char* p = s.data();
    const char* end = p + s.size();
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Validate the shape ourselves: from_chars would also take "inf", "nan" and hex forms.
    const char* q = p;
    // One digit on either side of the point is enough: "5." and ".5" pass, while "." and a lone
    // sign fail.
    bool digits = false;
    while (q < end && *q >= '0' && *q <= '9') {
        ++q;
        digits = true;
    }
    if (q < end && *q == '.') {
        ++q;
        while (q < end && *q >= '0' && *q <= '9') {
            ++q;
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    if (q < end && (*q == 'e' || *q == 'E')) {
        ++q;
        if (q < end && (*q == '+' || *q == '-'))
            ++q;
        const char* expStart = q;
        while (q < end && *q >= '0' && *q <= '9')
            ++q;
        if (q == expStart)
            return std::nullopt;
    }
    if (q != end)
        return std::nullopt;
    // from_chars takes no leading '+', so p already stands behind the sign: "-12.5" is parsed as
    // 12.5 and negated at the end. A number too large for a double, such as 1e999, comes back as
    // an error and gives nullopt.
    double value = 0;
    const auto res = std::from_chars(p, end, value, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<int> toInteger(QByteArrayView s)
{
    if (s.isEmpty() || s.size() > 16)
        return std::nullopt;
    const char* p = s.data();
    const char* end = p + s.size();
    // from_chars reads a '-' itself but refuses a '+', so only the '+' is skipped here.
    if (*p == '+')
        ++p;
    int value = 0;
    const auto res = std::from_chars(p, end, value, 10);
    if (res.ec != std::errc() || res.ptr != end || p == end)
        return std::nullopt;
    return value;
}

QString toText(QByteArrayView s, int maxChars)
{
    if (s.isEmpty())
        return {};
    // A UTF-8 character has at least one byte: cutting the bytes first bounds the work.
    QString text = QString::fromUtf8(s.first(std::min<qsizetype>(s.size(), qsizetype(maxChars) * 4)));
    if (text.size() > maxChars)
        text.truncate(maxChars);
    return text;
}

Fields::Fields(QByteArrayView line)
{
    const char* data = line.data();
    const qsizetype n = line.size();
    qsizetype start = 0;
    qsizetype index = 0;
    // Front fields.
    while (true) {
        // After a trailing ';' start equals n, and the missing hit then stores one last empty
        // field: "a;" has two fields, and an empty line has one.
        const void* hit = n > start ? std::memchr(data + start, ';', size_t(n - start)) : nullptr;
        const qsizetype stop = hit ? static_cast<const char*>(hit) - data : n;
        if (index < kFront)
            front_[size_t(index)] = QByteArrayView(data + start, stop - start);
        ++index;
        if (!hit)
            break;
        start = stop + 1;
        // Example with 14 fields, so 13 separators: index is 12 here, the loop finds the one ';'
        // left and makes it 13, and the final step adds the last field for 14.
        if (index >= kFront) {
            // Count the rest without keeping views.
            for (qsizetype i = start; i < n; ++i) {
                if (data[i] == ';')
                    ++index;
            }
            ++index;
            break;
        }
    }
    count_ = index;
    // Back fields, scanning from the end.
    qsizetype stop = n;
    // Short lines fill both arrays: "a;b;c" gives back_ "c", "b", "a". The bound on count_ leaves
    // the other entries empty.
    for (int k = 0; k < kBack && k < count_; ++k) {
        qsizetype i = stop;
        while (i > 0 && data[i - 1] != ';')
            --i;
        back_[size_t(k)] = QByteArrayView(data + i, stop - i);
        stop = i - 1;
        if (stop < 0)
            break;
    }
}

QByteArrayView Fields::operator[](qsizetype i) const
{
    if (i < 0 || i >= count_)
        return {};
    if (i < kFront)
        return front_[size_t(i)];
    // Fields between the two arrays are not kept: of 20 fields, 0 to 11 come from front_, 16 to 19
    // from back_, and 12 to 15 read as empty.
    const qsizetype k = count_ - i; // 1 = last
    if (k <= kBack)
        return back_[size_t(k - 1)];
    return {};
}

QByteArrayView Fields::fromEnd(qsizetype k) const
{
    if (k < 1 || k > count_)
        return {};
    if (k <= kBack)
        return back_[size_t(k - 1)];
    return (*this)[count_ - k];
}

} // namespace kelm::sectortext
