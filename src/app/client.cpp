#include "app/client.h"

namespace kelm {

Client::Client(QObject* parent)
    : QObject(parent)
{
    connect(&net, &TcpSession::connectFailed, this,
        [this](const QString& message) { FSHOWMESSAGE(message, QStringLiteral("ERROR")); });
    connect(&net, &TcpSession::serverError, this, [this](const QString& text, bool shown) {
        CERRMSG = text;
        if (shown)
            LERRMSG = true; // the clock tick shows it
    });
    connect(&net, &TcpSession::connectedChanged, this, [this](bool on) { LCONNECTED = on; });
    connect(this, &Client::disconnectRequested, &net, &TcpSession::disconnectFromServer);
}

Client::~Client() = default;

void Client::FSHOWMESSAGE(const QString& message, const QString& title)
{
    emit messageRequested(message, title);
}

} // namespace kelm
