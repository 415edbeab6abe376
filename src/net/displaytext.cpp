/*
 * Filters hidden characters out of text in two passes: the first looks for one to remove, and the
 * second, run only if one was found, copies the rest.
 */
#include "net/displaytext.h"

namespace kelm {

bool isHiddenControl(char16_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    // Early way out for the bulk of Latin text, as no further hidden character lies below U+061C.
    if (c < 0x061C)
        return false;
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

namespace {

QString cleaned(const QString& text, bool keepLineFeeds)
{
    // Most text is clean: it is returned as it is, without a copy.
    qsizetype first = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (isHiddenControl(c) && !(keepLineFeeds && (c == u'\n' || c == u'\r'))) {
            first = i;
            break;
        }
    }
    if (first < 0)
        return text;
    QString out;
    out.reserve(text.size());
    // Everything before the first hit is known to be kept, so it is copied in one go.
    out.append(QStringView(text).left(first));
    for (qsizetype i = first; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Tested first because a tab is itself a hidden control and would otherwise vanish,
        // joining "A" and "B" into "AB".
        if (c == u'\t')
            out.append(QLatin1Char(' '));
        else if (!isHiddenControl(c) || (keepLineFeeds && (c == u'\n' || c == u'\r')))
            out.append(QChar(c));
    }
    return out;
}

} // namespace

QString displaySafe(const QString& line)
{
    return cleaned(line, false);
}

QString displaySafeLines(const QString& text)
{
    return cleaned(text, true);
}

} // namespace kelm
