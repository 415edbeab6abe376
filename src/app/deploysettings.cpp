/*
 * Turns the deployment settings text into server and web addresses. FLDDEPLOY screens the file and
 * passes its bytes to parseDeploySettings, which walks the lines, remembers the current section
 * and hands each key and value to apply. That picks the checker for the key, and a checker stores
 * the value only once it has passed, so a refused entry leaves the field as it was. Errors are
 * collected as text and do not stop the reading. webUrl later builds full addresses from the hosts
 * read here.
 */
#include "app/deploysettings.h"

#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>

namespace kelm {

namespace {

// Larger than any real settings file by far; a bigger file is not read at all.
constexpr qint64 kMaxFileSize = 64 * 1024;

// A name is dot-separated labels of 1 to 63 characters: one letter or digit, then optionally up to
// 61 letters, digits or hyphens and a closing letter or digit. So "a-1.example" passes, while
// "a-.example", "a..b" and a name ending in a dot fail.
bool isHostName(const QString& s)
{
    static const QRegularExpression re(QStringLiteral(
        "^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    return s.size() <= 253 && re.match(s).hasMatch();
}

QString checkServer(const QString& value, QString& out)
{
    // A literal address is tried first because IPv6 forms such as "::1" hold colons, which
    // isHostName refuses. A port is not accepted either: "host:6809" fails both tests.
    QHostAddress addr;
    if (!addr.setAddress(value) && !isHostName(value))
        return QStringLiteral("\"%1\" is not a host name or address").arg(value);
    out = value;
    return {};
}

QString checkWeb(const QString& value, QUrl& out)
{
    const QUrl url(value, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty())
        return QStringLiteral("\"%1\" is not an http or https address").arg(value);
    // webUrl replaces only the path of the host's URL, so a query or fragment kept here would
    // trail every address built from it.
    if (url.hasQuery() || url.hasFragment())
        return QStringLiteral("\"%1\" must not carry a query or fragment").arg(value);
    out = url;
    return {};
}

QString checkDomain(const QString& value, QString& out)
{
    // Unlike a host name this may start with a dot, and the "*" lets the empty text through, which
    // apply allows for this key alone.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9.-]*$"));
    if (!re.match(value).hasMatch())
        return QStringLiteral("\"%1\" is not a domain suffix").arg(value);
    out = value;
    return {};
}

// Applies one entry; returns an error text, empty when taken.
QString apply(DeploySettings& s, const QString& section, const QString& key, const QString& value)
{
    // This runs before the key is looked up, so an unknown key without a value is reported as
    // having no value. "domain =" is let through and clears the suffix.
    if (value.isEmpty() && !(section == QLatin1String("voice") && key == QLatin1String("domain")))
        return QStringLiteral("%1 has no value").arg(key);
    if (section == QLatin1String("network")) {
        if (key == QLatin1String("shard1"))
            return checkServer(value, s.shard1);
        if (key == QLatin1String("shard2"))
            return checkServer(value, s.shard2);
    } else if (section == QLatin1String("web")) {
        if (key == QLatin1String("main"))
            return checkWeb(value, s.mainWeb);
        if (key == QLatin1String("status"))
            return checkWeb(value, s.statusWeb);
        if (key == QLatin1String("sectors"))
            return checkWeb(value, s.sectorWeb);
        if (key == QLatin1String("metar"))
            return checkWeb(value, s.metarWeb);
        if (key == QLatin1String("members"))
            return checkWeb(value, s.memberWeb);
    } else if (section == QLatin1String("voice")) {
        if (key == QLatin1String("domain"))
            return checkDomain(value, s.voiceDomain);
    }
    // Reached when no key matched. The section is empty only before the first header, since the
    // parser turns a bad header, "[]" included, into "?".
    if (section.isEmpty())
        return QStringLiteral("\"%1\" stands outside a [section]").arg(key);
    return QStringLiteral("unknown key \"%1\" in [%2]").arg(key, section);
}

} // namespace

QList<QPair<QString, QString>> DeploySettings::defaultServers() const
{
    return {{QStringLiteral("SHARD1"), shard1}, {QStringLiteral("SHARD2"), shard2}};
}

QUrl webUrl(const QUrl& host, const QString& path)
{
    QUrl u = host;
    QString base = u.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    u.setPath(base + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path));
    return u;
}

DeployLoad parseDeploySettings(const QByteArray& text)
{
    DeployLoad load;
    load.fileFound = true;
    const QString all = QString::fromUtf8(text);
    const QStringList lines = all.split(QLatin1Char('\n'));
    const QStringList sections{QStringLiteral("network"), QStringLiteral("web"), QStringLiteral("voice")};
    QString section;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i].trimmed();
        // trimmed() does not count a byte order mark as white space; one left at the start would
        // hide a header or comment on the first line.
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        const QString where = QStringLiteral("line %1: ").arg(i + 1);
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']'))) {
                load.errors << where + QStringLiteral("\"%1\" is not a section header").arg(line);
                // "?" marks a section whose entries are skipped. One bad header thus gives one
                // error, and its entries are not applied to the section before it.
                section = QStringLiteral("?");
                continue;
            }
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            if (!sections.contains(section)) {
                load.errors << where + QStringLiteral("unknown section [%1]").arg(section);
                section = QStringLiteral("?");
            }
            continue;
        }
        if (section == QLatin1String("?"))
            continue; // already reported with its header
        // Only the first "=" splits the line, so a value may hold more of them. A position of 0
        // means the key is missing and is refused like a line with no "=" at all.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            load.errors << where + QStringLiteral("\"%1\" is not of the form key = value").arg(line);
            continue;
        }
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        const QString error = apply(load.settings, section, key, value);
        if (!error.isEmpty())
            load.errors << where + error;
    }
    return load;
}

DeployLoad FLDDEPLOY(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        return {};
    DeployLoad load;
    load.fileFound = true;
    // The size is checked before opening, so an oversized file never reaches memory. This and a
    // failed open return the defaults with fileFound set and one error, which tells them apart
    // from a missing file.
    if (f.size() > kMaxFileSize) {
        load.errors << QStringLiteral("the file is larger than %1 KiB and was not read").arg(kMaxFileSize / 1024);
        return load;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        load.errors << QStringLiteral("the file cannot be read (%1)").arg(f.errorString());
        return load;
    }
    return parseDeploySettings(f.readAll());
}

QString deployErrorMessage(const DeployLoad& load, const QString& fileName)
{
    if (load.errors.isEmpty())
        return {};
    // The error lines quote the user's text. Passing both values in one arg call fills the markers
    // in a single pass, so a "%1" inside a quoted value stays as it is.
    return QStringLiteral("The deployment settings file %1 has errors.\nThese entries keep their built-in values:\n%2")
        .arg(fileName, load.errors.join(QLatin1Char('\n')));
}

} // namespace kelm
