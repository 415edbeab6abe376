#include "app/client.h"

namespace kelm {

Client::Client(QObject* parent)
    : QObject(parent)
{
}

Client::~Client() = default;

} // namespace kelm
