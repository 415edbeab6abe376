#include "sector/prefix.h"

#include <QFile>

#include "sector/linereader.h"

namespace kelm {

namespace {
// Far more airlines than exist: a longer downloaded list is read no further, so a huge one
// cannot hold up the window while it is parsed.
constexpr qsizetype kMaxAirlines = 20000;

// An empty field of the web lists reads as one blank (";;" is taken as "; ;").
QString field(QStringView f, qsizetype max)
{
    return f.isEmpty() ? QStringLiteral(" ") : f.left(max).toString();
}
} // namespace

void PLDPREFIX(QList<oPrefix>& APREFIX, const QString& downloaded, const QString& programDir)
{
    if (!downloaded.isEmpty()) {
        // Lines at line feeds, fields at ';' (an empty field keeps its place); read in place,
        // one line at a time.
        qsizetype taken = 0;
        for (QStringView line : QStringView(downloaded).tokenize(QLatin1Char('\n'))) {
            if (taken >= kMaxAirlines)
                break;
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            QStringView f[4];
            int n = 0;
            for (QStringView field : line.tokenize(QLatin1Char(';'))) {
                if (n < 4)
                    f[n] = field;
                ++n;
            }
            if (n < 4)
                continue;
            oPrefix p;
            p.CCALL = field(f[0], 3);
            p.CIATA = field(f[1], 3);
            p.CCALLCOMPANY = field(f[2], 100);
            p.CCOMPANY = field(f[3], 100);
            APREFIX.append(p);
            ++taken;
        }
        return;
    }
    APREFIX.clear();
    QFile file(programDir + QStringLiteral("/data/prefix.ini"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    LineReader reader(file);
    QByteArrayView line;
    while (reader.next(line)) {
        if (line.isEmpty() || line.startsWith("//"))
            continue;
        const QList<QByteArray> f = line.toByteArray().split(';');
        if (f.size() < 2)
            continue;
        oPrefix p;
        p.CCALL = QString::fromLatin1(f.at(0)).left(3);
        p.CCOMPANY = QString::fromUtf8(f.at(1)).left(100);
        APREFIX.append(p);
    }
}

QString FGETPREFIX(const QList<oPrefix>& APREFIX, const QString& callsign)
{
    const QString key = callsign.left(3).trimmed().toUpper();
    for (qsizetype i = APREFIX.size() - 1; i >= 0; --i) {
        if (APREFIX.at(i).CCALL == key)
            return APREFIX.at(i).CCOMPANY;
    }
    return {};
}

} // namespace kelm
