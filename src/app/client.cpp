#include "app/client.h"

namespace kelm {

Client::Client(QObject* parent)
    : QObject(parent)
{
}

Client::~Client() = default;

void Client::FSHOWMESSAGE(const QString& message, const QString& title)
{
    emit messageRequested(message, title);
}

} // namespace kelm
