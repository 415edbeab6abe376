/*
 * Answers HTTP GET requests from one folder, with chosen paths served by callbacks instead. The
 * constructor fixes the folder and installs the single route; a request is first looked up among
 * the generated bodies and then goes through resolve(), which decides what path may be opened. A
 * missing folder is reported only by listen(), which must succeed before requests can arrive.
 */
#include "simweb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QMimeDatabase>

namespace kelm::sim {

SimWeb::SimWeb(const QString& folder, QObject* parent)
    : QObject(parent)
    , root_(QFileInfo(folder).canonicalFilePath())
    , given_(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()))
{
    http_.route(QStringLiteral("/<arg>"), QHttpServerRequest::Method::Get, [this](const QUrl& relative) {
        // The route hands over the path without its leading slash, so it is put back to match keys
        // such as "/metar.php".
        const auto gen = generated_.constFind(QLatin1Char('/') + relative.path(QUrl::FullyDecoded));
        if (gen != generated_.constEnd())
            return QHttpServerResponse(QByteArrayLiteral("text/plain"), (*gen)());
        const QString file = resolve(relative.path(QUrl::FullyDecoded));
        if (file.isEmpty())
            return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
        const QByteArray mime = QMimeDatabase().mimeTypeForFile(file).name().toLatin1();
        return QHttpServerResponse(mime, f.readAll());
    });
}

void SimWeb::setGenerated(const QString& urlPath, std::function<QByteArray()> body)
{
    generated_.insert(urlPath, std::move(body));
}

bool SimWeb::listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (root_.isEmpty() || !QFileInfo(root_).isDir()) {
        if (error)
            *error = QStringLiteral("web folder %1 not found").arg(given_);
        return false;
    }
    // The result is the bound port, or 0 on failure; asking for port 0 lets the system pick one,
    // which port() then gives.
    port_ = http_.listen(address, port);
    if (port_ == 0) {
        if (error)
            *error = QStringLiteral("cannot listen on %1:%2").arg(address.toString()).arg(port);
        return false;
    }
    return true;
}

QString SimWeb::resolve(const QString& urlPath) const
{
    // A backslash separates folders on Windows, so "..\a" would pass the segment check below as
    // one ordinary name.
    if (root_.isEmpty() || urlPath.contains(QChar(0)) || urlPath.contains(QLatin1Char('\\')))
        return {};
    const QStringList parts = urlPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    for (const QString& p : parts)
        if (p == QLatin1String("..") || p == QLatin1String("."))
            return {};
    const QFileInfo fi(QDir(root_).filePath(parts.join(QLatin1Char('/'))));
    const QString canonical = fi.canonicalFilePath(); // follows links: where the file really is
    // The added slash keeps siblings out: with the root "/srv/web", "/srv/web2/a" begins with the
    // root but not with "/srv/web/".
    if (canonical.isEmpty() || !canonical.startsWith(root_ + QLatin1Char('/')))
        return {};
    if (!QFileInfo(canonical).isFile() || !QFileInfo(canonical).isReadable())
        return {};
    return canonical;
}

} // namespace kelm::sim
