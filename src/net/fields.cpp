#include "net/fields.h"

#include <charconv>

namespace kelm {

QStringList splitFields(const QString& text, FieldSplit mode)
{
    switch (mode) {
    case FieldSplit::Plain:
        return text.split(QLatin1Char(':'));
    case FieldSplit::KeepEmpty: {
        // Left to right without overlap, as the peers do it: ":::" becomes ": ::".
        QString t = text;
        t.replace(QLatin1String("::"), QLatin1String(": :"));
        return t.split(QLatin1Char(':'));
    }
    case FieldSplit::BlanksToCaret: {
        QString t = text;
        t.replace(QLatin1Char(' '), QLatin1Char('^'));
        return t.split(QLatin1Char(':'));
    }
    }
    return {};
}

int fieldInt(QStringView field, int fallback)
{
    // A plain loop: fields are a few characters, and a general search costs more than they do.
    for (const QChar c : field)
        if (c == QLatin1Char('^'))
            return fieldInt(field.toString(), fallback);
    bool ok = false;
    const int v = field.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

double fieldDouble(QStringView text, bool* ok)
{
    // "-"? digits ("." digits)?, short enough for a buffer: std::from_chars rounds correctly,
    // as QString::toDouble does, so both give the same double.
    constexpr qsizetype kMax = 40;
    char buf[kMax];
    const qsizetype n = text.size();
    bool plain = n > 0 && n < kMax;
    qsizetype i = 0;
    if (plain && text[0] == QLatin1Char('-'))
        i = 1;
    qsizetype intDigits = 0, fracDigits = 0;
    bool dot = false;
    for (qsizetype k = 0; plain && k < n; ++k) {
        const char16_t c = text[k].unicode();
        if (k >= i && c >= u'0' && c <= u'9')
            (dot ? fracDigits : intDigits) += 1;
        else if (k >= i && c == u'.' && !dot)
            dot = true;
        else if (k >= i || c != u'-')
            plain = false;
        buf[k] = char(c);
    }
    plain = plain && intDigits > 0 && (!dot || fracDigits > 0);
    if (plain) {
        double v = 0;
        const auto [end, ec] = std::from_chars(buf, buf + n, v);
        if (ec == std::errc() && end == buf + n) {
            if (ok)
                *ok = true;
            return v;
        }
    }
    return text.toDouble(ok);
}

int fieldInt(const QString& field, int fallback)
{
    QString t = field;
    t.replace(QLatin1Char('^'), QLatin1Char(' '));
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

} // namespace kelm
