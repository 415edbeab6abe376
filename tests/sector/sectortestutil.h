#pragma once
// Helpers for the sector tests: write a sector (and include files) into a temporary folder,
// read it, parse it on the calling thread.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "sector/sectorparser.h"
#include "sector/sectorreader.h"

namespace kelm::test {

class SectorFolder {
public:
    SectorFolder() { EXPECT_TRUE(dir_.isValid()); }
    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.filePath(relative); }

    // Writes `text` to `relative` (folders are created); lines end in CR LF like real files.
    QString write(const QString& relative, const QByteArray& text, bool crlf = true) const
    {
        const QString p = dir_.filePath(relative);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray data = text;
        if (crlf)
            data.replace("\n", "\r\n");
        f.write(data);
        return p;
    }

private:
    QTemporaryDir dir_;
};

struct ReadSector {
    oSector sector;
    QList<oATCFreq> atc;
    SectorReport report;
    bool ok = false;
};

inline ReadSector readSector(const SectorFolder& folder, const QString& file, bool collect = true)
{
    ReadSector r;
    r.report.collectIssues = collect;
    SectorReadOptions options;
    options.sectorDir = folder.path();
    r.ok = FLDSECTOR(folder.file(file), r.sector, r.atc, r.report, options);
    return r;
}

// Reads and parses a sector text given inline (file "test.ksx").
inline ReadSector loadSector(const QByteArray& text, const SectorParseSettings& settings = {})
{
    SectorFolder folder;
    folder.write(QStringLiteral("test.ksx"), text);
    ReadSector r = readSector(folder, QStringLiteral("test.ksx"));
    SectorParser::Options options;
    options.report = &r.report;
    SectorParser(settings, options).PRDSECTOREXE(r.sector);
    return r;
}

inline QStringList lines(const TextList& list)
{
    QStringList out;
    for (qsizetype i = 0; i < list.size(); ++i)
        out.append(list.text(i));
    return out;
}

} // namespace kelm::test
