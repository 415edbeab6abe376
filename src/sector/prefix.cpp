#include "sector/prefix.h"

#include <QFile>

#include "sector/linereader.h"

namespace kelm {

namespace {
// Both web lists: ";;" becomes "; ;", lines at line feeds, fields at ';'.
QList<QStringList> webLines(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String(";;"), QLatin1String("; ;"));
    QList<QStringList> out;
    for (const QString& line : t.split(QLatin1Char('\n'))) {
        QString l = line;
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        out.append(l.split(QLatin1Char(';')));
    }
    return out;
}
} // namespace

void PLDPREFIX(QList<oPrefix>& APREFIX, const QString& downloaded, const QString& programDir)
{
    if (!downloaded.isEmpty()) {
        for (const QStringList& f : webLines(downloaded)) {
            if (f.size() < 4)
                continue;
            oPrefix p;
            p.CCALL = f.at(0).left(3);
            p.CIATA = f.at(1).left(3);
            p.CCALLCOMPANY = f.at(2).left(100);
            p.CCOMPANY = f.at(3).left(100);
            APREFIX.append(p);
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
