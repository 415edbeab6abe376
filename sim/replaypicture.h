#pragma once
// The picture a replay keeps for controllers that sign on late and for seeks: the last report
// ("@"), station line ("%") and flight plan ("$FP") of every station still there. Bounded in
// bytes as well as in stations, whatever the recording holds.
#include <QHash>
#include <QString>

namespace kelm::sim {

struct ReplayPicture {
    static constexpr int kMaxStations = 20000;
    static constexpr qsizetype kMaxBytes = 64LL * 1024 * 1024;

    // Key: the prefix and the station's call sign ("@KLM123", "%EHAM_TWR", "$FPKLM123").
    QHash<QString, QString> lines;
    qsizetype bytes = 0; // what the keys and lines take, roughly

    // Keeps the picture up to date with one received line; true when the line is to be passed
    // on (the recorded client's own sign-on and the queries put to it are not).
    bool remember(const QString& line);
    void clear();

    static qsizetype entryBytes(const QString& key, const QString& line);
};

} // namespace kelm::sim
