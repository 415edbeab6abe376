/*
 * Derives the network form of frequencies and builds the default server list from addresses the
 * caller supplies.
 */
#include "net/connection.h"

namespace kelm {

QString networkFrequencyForm(const QString& frequency)
{
    QString f = frequency;
    f.remove(QLatin1Char('.'));
    // Text of one character or none comes out empty.
    return f.mid(1);
}

QList<oServer> defaultServerList(const QString& shard1Address, const QString& shard2Address)
{
    return {
        oServer { QStringLiteral("SHARD1"), shard1Address, 0 },
        oServer { QStringLiteral("SHARD2"), shard2Address, 0 },
    };
}

} // namespace kelm
