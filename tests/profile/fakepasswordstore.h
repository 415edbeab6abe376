#pragma once
// A keychain in memory for tests: answers at once, can play "no keychain service".
#include <QHash>
#include <QStringList>

#include "profile/passwordstore.h"

namespace kelm::test {

class FakePasswordStore : public PasswordStore {
public:
    QHash<QString, QString> stored;
    QStringList deleted;
    bool serviceRuns = true;
    bool refuses = false; // a keychain that runs but fails every request

    void readPassword(const QString& vid, ReadDone done) override
    {
        if (!serviceRuns)
            return done(Result::NoService, {});
        if (!stored.contains(vid))
            return done(Result::NotFound, {});
        done(Result::Ok, stored.value(vid));
    }
    void writePassword(const QString& vid, const QString& password, Done done) override
    {
        const Result r = !serviceRuns ? Result::NoService : refuses ? Result::Failed : Result::Ok;
        if (r == Result::Ok)
            stored.insert(vid, password);
        if (done)
            done(r);
    }
    void deletePassword(const QString& vid, Done done) override
    {
        deleted << vid;
        stored.remove(vid);
        if (done)
            done(serviceRuns ? Result::Ok : Result::NoService);
    }
};

} // namespace kelm::test
