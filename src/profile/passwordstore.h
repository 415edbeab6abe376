#pragma once
// Where remembered passwords live: the desktop's keychain, keyed by member id (VID). Never a
// profile file. Calls are asynchronous (a keychain may ask the user); the answer comes through
// the callback on the GUI thread.
#include <functional>

#include <QObject>
#include <QString>

namespace kelm {

class PasswordStore : public QObject {
    Q_OBJECT
public:
    enum class Result {
        Ok,
        NotFound,  // nothing stored under this VID
        NoService, // no keychain service runs on this desktop
        Failed,    // the keychain refused or failed
    };
    using ReadDone = std::function<void(Result result, const QString& password)>;
    using Done = std::function<void(Result result)>;

    using QObject::QObject;
    ~PasswordStore() override;

    virtual void readPassword(const QString& vid, ReadDone done) = 0;
    virtual void writePassword(const QString& vid, const QString& password, Done done) = 0;
    virtual void deletePassword(const QString& vid, Done done) = 0;
};

// The desktop keychain through QtKeychain (Secret Service or KWallet on Linux), service "KELM ATC".
class KeychainPasswordStore : public PasswordStore {
    Q_OBJECT
public:
    explicit KeychainPasswordStore(QObject* parent = nullptr);

    void readPassword(const QString& vid, ReadDone done) override;
    void writePassword(const QString& vid, const QString& password, Done done) override;
    void deletePassword(const QString& vid, Done done) override;
};

} // namespace kelm
