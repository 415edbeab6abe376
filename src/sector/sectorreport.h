#pragma once
// What a sector load noticed: the files read, the lines it dropped or could not place, and
// why a load failed. The client keeps only the counts; the sector checker prints every entry.
#include <QList>
#include <QString>
#include <QStringList>

#include "sector/textlist.h"

namespace kelm {

struct SectorIssue {
    LineOrigin origin;
    QString reason;
};

struct SectorReport {
    bool collectIssues = false;   // keep every issue (the checker), or only count them
    QStringList files;            // paths of the files read; LineOrigin::file indexes this
    QList<SectorIssue> issues;    // in the order they were found
    qint64 droppedCount = 0;      // lines not stored
    qint64 noPositionCount = 0;   // stored lines whose item has no position
    qint64 warningCount = 0;      // other findings (missing include files, unknown sections)
    qint64 linesRead = 0;         // lines read from all files
    bool failed = false;
    QString failure;              // why the load failed, naming the file

    std::int32_t addFile(const QString& path)
    {
        files.append(path);
        return std::int32_t(files.size() - 1);
    }
    void dropped(LineOrigin origin, const QString& reason)
    {
        ++droppedCount;
        if (collectIssues)
            issues.append({origin, reason});
    }
    void noPosition(LineOrigin origin, const QString& reason)
    {
        ++noPositionCount;
        if (collectIssues)
            issues.append({origin, reason});
    }
    void warn(LineOrigin origin, const QString& reason)
    {
        ++warningCount;
        if (collectIssues)
            issues.append({origin, reason});
    }
    void fail(const QString& why)
    {
        if (!failed) {
            failed = true;
            failure = why;
        }
    }
};

} // namespace kelm
