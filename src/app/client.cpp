#include "app/client.h"

namespace kelm {

Client::Client(QObject* parent)
    : QObject(parent)
{
    connect(&sectorLoader_, &SectorLoader::failed, this,
            [this](const QString& message) { FSHOWMESSAGE(message, QStringLiteral("ERROR")); });
}

Client::~Client() = default;

void Client::FSHOWMESSAGE(const QString& message, const QString& title)
{
    emit messageRequested(message, title);
}

void Client::PLDSSECDWNLD(const QString& text)
{
    kelm::PLDSSECDWNLD(ASECDWNLD, text);
    emit sectorDownloadsChanged();
}

} // namespace kelm
