#include "app/client.h"

#include "app/commslinks.h"
#include "app/sessionlinks.h"
#include "app/weatherlinks.h"
#include "profile/passwordstore.h"
#include "app/profileops.h"
#include "app/sectorlink.h"

namespace kelm {

Client::Client(QObject* parent)
    : QObject(parent)
{
    traffic.env.RSECTOR = &RSECTOR;
    traffic.env.RCPREF = &RCPREF;
    traffic.env.RCPROF = &RCPROF;
    traffic.env.hooks.airlineName = [this](const QString& code) { return FGETPREFIX(APREFIX, code); };

    // Profile: the start-up loads "last.ini"'s profile and applies the built-in defaults first.
    loadProfileHook = [this](const QString& path) { return FLDPROF(*this, path); };
    connect(this, &Client::defaultsRequested, this, [this] { applyBuiltInDefaults(*this); });
    linkProfileToSector(*this);

    sectorLoader_.setSectorDir([this] { return RKELCPR.CSECDIR; });
    connect(&sectorLoader_, &SectorLoader::failed, this,
            [this](const QString& message) { FSHOWMESSAGE(message, QStringLiteral("ERROR")); });

    linkSessionToClient(*this);
    connect(&recorder, &SessionRecorder::failed, this,
            [this](const QString& message) { FSHOWMESSAGE(message, QStringLiteral("ERROR")); });
    traffic.attach(net);
    linkCommsToClient(*this); // after the traffic: the ATC list takes "$CR" and hands pilot names on
    linkWeather(*this);
}

Client::~Client() = default;

void Client::FSHOWMESSAGE(const QString& message, const QString& title)
{
    emit messageRequested(message, title);
}

PasswordStore& Client::passwordStore()
{
    if (!passwordStore_)
        passwordStore_ = std::make_unique<KeychainPasswordStore>();
    return *passwordStore_;
}

void Client::setPasswordStore(std::unique_ptr<PasswordStore> store)
{
    passwordStore_ = std::move(store);
}

void Client::reportNoKeychain()
{
    if (noKeychainReported_)
        return;
    noKeychainReported_ = true;
    FSHOWMESSAGE(QStringLiteral("The system keychain is not available, so the password is not "
                                "remembered. It is kept until the program closes; type it again "
                                "at the next start."),
                 QStringLiteral("INFO"));
}

void Client::notifyColorSchemeChanged()
{
    ++colorGeneration_;
    emit colorSchemeChanged(colorGeneration_);
}

void Client::notifyPreferencesChanged()
{
    ++prefsGeneration_;
    emit preferencesChanged();
}

void Client::PLDSSECDWNLD(const QString& text)
{
    kelm::PLDSSECDWNLD(ASECDWNLD, text);
    emit sectorDownloadsChanged();
}

} // namespace kelm
