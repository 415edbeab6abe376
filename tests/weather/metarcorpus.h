#pragma once
// The METAR corpus of tests/weather/data: raw reports by id, and tab-separated files read as rows
// of fields (gzipped or not). Used by the corpus test and the decoding benchmark.
#include <QFile>
#include <QString>
#include <QStringList>

#include <vector>

namespace kelm::test {

inline QString metarCorpusDir()
{
    return QStringLiteral(KELM_SOURCE_DIR "/tests/weather/data");
}

// Rows of a tab-separated text, the header line left out.
inline std::vector<QStringList> tsvRows(const QByteArray& text)
{
    std::vector<QStringList> rows;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray l = lines[i];
        if (l.endsWith('\r'))
            l.chop(1);
        if (l.isEmpty())
            continue;
        rows.push_back(QString::fromUtf8(l).split(QLatin1Char('\t')));
    }
    return rows;
}

// The raw reports, in id order (id 1 first).
inline QStringList metarCorpusLines()
{
    QFile f(metarCorpusDir() + QStringLiteral("/metars.tsv"));
    QStringList out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QStringList& row : tsvRows(f.readAll()))
        if (row.size() >= 3)
            out << row.mid(2).join(QLatin1Char('\t'));
    return out;
}

} // namespace kelm::test
