#pragma once
// kelm-sim's web-service folder: answers GET of any file below one folder over HTTP (the METAR
// list, voice servers, reference lists, update files). Nothing outside the folder is reachable:
// ".." segments, absolute paths and links that lead out are refused.
#include <QHash>
#include <QHostAddress>
#include <QHttpServer>
#include <QObject>
#include <QString>

#include <functional>

namespace kelm::sim {

class SimWeb : public QObject {
    Q_OBJECT
public:
    explicit SimWeb(const QString& folder, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port, QString* error = nullptr);
    quint16 port() const { return port_; }

    // Answers GET of `urlPath` (e.g. "/metar.php") with what `body` gives at the time of the
    // request, instead of a file of the folder.
    void setGenerated(const QString& urlPath, std::function<QByteArray()> body);

    // The file a request path names, or empty when it is not a readable file below the folder.
    QString resolve(const QString& urlPath) const;

private:
    QString root_;  // canonical; empty when the folder does not exist
    QString given_; // as given, made absolute: what an error names
    QHash<QString, std::function<QByteArray()>> generated_;
    QHttpServer http_;
    quint16 port_ = 0;
};

} // namespace kelm::sim
