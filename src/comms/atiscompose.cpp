/*
 * Turns an oATIS record into text, once as lines to publish and once as a preview for the editor.
 * atisLines and PSETATIS both take the spelled letter from FALPHABET and the runway part from
 * atisRunwayLine, but lay the result out separately, so a change of wording has to be made in
 * both. The plain lines of atisLines become protocol lines in atisPublishLines. Nothing is stored
 * here, though PSETATIS may fill the record's CREC.
 */
#include "comms/atiscompose.h"
#include "net/atisline.h"

namespace kelm {

namespace {
// Entries are indexed by letter minus 'A', so their order must stay: "C" reads entry 2, "CHARLIE
// ".
const char* const kAlphabet[] = { "ALPHA ", "BRAVO ", "CHARLIE ", "DELTA ", "ECHO ", "FOXTROT ", "GOLF ",
    "HOTEL ", "INDIA ", "JULIET ", "KILO ", "LIMA ", "MIKE ", "NOVEMBER ", "OSCAR ", "PAPA ", "QUEBEC ",
    "ROMEO ", "SIERRA ", "TANGO ", "UNIFORM ", "VICTOR ", "WHISKEY ", "X-RAY ", "YANKEE ", "ZULU " };

// ":" separates protocol fields; a line of free text must not hold one.
QString protocolSafe(QString s)
{
    s.remove(QLatin1Char(':'));
    return s;
}
} // namespace

QString FALPHABET(const QString& letter)
{
    const QChar c = letter.isEmpty() ? QLatin1Char('A') : letter.at(0);
    // Keeps the table index within 0 to 25; a lower-case letter is refused as well.
    if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
        return {};
    return QString::fromLatin1(kAlphabet[c.unicode() - 'A']);
}

QString nextAtisLetter(const QString& current)
{
    const QString t = current.trimmed();
    const QChar c = t.isEmpty() ? QLatin1Char('A') : current.at(0);
    // "Z" lies outside this range, which is how the sequence wraps to "A"; "C" passes and gives
    // "D".
    if (c < QLatin1Char('A') || c > QLatin1Char('Y'))
        return QStringLiteral("A");
    return QString(QChar(c.unicode() + 1));
}

QString atisRunwayLine(const oATIS& at)
{
    QString r;
    if (at.LTMA) {
        if (!at.CLND.isEmpty())
            r = QStringLiteral("ARR RWY ") + at.CLND;
        if (!r.isEmpty())
            r += QStringLiteral(" / ");
        if (!at.CTO.isEmpty())
            r += QStringLiteral("DEP RWY ") + at.CTO;
    }
    if (at.LTRL) {
        if (!r.isEmpty())
            r += QStringLiteral(" / ");
        r += QStringLiteral("TRL FL") + at.NTRNSL;
    }
    if (at.LTRALT) {
        if (!r.isEmpty())
            r += QStringLiteral(" / ");
        r += QStringLiteral("TA ") + at.NTRNSA + QStringLiteral("ft");
    }
    return r;
}

QStringList atisLines(const oATIS& at, const QString& voiceName, const QString& callsign)
{
    const QString w = FALPHABET(at.CATISI);
    const QString r = atisRunwayLine(at);
    QStringList lines;
    lines << voiceName + QLatin1Char('/') + callsign;
    lines << at.CPOS;
    if (at.LTMA)
        lines << QStringLiteral(" Information ") + w + QStringLiteral(" recorded at ") + at.CREC + QLatin1Char('z');
    if (!at.CMTR.isEmpty() && !at.CICAO.isEmpty())
        lines << at.CMTR;
    if (!r.isEmpty())
        lines << r;
    if (!at.CRMK.isEmpty())
        lines << QStringLiteral("RMK ") + at.CRMK;
    // Without LTMA this adds an empty line rather than none.
    lines << (at.LTMA ? QStringLiteral("CONFIRM ATIS INFO ") + w + QStringLiteral(" on initial contact") : QString());
    // Runs last, over the finished lines, so that colons from the record's fields go too: a CREC
    // of "14:05", as PSETATIS stamps it, is published as "1405".
    for (QString& l : lines)
        l = protocolSafe(l);
    return lines;
}

QString atisClearLine(const QString& callsign)
{
    return formatAtisClear(callsign);
}

QStringList atisPublishLines(const QString& callsign, const QStringList& lines)
{
    // The clear line goes first; sent after the text it would withdraw what was just published.
    QStringList out { atisClearLine(callsign) };
    for (const QString& l : lines)
        out << formatAtisLine(callsign, l);
    return out;
}

QString PSETATIS(oATIS& at, const QDateTime& utc)
{
    if (!at.LATIS)
        return {};
    const QChar cr = QLatin1Char('\r');
    const QString w = FALPHABET(at.CATISI);
    const QString r = atisRunwayLine(at);
    QString s = at.CPOS;
    // Must come before the text is built, which reads CREC; a time already there is kept.
    if (at.CREC.isEmpty())
        at.CREC = utc.toUTC().toString(QStringLiteral("HH:mm"));
    if (at.LTMA) {
        s += QStringLiteral(" information ") + w + QStringLiteral(" recorded at ") + at.CREC + QLatin1Char('z') + cr;
        if (!at.CMTR.isEmpty())
            s += at.CMTR + cr;
        s += r.isEmpty() ? QString(cr) : r + cr;
    } else if (at.LTRL || at.LTRALT) {
        s += QLatin1Char(' ') + r;
    }
    if (!at.CRMK.isEmpty())
        s += QStringLiteral(" RMK ") + at.CRMK + cr;
    if (at.LTMA)
        s += QStringLiteral("CONFIRM ATIS INFO ") + w + QStringLiteral(" on initial contact");
    return s;
}

} // namespace kelm
