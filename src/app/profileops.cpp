#include "app/profileops.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include "app/client.h"
#include "profile/colorfile.h"
#include "profile/passwordstore.h"
#include "profile/profilefile.h"
#include "profile/textfile.h"

namespace kelm {

namespace {

bool samePath(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

bool fileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// A relative file name in a profile (the demo's "SectorFiles/Demo.ksx") is taken from the
// program folder, so a profile can move with its folder.
QString inProgramFolder(const Client& client, const QString& path)
{
    if (path.isEmpty() || QFileInfo(path).isAbsolute())
        return path;
    return client.RKELCPR.CMNDIR + QLatin1Char('/') + path;
}

} // namespace

bool isProfileSector(const Client& client)
{
    const QString& named = client.RCPROF.RFL.CSECTOR;
    return !named.isEmpty() && samePath(client.RSECTOR.CFILE, inProgramFolder(client, named));
}

namespace {

// Fills the password from the keychain when the profile remembers one and the file held none.
void fetchRememberedPassword(Client& client)
{
    const oConnection& con = client.RCPROF.RCON;
    if (!con.REMEMB || con.CVID.isEmpty())
        return;
    const QString vid = con.CVID;
    QPointer<Client> guard(&client);
    client.passwordStore().readPassword(vid, [guard, vid](PasswordStore::Result result, const QString& password) {
        if (!guard || result != PasswordStore::Result::Ok)
            return;
        oConnection& now = guard->RCPROF.RCON;
        // Only if the same member is still set up and nothing was typed meanwhile.
        if (now.CVID == vid && now.REMEMB && now.CPASSW.isEmpty())
            now.CPASSW = password.left(50);
    });
}

// Remembers or forgets the password in the keychain, as "Remember" says.
void storePassword(Client& client)
{
    const oConnection& con = client.RCPROF.RCON;
    if (con.CVID.isEmpty())
        return;
    QPointer<Client> guard(&client);
    if (!con.REMEMB) {
        client.passwordStore().deletePassword(con.CVID, {});
        return;
    }
    if (con.CPASSW.isEmpty())
        return;
    client.passwordStore().writePassword(con.CVID, con.CPASSW, [guard](PasswordStore::Result result) {
        // No keychain service, or one that refuses (a bare desktop without a session bus
        // answers with an unspecified error): either way the password is not remembered.
        if (guard && result != PasswordStore::Result::Ok)
            guard->reportNoKeychain();
    });
}

} // namespace

QString profileFileName(const QString& callsign)
{
    QString name = callsign.trimmed();
    for (QChar& c : name) {
        const bool plain = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_');
        if (!plain)
            c = QLatin1Char('_');
    }
    if (name.isEmpty())
        name = QStringLiteral("noname");
    return name + QStringLiteral(".cpr");
}

bool FLDPROF(Client& client, const QString& path)
{
    QByteArray text;
    if (!readSettingsFile(path, text))
        return false;

    const int rotationBefore = client.RCPREF.NRDRROT;
    const ProfileReadResult read = parseProfile(text, ProfileData{client.RCPROF, client.RCPREF, client.RCSND});

    // A loaded profile always shows the map unrotated.
    client.RCPREF.NRDRROT = 0;

    // The monitored frequencies are always the first NumFreq - 1 secondary ones.
    for (int n = 2; n <= 9; ++n)
        profileMonitor(client.RCPROF.RCON, n) = read.numFreq > n - 1;

    // The next ATIS starts again from the first letter.
    client.RCPROF.RAT.CMTR.clear();
    client.RCPROF.RAT.CATISI.clear();

    if (!read.passwordInFile)
        fetchRememberedPassword(client);

    const QString colorFile = inProgramFolder(client, client.RCPROF.RFL.CCOLOR);
    if (fileExists(colorFile) && !samePath(colorFile, inProgramFolder(client, client.RCFILES.CCOLOR))) {
        if (FLDCLRS(colorFile, client.RCCOLSCH))
            client.notifyColorSchemeChanged();
    }

    const QString sectorFile = inProgramFolder(client, client.RCPROF.RFL.CSECTOR);
    if (fileExists(sectorFile)) {
        if (!samePath(sectorFile, inProgramFolder(client, client.RCFILES.CSECTOR))) {
            client.RCFILES.CSECTOR = sectorFile;
            if (client.profileLinks.loadSector)
                client.profileLinks.loadSector(sectorFile, client.RCPREF.NRDRROT);
        } else if (rotationBefore != 0 && client.profileLinks.reparseSector) {
            client.profileLinks.reparseSector(client.RCPREF.NRDRROT);
        }
    } else {
        // The profile keeps pointing at the sector in use.
        client.RCPROF.RFL.CSECTOR = client.RCFILES.CSECTOR;
    }

    client.RCPROF.CFILE = path;
    if (client.profileLinks.setCommFrequencies)
        client.profileLinks.setCommFrequencies();
    // Before PSETPREFS, so that the repaint it asks for shows the new runway lines.
    if (client.profileLinks.rebuildRunwayLines)
        client.profileLinks.rebuildRunwayLines();
    PSETPREFS(client);
    emit client.profileLoaded(path);
    return true;
}

ProfileSaveResult FSVPROF(Client& client)
{
    const QString icaoCtr = client.profileLinks.airportChoices ? client.profileLinks.airportChoices() : QString();
    emit client.profileAboutToBeSaved();

    ProfileSaveResult result;
    result.fileName = profileFileName(client.RCPROF.RCON.CALLS);
    QDir().mkpath(client.RKELCPR.CPROFDIR);
    result.path = client.RKELCPR.CPROFDIR + QLatin1Char('/') + result.fileName;
    result.written = saveSettingsFile(result.path, formatProfile(client.RCPROF, client.RCPREF, client.RCSND, icaoCtr));
    if (result.written)
        storePassword(client);
    return result;
}

bool PSAFELASTPR(Client& client)
{
    return saveSettingsFile(client.RKELCPR.CMNDIR + QStringLiteral("/last.ini"),
                            client.RCPROF.CFILE.toUtf8() + "\r\n");
}

void applyBuiltInDefaults(Client& client)
{
    oConnection& con = client.RCPROF.RCON;
    const oConnection defaults = defaultProfileConnection();
    con.REMEMB = defaults.REMEMB;
    con.LHDADM = defaults.LHDADM;
    con.PORT = defaults.PORT;
    con.CFREQ1 = defaults.CFREQ1;
    con.CFREQ2 = defaults.CFREQ2;
    con.CFREQ3 = defaults.CFREQ3;
    for (int n = 2; n <= 9; ++n)
        profileMonitor(con, n) = false;
    client.RCPREF = oPreferences{};
    client.RCCOLSCH = oColorScheme{};
    if (client.profileLinks.setCommFrequencies)
        client.profileLinks.setCommFrequencies();
    client.notifyColorSchemeChanged();
    client.notifyPreferencesChanged();
}

void PSETPREFS(Client& client)
{
    client.notifyPreferencesChanged();
}

void profileMenuOpen(Client& client, bool connected)
{
    if (connected) {
        client.FSHOWMESSAGE(QStringLiteral("First disconnect from the server"), QStringLiteral("OPEN PROFILE"));
        return;
    }
    emit client.profileChooserRequested();
}

bool profileMenuSave(Client& client)
{
    if (!client.profileLinks.sectorLoaded || !client.profileLinks.sectorLoaded())
        return false;
    const ProfileSaveResult saved = FSVPROF(client);
    if (!saved.written) {
        // Not reported as saved: the user's previous profile file is still there, unchanged.
        client.FSHOWMESSAGE(QStringLiteral("Profile could not be saved to ") + QDir::toNativeSeparators(saved.path) + QLatin1Char('.'),
                            QStringLiteral("ERROR"));
        return false;
    }
    client.RCPROF.CFILE = saved.path;
    PSAFELASTPR(client);
    QString name = saved.fileName;
    name.remove(QStringLiteral(".cpr"));
    client.FSHOWMESSAGE(QStringLiteral("Profile ") + name + QStringLiteral(" saved in profiles folder."),
                        QStringLiteral("FILESAVE"));
    return true;
}

bool pickProfile(Client& client, const QString& path)
{
    emit client.insetsCloseRequested();
    if (!FLDPROF(client, path))
        return false;
    PSAFELASTPR(client);
    if (client.profileLinks.profilePicked)
        client.profileLinks.profilePicked();
    return true;
}

QStringList listProfileFiles(const QString& folder)
{
    QStringList paths;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.cpr")}, QDir::Files, QDir::Name))
        paths << info.absoluteFilePath();
    return paths;
}

} // namespace kelm
