#pragma once
// Helpers shared by the profile tests: a Client in a temporary program folder with a fake keychain.
#include <memory>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/client.h"
#include "fakepasswordstore.h"

namespace kelm::test {

struct ProfileFixture {
    QTemporaryDir dir;
    Client client;
    FakePasswordStore* keychain = nullptr;

    ProfileFixture()
    {
        client.RKELCPR = FPROGFOLDERS(dir.path());
        QDir().mkpath(client.RKELCPR.CPROFDIR);
        QDir().mkpath(client.RKELCPR.CCLRDIR);
        QDir().mkpath(client.RKELCPR.CSECDIR);
        auto store = std::make_unique<FakePasswordStore>();
        keychain = store.get();
        client.setPasswordStore(std::move(store));
    }

    QString write(const QString& relative, const QByteArray& text)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }

    static QByteArray read(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

} // namespace kelm::test
