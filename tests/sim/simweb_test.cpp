/*
 * Starts a SimWeb on a temporary folder and checks what it serves and what it refuses. Ordinary
 * requests go through QNetworkAccessManager, while paths that try to climb out go over a plain
 * socket. Both wait on an event loop; the last two checks call resolve directly, without HTTP.
 */
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "simweb.h"
#include "support/qtprint.h"

using kelm::sim::SimWeb;

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A raw request, so that paths reach the server exactly as written.
QByteArray rawGet(quint16 port, const QByteArray& path)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(3000))
        return {};
    s.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray out;
    (void)QTest::qWaitFor([&] {
        out += s.readAll();
        const qsizetype end = out.indexOf("\r\n\r\n");
        if (s.state() == QAbstractSocket::UnconnectedState)
            return true;
        if (end < 0)
            return false;
        static const QRegularExpression length(QStringLiteral("content-length: *([0-9]+)"),
            QRegularExpression::CaseInsensitiveOption);
        const auto m = length.match(QString::fromLatin1(out.left(end)));
        // The body starts 4 bytes after end, past the blank line: with end at 80 and a length of
        // 9, the reply is whole at 93 bytes. Without a length, only the closed connection or the
        // time-out ends the wait.
        return m.hasMatch() && out.size() - end - 4 >= m.captured(1).toLongLong();
    }, 3000);
    return out;
}

} // namespace

TEST(SimWeb, ServesFilesBelowItsFolderOnly)
{
    QTemporaryDir tmp;
    const QString root = tmp.filePath(QStringLiteral("web"));
    writeFile(root + QStringLiteral("/metar.php"), "EDDF 121220Z 25010KT Q1020\nEND\n");
    writeFile(root + QStringLiteral("/lists/voice servers.txt"), "voice;127.0.0.1\nEND\n");
    writeFile(tmp.filePath(QStringLiteral("secret.txt")), "do not serve\nEND\n");
    // The link lies below root but its target does not, so a check of the path's text alone would
    // let it pass.
    ASSERT_TRUE(QFile::link(tmp.filePath(QStringLiteral("secret.txt")), root + QStringLiteral("/link.txt")));

    SimWeb web(root);
    ASSERT_TRUE(web.listen(QHostAddress::LocalHost, 0));

    QNetworkAccessManager nam;
    const auto get = [&](const QString& path) {
        QNetworkReply* r = nam.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(web.port()).arg(path))));
        QEventLoop loop;
        QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const auto out = std::make_pair(r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), r->readAll());
        r->deleteLater();
        return out;
    };
    EXPECT_EQ(get(QStringLiteral("/metar.php")), std::make_pair(200, QByteArray("EDDF 121220Z 25010KT Q1020\nEND\n")));
    EXPECT_EQ(get(QStringLiteral("/lists/voice%20servers.txt")).first, 200);
    EXPECT_EQ(get(QStringLiteral("/missing.txt")).first, 404);
    EXPECT_EQ(get(QStringLiteral("/lists")).first, 404);
    EXPECT_EQ(get(QStringLiteral("/link.txt")).first, 404); // a link that leads out

    // Dots and slashes come both plain and percent-encoded (%2e is a dot, %2f a slash), since a
    // check made before decoding would miss the encoded ones; the last two try an absolute path
    // and a NUL byte.
    for (const char* path : { "/../secret.txt", "/lists/../../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt",
             "/lists/..%2f..%2fsecret.txt", "//etc/passwd", "/%00/metar.php" }) {
        const QByteArray reply = rawGet(web.port(), path);
        EXPECT_FALSE(reply.contains("do not serve")) << path;
        EXPECT_FALSE(reply.startsWith("HTTP/1.1 200")) << path << ": " << reply.left(40).toStdString();
    }
    // resolve takes the path already decoded, hence a blank and not %20. The expected side is made
    // canonical too, as the temporary folder may itself be reached through a link.
    EXPECT_EQ(web.resolve(QStringLiteral("/lists/voice servers.txt")),
        QFileInfo(root + QStringLiteral("/lists/voice servers.txt")).canonicalFilePath());
    EXPECT_TRUE(web.resolve(QStringLiteral("/../secret.txt")).isEmpty());
}
