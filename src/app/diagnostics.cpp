/*
 * Collects the state of the running client as six named texts in memory and packs them into one
 * zip. The menu entry chooses a time-stamped path, creates its folder and calls
 * writeDiagnosticsBundle, which takes the texts from diagnosticsParts and reports success or a
 * reason. Each text has its own builder that reads the client without changing it; addresses and
 * log lines pass through the shortening and masking helpers on the way. The archive reaches the
 * disk only when it is closed, so an earlier failure simply drops it.
 */
#include "app/diagnostics.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>

#include <memory>

#include <zip.h>

#include "app/client.h"
#include "app/hookcheck.h"
#include "net/clientversion.h"
#include "profile/profilefile.h"
#include "sector/sectorcheck.h"

namespace kelm {

namespace {

// Ends the last line with a newline too, so an empty list gives a single newline and not an empty
// file.
QByteArray lines(const QStringList& l)
{
    return l.join(QLatin1Char('\n')).toUtf8() + '\n';
}

// An address as it may be shown: without "user:password@".
QString shown(const QUrl& url)
{
    return url.toString(QUrl::RemoveUserInfo);
}

// The servers are plain strings and not URLs, so the user part is cut by hand. Cutting at the last
// "@" turns "a@b@host" into "host"; a value without one is returned whole.
QString shownHost(const QString& host)
{
    const qsizetype at = host.lastIndexOf(QLatin1Char('@'));
    return at >= 0 ? host.mid(at + 1) : host;
}

QByteArray versionPart(const Client& client)
{
    // qVersion() is the Qt library loaded at run time, QT_VERSION_STR the headers compiled
    // against; the two can differ. The time is UTC, like the protocol log's, so both can be
    // compared.
    QStringList out {
        QStringLiteral("KELM ATC %1").arg(clientVersionText()),
        QStringLiteral("Qt %1 (built with %2)").arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR)),
        QStringLiteral("written %1").arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate)),
    };
    // A report about something that does nothing may be about a feature not built yet.
    for (const QString& feature : unavailableFeatures(client))
        out << QStringLiteral("not available in this version: %1").arg(feature);
    return lines(out);
}

QByteArray platformPart(const Client& client)
{
    return lines({
        QStringLiteral("system: %1").arg(QSysInfo::prettyProductName()),
        QStringLiteral("kernel: %1 %2").arg(QSysInfo::kernelType(), QSysInfo::kernelVersion()),
        QStringLiteral("cpu: %1 (build %2)").arg(QSysInfo::currentCpuArchitecture(), QSysInfo::buildAbi()),
        QStringLiteral("locale: %1").arg(QLocale::system().name()),
        QStringLiteral("program folder: %1").arg(QDir::toNativeSeparators(client.shell().RKELCPR.CMNDIR)),
    });
}

QByteArray deploymentPart(const Client& client)
{
    // Printed with the settings file's own sections and keys, so the values in use can be held
    // against that file. [session] is an addition that the file's parser does not know.
    const DeploySettings& d = client.shell().RDEPLOY;
    return lines({
        QStringLiteral("[network]"),
        QStringLiteral("shard1 = %1").arg(shownHost(d.shard1)),
        QStringLiteral("shard2 = %1").arg(shownHost(d.shard2)),
        QStringLiteral("[web]"),
        QStringLiteral("main = %1").arg(shown(d.mainWeb)),
        QStringLiteral("status = %1").arg(shown(d.statusWeb)),
        QStringLiteral("sectors = %1").arg(shown(d.sectorWeb)),
        QStringLiteral("metar = %1").arg(shown(d.metarWeb)),
        QStringLiteral("members = %1").arg(shown(d.memberWeb)),
        QStringLiteral("[voice]"),
        QStringLiteral("domain = %1").arg(d.voiceDomain),
        QStringLiteral("[session]"),
        QStringLiteral("connected = %1").arg(client.session().LCONNECTED ? QStringLiteral("yes") : QStringLiteral("no")),
        QStringLiteral("server = %1 (%2:%3)")
            .arg(client.profile().RCPROF.RCON.CADDRNM, shownHost(client.profile().RCPROF.RCON.CADDR))
            .arg(client.profile().RCPROF.RCON.PORT),
    });
}

// Letters and digits become "*": the value's shape stays (an address still reads as one), its
// content goes.
void maskValue(QString& text, qsizetype from, qsizetype to)
{
    // The range is half-open and cut off at the end of the text. Characters are replaced one for
    // one, so the length stays the same and positions a caller has already found remain valid.
    for (qsizetype i = from; i < to && i < text.size(); ++i)
        if (text[i].isLetterOrNumber())
            text[i] = QLatin1Char('*');
}

} // namespace

QString maskedForDiagnostics(const QString& line)
{
    QString out = line;
    // "!R" sender ":" addressee ":" ":" ":" rating ":" level ":" the station's public address
    if (out.startsWith(QLatin1String("!R"))) {
        qsizetype at = 0;
        for (int field = 0; field < 6 && at >= 0; ++field)
            at = out.indexOf(QLatin1Char(':'), at + 1);
        if (at >= 0)
            maskValue(out, at + 1, out.size());
    }
    // The station's answer to a supervisor's information query.
    for (const QLatin1String key : { QLatin1String("|pubip="), QLatin1String("|user="), QLatin1String("|pc="),
             QLatin1String("|mac=") }) {
        // Every occurrence of a key is handled, its value reaching to the next "|" or the end of
        // the line: "|user=ann|pc=box-1" becomes "|user=***|pc=***-*". Separators are not letters
        // or digits, so they survive and the later keys are still found.
        for (qsizetype at = out.indexOf(key); at >= 0; at = out.indexOf(key, at + 1)) {
            const qsizetype from = at + key.size();
            qsizetype to = out.indexOf(QLatin1Char('|'), from);
            if (to < 0)
                to = out.size();
            maskValue(out, from, to);
        }
    }
    return out;
}

namespace {

QByteArray protocolPart(const Client& client, qint64 logMs)
{
    QStringList out;
    out << QStringLiteral("# the last %1 minutes of the protocol log (UTC; < received, > sent); the public "
                          "address and the computer's user name, host name and hardware address are masked")
               .arg(logMs / 60000);
    // The loop takes a copy of each entry, so the client's own log keeps its text. Masking must
    // come before formatting, because the "!R" test looks at the very start of the line.
    for (oLoggedLine l : client.session().protocolLog().lastMs(logMs)) {
        l.line = maskedForDiagnostics(l.line);
        out << formatLoggedLine(l);
    }
    return lines(out);
}

QByteArray sectorPart(const Client& client)
{
    // Without a usable file the part still appears, holding one line that says whether no sector
    // was loaded or its file has since gone. Otherwise the check is given the path and not the
    // loaded data.
    const QString path = client.profile().RCFILES.CSECTOR;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return lines({QStringLiteral("# no sector file loaded%1").arg(path.isEmpty() ? QString() : QStringLiteral(" (%1 is gone)").arg(path))});
    QStringList out;
    out << QStringLiteral("# kelm-sector-check %1").arg(QDir::toNativeSeparators(path));
    out << sectorCheckReport(path, nullptr, 1);
    return lines(out);
}

// Makes giving up the default: any early return in writeDiagnosticsBundle discards the archive
// with its pending changes. The successful path has to release the pointer to avoid this.
struct ZipCloser {
    void operator()(zip_t* z) const
    {
        if (z)
            zip_discard(z);
    }
};

} // namespace

QList<DiagnosticsPart> diagnosticsParts(const Client& client, qint64 logMs)
{
    // The airportChoices hook may be unset, so it is tested before the call; the profile is then
    // formatted with an empty text.
    const QString icaoCtr = client.profile().profileLinks.airportChoices ? client.profile().profileLinks.airportChoices() : QString();
    return {
        {QStringLiteral("version.txt"), versionPart(client)},
        {QStringLiteral("platform.txt"), platformPart(client)},
        {QStringLiteral("deployment.txt"), deploymentPart(client)},
        {QStringLiteral("protocol-log.txt"), protocolPart(client, logMs)},
        // As it would be saved: its password line is always written empty.
        {QStringLiteral("profile.cpr"), formatProfile(client.profile().RCPROF, client.profile().RCPREF, client.profile().RCSND, icaoCtr)},
        {QStringLiteral("sector-check.txt"), sectorPart(client)},
    };
}

bool writeDiagnosticsBundle(const Client& client, const QString& path, QString* error)
{
    // Gives each error path one return statement: it stores the reason, prefixed with the path, if
    // the caller asked for it, and yields false.
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    // Declared before the archive so that it is destroyed after it: libzip gets pointers into
    // these buffers, not copies.
    const QList<DiagnosticsPart> parts = diagnosticsParts(client);
    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!zip) {
        // No archive exists to ask for its error here, so the text is made from the code zip_open
        // returned. It is copied into a QString before zip_error_fini releases what it may point
        // to.
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        const QString why = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return fail(why);
    }
    for (const DiagnosticsPart& p : parts) {
        // libzip reads the buffers when the archive is closed: parts outlives that.
        zip_source_t* src = zip_source_buffer(zip.get(), p.data.constData(), zip_uint64_t(p.data.size()), 0);
        if (!src)
            return fail(QString::fromUtf8(zip_strerror(zip.get())));
        const zip_int64_t index = zip_file_add(zip.get(), p.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // libzip takes over the source only when the add succeeds; after a failure it still
            // belongs to this function and would leak.
            zip_source_free(src);
            return fail(QString::fromUtf8(zip_strerror(zip.get())));
        }
        // Readable by all, writable by the owner only, once unpacked.
        if (zip_file_set_external_attributes(zip.get(), zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(0100644) << 16) < 0)
            return fail(QString::fromUtf8(zip_strerror(zip.get())));
    }
    // The data is compressed and written here, so a full disk or an unwritable folder may show up
    // only now. A failed close leaves the handle open, which is why its error text can still be
    // read.
    if (zip_close(zip.get()) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(zip.get()));
        return fail(why); // discarded by the closer: no half-written file stays
    }
    // A successful close has already freed the handle; without the release the closer would
    // discard it a second time.
    zip.release();
    return true;
}

QString newDiagnosticsPath(const Client& client)
{
    // An empty program folder falls back to the current directory. The name carries local time to
    // the second, so a second bundle within the same second gets the same path and replaces the
    // first.
    const QString dir = QDir(client.shell().RKELCPR.CMNDIR.isEmpty() ? QDir::currentPath() : client.shell().RKELCPR.CMNDIR)
                            .filePath(QStringLiteral("Diagnostics"));
    return QDir(dir).filePath(QStringLiteral("kelm-diagnostics-%1.zip")
                                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
}

void writeDiagnosticsFromMenu(Client& client)
{
    const QString path = newDiagnosticsPath(client);
    // libzip creates no folders, so this one has to exist first. The result is not tested here: if
    // the folder cannot be made, the write below fails and its reason is shown.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (!writeDiagnosticsBundle(client, path, &error)) {
        client.FSHOWMESSAGE(QStringLiteral("The diagnostics bundle could not be written:\n%1").arg(error),
                            QStringLiteral("ERROR"));
        return;
    }
    // This text tells the user what maskedForDiagnostics hides and what the parts still reveal, so
    // a change to the masked keys or to the list of parts has to be carried over here.
    client.FSHOWMESSAGE(QStringLiteral("The diagnostics bundle is written:\n%1\n\nAttach it to your bug report. It "
                                       "holds no password, and your public address and your computer's user "
                                       "name, host name and hardware address are masked. It does hold your "
                                       "member id and name, the server's address and the session's last lines "
                                       "(texts included).")
                            .arg(QDir::toNativeSeparators(path)),
                        QStringLiteral("INFO"));
}

} // namespace kelm
