/*
 * Gives a test a Client whose program folders lie in a temporary directory and whose passwords
 * stay in memory, with helpers to put files there and read them back. The directory is declared
 * before the client, so it exists first and is removed last.
 */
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
        client.shell().RKELCPR = FPROGFOLDERS(dir.path());
        QDir().mkpath(client.shell().RKELCPR.CPROFDIR);
        QDir().mkpath(client.shell().RKELCPR.CCLRDIR);
        QDir().mkpath(client.shell().RKELCPR.CSECDIR);
        auto store = std::make_unique<FakePasswordStore>();
        // Taken before the move, after which the client's profile part holds the store; the
        // pointer does not own it.
        keychain = store.get();
        client.profile().setPasswordStore(std::move(store));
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
