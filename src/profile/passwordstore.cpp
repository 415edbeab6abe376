/*
 * Keeps passwords in the desktop keychain, one entry per VID under a fixed service name. Each call
 * builds a job with makeJob, hooks the callback to its finished signal and only then starts it.
 * When the job ends, resultOf turns its error into a Result for the callback.
 */
#include "profile/passwordstore.h"

#include <qt6keychain/keychain.h>

namespace kelm {

namespace {

// Entries are found by this name together with the VID, so changing it would lose sight of
// passwords already stored.
const QString kService = QStringLiteral("KELM ATC");

PasswordStore::Result resultOf(const QKeychain::Job& job)
{
    switch (job.error()) {
    case QKeychain::NoError: return PasswordStore::Result::Ok;
    case QKeychain::EntryNotFound: return PasswordStore::Result::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented: return PasswordStore::Result::NoService;
    default: return PasswordStore::Result::Failed;
    }
}

// The store is the job's parent and the job deletes itself once finished, so callers neither keep
// nor delete the pointer.
template <typename JobT>
JobT* makeJob(QObject* owner, const QString& vid)
{
    auto* job = new JobT(kService, owner);
    job->setAutoDelete(true);
    // Never fall back to a plain file: a password kept in the clear is what this store avoids.
    job->setInsecureFallback(false);
    job->setKey(vid);
    return job;
}

} // namespace

PasswordStore::~PasswordStore() = default;

KeychainPasswordStore::KeychainPasswordStore(QObject* parent)
    : PasswordStore(parent)
{
}

void KeychainPasswordStore::readPassword(const QString& vid, ReadDone done)
{
    auto* job = makeJob<QKeychain::ReadPasswordJob>(this, vid);
    // With this as context, the callback is dropped if the store goes first. An empty callback is
    // allowed, and a result other than Ok comes with an empty password.
    connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job* j) {
        const auto* read = static_cast<QKeychain::ReadPasswordJob*>(j);
        const Result r = resultOf(*read);
        if (done)
            done(r, r == Result::Ok ? read->textData() : QString());
    });
    job->start();
}

void KeychainPasswordStore::writePassword(const QString& vid, const QString& password, Done done)
{
    auto* job = makeJob<QKeychain::WritePasswordJob>(this, vid);
    job->setTextData(password);
    connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job* j) {
        if (done)
            done(resultOf(*j));
    });
    job->start();
}

void KeychainPasswordStore::deletePassword(const QString& vid, Done done)
{
    auto* job = makeJob<QKeychain::DeletePasswordJob>(this, vid);
    connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job* j) {
        if (done)
            done(resultOf(*j));
    });
    job->start();
}

} // namespace kelm
