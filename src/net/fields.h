#pragma once
// Field splitting of the line protocol: fields are separated by ":"; families whose fields may be
// empty first turn "::" into ": :" so that an empty field keeps its place as one blank; families
// whose fields may hold blanks first turn every blank into "^". A field a line lacks reads as "".
#include <QString>
#include <QStringList>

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

} // namespace kelm
