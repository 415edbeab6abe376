#pragma once
// Field splitting of the line protocol: fields are separated by ":"; families whose fields may be
// empty first turn "::" into ": :" so that an empty field keeps its place as one blank; families
// whose fields may hold blanks first turn every blank into "^". A field a line lacks reads as "".
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kelm {

enum class FieldSplit {
    Plain,        // split at ":" only
    KeepEmpty,    // "::" -> ": :" first
    BlanksToCaret // " " -> "^" first
};

QStringList splitFields(const QString& text, FieldSplit mode = FieldSplit::Plain);

// Field i, or empty text when the line has fewer fields.
inline QString fieldAt(const QStringList& fields, qsizetype i)
{
    return i >= 0 && i < fields.size() ? fields.at(i) : QString();
}

// Decimal integer of a field after trimming (a "^" that stands for a blank counts as a blank);
// fallback when it is not a number.
int fieldInt(const QString& field, int fallback = 0);
int fieldInt(QStringView field, int fallback = 0);

// The number a text reads as, exactly as QString::toDouble reads it (ok: whether it is one). The
// plain decimal form the peers send ("-4.763889") is read directly: QString::toDouble goes
// through the locale machinery, thousands of instructions a call on every position report.
double fieldDouble(QStringView text, bool* ok);

// The fields of a line split at ":" without copying them (at most `max`; the last one keeps the
// rest of the line). For families whose fields are trimmed before use, this reads as KeepEmpty.
template <qsizetype max>
struct FieldViews {
    QStringView at[max];
    qsizetype count = 0;
    QStringView operator[](qsizetype i) const { return i >= 0 && i < count && i < max ? at[i] : QStringView(); }
};
template <qsizetype max>
FieldViews<max> splitFieldViews(QStringView text)
{
    FieldViews<max> f;
    qsizetype start = 0;
    while (f.count < max - 1) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'), start);
        if (colon < 0)
            break;
        f.at[f.count++] = text.mid(start, colon - start);
        start = colon + 1;
    }
    f.at[f.count++] = text.mid(start);
    return f;
}

} // namespace kelm
