/*
 * Builds two strings from a connection record: a text of "|key=value" parts naming this client and
 * its machine, and the address handed to the voice client. The machine facts are gathered
 * separately and passed in, so buildInfoText() only joins what it is given and asks the system
 * nothing itself.
 */
#include "net/infotext.h"

#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSysInfo>

#include "net/clientversion.h"
#include "net/connection.h"

namespace kelm {

oSystemFacts currentSystemFacts()
{
    oSystemFacts f;
    f.os = QSysInfo::productType().toUpper() + QLatin1Char(' ') + QSysInfo::productVersion();
    // USERNAME is read only when USER is not set at all.
    f.user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    f.pc = QSysInfo::machineHostName();
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& ni : interfaces) {
        if (ni.type() != QNetworkInterface::Ethernet || ni.hardwareAddress().isEmpty())
            continue;
        // "AA:BB:CC:00:11:22" becomes "aabbcc001122"; the loop stops here, so later Ethernet
        // interfaces are not considered.
        f.mac = ni.hardwareAddress().remove(QLatin1Char(':')).toLower();
        break;
    }
    return f;
}

QString buildInfoText(const oConnection& con, const QString& publicAddress, const oSystemFacts& facts)
{
    return QStringLiteral("ATC v") + clientVersionText() + QStringLiteral("|vid=") + con.CVID
        + QStringLiteral("|name=") + con.CNAME + QStringLiteral("|srv=") + con.CADDRNM
        + QStringLiteral("|pubip=") + publicAddress + QStringLiteral("|os=") + facts.os
        + QStringLiteral("|user=") + facts.user + QStringLiteral("|pc=") + facts.pc + QStringLiteral("|mac=")
        + facts.mac;
}

QUrl voiceUrl(const oConnection& con)
{
    // No colon is allowed, so "host:80" or an IPv6 literal is refused and the port stays the fixed
    // 8767.
    static const QRegularExpression plainHost(QStringLiteral("^[A-Za-z0-9.-]{1,253}$"));
    if (!plainHost.match(con.CADDRVC).hasMatch())
        return {};
    const auto enc = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    const QString text = QStringLiteral("teamspeak://") + con.CADDRVC + QStringLiteral(":8767/?nickname=")
        + enc(con.CALLS) + QStringLiteral("?loginname=") + enc(con.CVID) + QStringLiteral("?password=")
        + enc(con.CPASSW) + QStringLiteral("?channelname=") + enc(con.CALLS);
    return QUrl(text, QUrl::StrictMode);
}

} // namespace kelm
