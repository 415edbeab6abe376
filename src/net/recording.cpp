/*
 * Turns protocol lines into recording text and back, and does the same for the times a user types
 * or reads. The writer escapes control bytes and backslashes so that each protocol line stays on
 * one file line, and the parser undoes this while checking time, direction, escapes and size in
 * the order they stand in the line. No state is kept between calls, so a caller may hand over
 * lines in any order, and rising times are not checked here.
 */
#include "net/recording.h"

#include <QStringList>

namespace kelm {

namespace {

// The argument must be unsigned: as a signed char, bytes from 0x80 up would be negative and count
// as below 0x20. As it is, the bytes of multi-byte UTF-8 characters pass unescaped and stay
// readable.
bool needsEscape(unsigned char c)
{
    return c < 0x20 || c == 0x7f || c == '\\';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// The prefix is built from its last character backwards, because the digits come out lowest first:
// 1530 ms gives 0, 3, 5, then the point, then 1, which reads "1.530". Even the largest qint64
// needs only 16 digits for the seconds, so 32 bytes suffice.
void appendRecordingLine(QByteArray& out, qint64 ms, char dir, const QString& line)
{
    if (ms < 0)
        ms = 0;
    // "S.mmm": written by hand, this runs for every protocol line while recording.
    char head[32];
    char* p = head + sizeof head;
    *--p = ' ';
    *--p = dir;
    *--p = ' ';
    qint64 frac = ms % 1000;
    for (int i = 0; i < 3; ++i, frac /= 10)
        *--p = char('0' + frac % 10);
    *--p = '.';
    qint64 secs = ms / 1000;
    // A do loop, so that times below one second still get their "0" before the point.
    do {
        *--p = char('0' + secs % 10);
        secs /= 10;
    } while (secs > 0);
    out.append(p, head + sizeof head - p);

    const QByteArray bytes = line.toUtf8();
    const char* b = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype run = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        if (!needsEscape(c))
            continue;
        // Unescaped bytes are copied as whole runs, and `run` marks where the next one starts. The
        // copy after the loop takes the last run, which is the whole line when nothing was
        // escaped.
        out.append(b + run, i - run);
        static const char hex[] = "0123456789abcdef";
        const char esc[4] = { '\\', 'x', hex[c >> 4], hex[c & 15] };
        out.append(esc, 4);
        run = i + 1;
    }
    out.append(b + run, n - run);
    out.append('\n');
}

bool isRecordingHeader(QByteArrayView firstLine)
{
    // A file with CR LF line ends leaves the CR here when it is split at LF.
    if (firstLine.endsWith('\r'))
        firstLine.chop(1);
    return firstLine == QByteArrayView(kRecordingMagic);
}

std::optional<oRecordedLine> parseRecordingLine(QByteArrayView fileLine, QString* error)
{
    auto bad = [error](const QString& why) -> std::optional<oRecordedLine> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Cleared first, since an empty `error` is how the caller tells a skipped line from a refused
    // one.
    if (error)
        error->clear();
    QByteArrayView s = fileLine;
    if (s.endsWith('\r'))
        s.chop(1);
    // Tested before the length, so an overlong comment is skipped rather than refused.
    if (s.trimmed().isEmpty() || s.startsWith('#'))
        return std::nullopt;
    if (s.size() > kRecordingMaxFileLineBytes)
        return bad(QStringLiteral("line too long"));

    // Time: digits, optionally "." and up to three digits.
    qsizetype i = 0;
    qint64 secs = 0;
    const qsizetype digitsFrom = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        secs = secs * 10 + (s[i] - '0');
        // Checked after each digit, so a long run of digits is refused before `secs` can overflow.
        if (secs > kRecordingMaxMs / 1000)
            return bad(QStringLiteral("time out of range"));
        ++i;
    }
    if (i == digitsFrom)
        return bad(QStringLiteral("no time at the start"));
    qint64 ms = secs * 1000;
    if (i < s.size() && s[i] == '.') {
        ++i;
        // The weight of the next decimal: "1.5" adds 5 * 100 and gives 1500 ms, "1.053" adds 0, 50
        // and 3. After three digits it is 0, which refuses a fourth.
        int scale = 100;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            if (scale == 0)
                return bad(QStringLiteral("time has more than three decimals"));
            ms += (s[i] - '0') * scale;
            scale /= 10;
            ++i;
        }
    }
    // The size test must come first, as it guards the three index reads after it.
    if (i + 3 > s.size() || s[i] != ' ' || (s[i + 1] != '<' && s[i + 1] != '>') || s[i + 2] != ' ')
        return bad(QStringLiteral("no direction (\" < \" or \" > \") after the time"));
    oRecordedLine r;
    r.ms = ms;
    r.dir = s[i + 1];
    i += 3;

    QByteArray text;
    text.reserve(s.size() - i);
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\r' || c == '\n' || c == '\0')
            return bad(QStringLiteral("holds a line break or NUL, which would split it on the wire"));
        if (c != '\\') {
            text.append(c);
            continue;
        }
        // An escape takes four characters, so three must follow the backslash. A plain backslash
        // is refused, because the writer always escapes it.
        if (i + 3 >= s.size() || s[i + 1] != 'x')
            return bad(QStringLiteral("broken \\x escape"));
        const int h = hexValue(s[i + 2]);
        const int l = hexValue(s[i + 3]);
        if (h < 0 || l < 0)
            return bad(QStringLiteral("broken \\x escape"));
        const char decoded = char(h * 16 + l);
        if (decoded == '\r' || decoded == '\n' || decoded == '\0')
            return bad(QStringLiteral("escape \\x%1 is a line break or NUL, which would split the line on the wire")
                           .arg(QString::fromLatin1(s.sliced(i + 2, 2))));
        text.append(decoded);
        i += 3;
    }
    if (text.isEmpty())
        return bad(QStringLiteral("empty protocol line"));
    // Measured after decoding, in UTF-8 bytes: a "\x09" counts as one, not four.
    if (text.size() > kRecordingMaxLineBytes)
        return bad(QStringLiteral("protocol line too long"));
    r.line = QString::fromUtf8(text);
    return r;
}

// Each part multiplies what came before by 60: "1:02:03" runs 1, 62, 3723 seconds. Only the last
// part may have decimals, and only the first may reach 60 or more, so "754.5" is accepted and
// "1:75" is not.
std::optional<qint64> parseRecordingTime(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.isEmpty() || parts.size() > 3)
        return std::nullopt;
    double total = 0;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        bool ok = false;
        const bool last = k == parts.size() - 1;
        const double v = last ? parts[k].toDouble(&ok) : double(parts[k].toUInt(&ok));
        if (!ok || v < 0 || (k > 0 && v >= 60) || parts[k].isEmpty())
            return std::nullopt;
        total = total * 60 + v;
    }
    const double ms = total * 1000;
    if (!(ms >= 0) || ms > double(kRecordingMaxMs))
        return std::nullopt;
    return qint64(ms + 0.5);
}

// Cuts to tenths instead of rounding: 754567 ms is 7545 tenths and gives "12:34.5". From one hour
// on the hours stand apart, so 3723000 ms gives "1:02:03.0".
QString formatRecordingTime(qint64 ms)
{
    const qint64 tenths = ms / 100;
    const qint64 h = tenths / 36000;
    const qint64 m = tenths / 600 % 60;
    const qint64 s = tenths / 10 % 60;
    const qint64 t = tenths % 10;
    if (h > 0)
        return QStringLiteral("%1:%2:%3.%4").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0')).arg(t);
    return QStringLiteral("%1:%2.%3").arg(tenths / 600).arg(s, 2, 10, QLatin1Char('0')).arg(t);
}

} // namespace kelm
