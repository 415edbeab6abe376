/*
 * Turns downloaded list text into records, one line at a time, and keeps nothing between calls.
 * Each parser limits the number of entries and cuts what it stores to a fixed length. Lines
 * without the expected shape are skipped, so a bad line costs only itself.
 */
#include "comms/reflists.h"

#include "net/fields.h"

namespace kelm {

namespace {

constexpr qsizetype kMaxEntries = 1000;
constexpr qsizetype kMaxField = 200;

QString caretsToBlanks(QString s)
{
    s.replace(QLatin1Char('^'), QLatin1Char(' '));
    return s;
}

} // namespace

QList<oServer> parseVoiceServers(const QString& text, const QString& domainSuffix)
{
    QList<oServer> out;
    QString t = text;
    t.replace(QLatin1Char(' '), QLatin1Char('^')); // blanks survive the field splitting
    for (const QString& line : t.split(QLatin1Char('\n'))) {
        const QStringList f = splitFields(line, FieldSplit::KeepEmpty);
        if (f.size() <= 2)
            continue;
        if (out.size() >= kMaxEntries)
            break;
        QString name = caretsToBlanks(f.at(2)).left(kMaxField);
        name.chop(1); // the line's carriage return, as the list is written
        out.append(oServer { name.toLower() + domainSuffix, caretsToBlanks(f.at(0)).left(kMaxField), 0 });
    }
    return out;
}

SupervisorTexts PLDSUPTXT(const QString& text)
{
    SupervisorTexts s;
    QString t = text;
    // Gives an empty field one blank: "M;Hi;;" becomes "M;Hi; ;", and its template is stored as "
    // " because field 2 is not trimmed.
    t.replace(QLatin1String(";;"), QLatin1String("; ;"));
    for (QString line : t.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1String("//")))
            continue;
        const QStringList f = line.split(QLatin1Char(';'));
        // The limit counts both lists together; "M" and "R" lines use up the same 1000 places.
        if (f.size() < 3 || s.ASUPM.size() + s.ASUPR.size() >= kMaxEntries)
            continue;
        const QString kind = f.at(0).trimmed();
        oSupTxt e { f.at(1).trimmed().left(kMaxField), f.at(2).left(2000), QString() };
        if (kind == QLatin1String("M")) {
            s.ASUPM << e;
        } else if (kind == QLatin1String("R")) {
            // value(3) yields an empty string for a line of three fields, so a reason without a
            // code is still taken.
            e.CID = f.value(3).trimmed().left(20);
            s.ASUPR << e;
        }
    }
    return s;
}

QStringList PLDEXAMINERS(const QString& text)
{
    QStringList ids;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        // The number is only a test. The text itself is stored, so "00123" keeps its zeros.
        if (ok && v > 0 && ids.size() < kMaxEntries)
            ids << t.left(8);
    }
    return ids;
}

} // namespace kelm
