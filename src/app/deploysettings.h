#pragma once
// Deployment settings: where this installation finds the network. One file beside the program
// ("kelm-deploy.ini" in the program folder) holds the servers behind the names "SHARD1" and
// "SHARD2", the web hosts and the voice domain. Without the file every address points at this
// machine, where kelm-sim serves the network on port 6809 and its web folder on port 8080.
//
// File format: "key = value" lines in sections, "#" or ";" starts a comment line.
//   [network]  shard1, shard2                 host name or address of each network server
//   [web]      main     voice server list ("/whazzup/voice.asp")
//              status   version file, program archive, airline list, supervisor texts,
//                       sector package list, examiners ("/KeLc3/...")
//              sectors  the folder the sector packages are downloaded from
//              metar    the weather service ("/metar.php")
//              members  member page and suspension form
//   [voice]    domain   suffix appended to the voice server names
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace kelm {

inline constexpr char kDeployFile[] = "kelm-deploy.ini";

struct DeploySettings {
    QString shard1 = QStringLiteral("127.0.0.1");
    QString shard2 = QStringLiteral("127.0.0.1");
    QUrl mainWeb{QStringLiteral("http://127.0.0.1:8080/")};
    QUrl statusWeb{QStringLiteral("http://127.0.0.1:8080/")};
    QUrl sectorWeb{QStringLiteral("http://127.0.0.1:8080/KeLc3/")};
    QUrl metarWeb{QStringLiteral("http://127.0.0.1:8080/")};
    QUrl memberWeb{QStringLiteral("http://127.0.0.1:8080/")};
    QString voiceDomain = QStringLiteral(".voice.kelm.local");

    // The two default network servers as (name, address): "SHARD1", "SHARD2".
    QList<QPair<QString, QString>> defaultServers() const;
};

// A resource below a web host: the host's own path (if any) followed by `path`;
// webUrl("http://h:8080/", "/metar.php") is "http://h:8080/metar.php".
QUrl webUrl(const QUrl& host, const QString& path);

struct DeployLoad {
    DeploySettings settings;
    bool fileFound = false;
    QStringList errors; // one line per rejected entry; their keys keep the default
};

// Reads the settings text. Valid entries are taken, everything else keeps its default and is
// listed in `errors`.
DeployLoad parseDeploySettings(const QByteArray& text);

// Reads the settings file; a missing file gives the defaults without errors.
DeployLoad FLDDEPLOY(const QString& path);

// The message for the information box when the file had errors, else empty.
QString deployErrorMessage(const DeployLoad& load, const QString& fileName);

} // namespace kelm
