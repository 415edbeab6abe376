/*
 * Creates the password store on first use and turns edits of the public records into signals.
 * Callers change a record first and then call the matching notify method, which raises a
 * generation counter where painters cache by one.
 */
#include "profile/profilestate.h"

#include "profile/passwordstore.h"

namespace kelm {

ProfileState::ProfileState(QObject* parent)
    : QObject(parent)
{
}

ProfileState::~ProfileState() = default;

PasswordStore& ProfileState::passwordStore()
{
    if (!passwordStore_)
        passwordStore_ = std::make_unique<KeychainPasswordStore>();
    return *passwordStore_;
}

void ProfileState::setPasswordStore(std::unique_ptr<PasswordStore> store)
{
    // Destroys the previous store, so references from passwordStore() end here; after a null the
    // next call builds the keychain store again.
    passwordStore_ = std::move(store);
}

void ProfileState::reportNoKeychain()
{
    if (noKeychainReported_)
        return;
    // Set before the emit, so a slot calling back in cannot repeat the message.
    noKeychainReported_ = true;
    emit messageRequested(QStringLiteral("The system keychain is not available, so the password is not "
                                         "remembered. It is kept until the program closes; type it again "
                                         "at the next start."),
                          QStringLiteral("INFO"));
}

void ProfileState::notifyColorSchemeChanged()
{
    // Raised first, so slots already read the new number: 2 after the first change.
    ++colorGeneration_;
    emit colorSchemeChanged(colorGeneration_);
}

void ProfileState::notifyPreferencesChanged()
{
    ++prefsGeneration_;
    emit preferencesChanged();
}

void ProfileState::notifyLoaded(const QString& path)
{
    emit profileLoaded(path);
}

void ProfileState::notifyAboutToBeSaved()
{
    emit profileAboutToBeSaved();
}

} // namespace kelm
