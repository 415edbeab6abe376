#include "app/profileops.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include "app/client.h"
#include "net/signonfields.h"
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
    return client.shell().RKELCPR.CMNDIR + QLatin1Char('/') + path;
}

} // namespace

bool isProfileSector(const Client& client)
{
    const QString& named = client.profile().RCPROF.RFL.CSECTOR;
    return !named.isEmpty() && samePath(client.sector().RSECTOR.CFILE, inProgramFolder(client, named));
}

namespace {

// Fills the password from the keychain when the profile remembers one and the file held none.
void fetchRememberedPassword(ProfileState& profile)
{
    const oConnection& con = profile.RCPROF.RCON;
    if (!con.REMEMB || con.CVID.isEmpty())
        return;
    const QString vid = con.CVID;
    QPointer<ProfileState> guard(&profile);
    profile.passwordStore().readPassword(vid, [guard, vid](PasswordStore::Result result, const QString& password) {
        if (!guard || result != PasswordStore::Result::Ok)
            return;
        oConnection& now = guard->RCPROF.RCON;
        // Only if the same member is still set up and nothing was typed meanwhile.
        // One stored before ":" was refused is not used: the connect dialog asks for it.
        if (now.CVID == vid && now.REMEMB && now.CPASSW.isEmpty() && !breaksFraming(password))
            now.CPASSW = password.left(50);
    });
}

// Remembers or forgets the password in the keychain, as "Remember" says.
void storePassword(ProfileState& profile)
{
    const oConnection& con = profile.RCPROF.RCON;
    if (con.CVID.isEmpty())
        return;
    QPointer<ProfileState> guard(&profile);
    if (!con.REMEMB) {
        profile.passwordStore().deletePassword(con.CVID, {});
        return;
    }
    if (con.CPASSW.isEmpty())
        return;
    profile.passwordStore().writePassword(con.CVID, con.CPASSW, [guard](PasswordStore::Result result) {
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

    const int rotationBefore = client.profile().RCPREF.NRDRROT;
    const ProfileReadResult read = parseProfile(text, ProfileData{client.profile().RCPROF, client.profile().RCPREF, client.profile().RCSND});

    // A loaded profile always shows the map unrotated.
    client.profile().RCPREF.NRDRROT = 0;

    // The monitored frequencies are always the first NumFreq - 1 secondary ones.
    for (int n = 2; n <= 9; ++n)
        profileMonitor(client.profile().RCPROF.RCON, n) = read.numFreq > n - 1;

    // The next ATIS starts again from the first letter.
    client.profile().RCPROF.RAT.CMTR.clear();
    client.profile().RCPROF.RAT.CATISI.clear();

    if (!read.passwordInFile)
        fetchRememberedPassword(client.profile());
    if (!read.refused.isEmpty())
        client.FSHOWMESSAGE(read.refused.join(QLatin1Char('\n')), QStringLiteral("ERROR"));

    const QString colorFile = inProgramFolder(client, client.profile().RCPROF.RFL.CCOLOR);
    if (fileExists(colorFile) && !samePath(colorFile, inProgramFolder(client, client.profile().RCFILES.CCOLOR))) {
        if (FLDCLRS(colorFile, client.profile().RCCOLSCH))
            client.profile().notifyColorSchemeChanged();
    }

    const QString sectorFile = inProgramFolder(client, client.profile().RCPROF.RFL.CSECTOR);
    if (fileExists(sectorFile)) {
        if (!samePath(sectorFile, inProgramFolder(client, client.profile().RCFILES.CSECTOR))) {
            client.profile().RCFILES.CSECTOR = sectorFile;
            if (client.profile().profileLinks.loadSector)
                client.profile().profileLinks.loadSector(sectorFile, client.profile().RCPREF.NRDRROT);
        } else if (rotationBefore != 0 && client.profile().profileLinks.reparseSector) {
            client.profile().profileLinks.reparseSector(client.profile().RCPREF.NRDRROT);
        }
    } else {
        // The profile keeps pointing at the sector in use.
        client.profile().RCPROF.RFL.CSECTOR = client.profile().RCFILES.CSECTOR;
    }

    client.profile().RCPROF.CFILE = path;
    if (client.profile().profileLinks.setCommFrequencies)
        client.profile().profileLinks.setCommFrequencies();
    // Before PSETPREFS, so that the repaint it asks for shows the new runway lines.
    if (client.profile().profileLinks.rebuildRunwayLines)
        client.profile().profileLinks.rebuildRunwayLines();
    PSETPREFS(client);
    client.profile().notifyLoaded(path);
    return true;
}

ProfileSaveResult FSVPROF(Client& client)
{
    const QString icaoCtr = client.profile().profileLinks.airportChoices ? client.profile().profileLinks.airportChoices() : QString();
    client.profile().notifyAboutToBeSaved();

    ProfileSaveResult result;
    result.fileName = profileFileName(client.profile().RCPROF.RCON.CALLS);
    QDir().mkpath(client.shell().RKELCPR.CPROFDIR);
    result.path = client.shell().RKELCPR.CPROFDIR + QLatin1Char('/') + result.fileName;
    result.written = saveSettingsFile(result.path, formatProfile(client.profile().RCPROF, client.profile().RCPREF, client.profile().RCSND, icaoCtr));
    if (result.written)
        storePassword(client.profile());
    return result;
}

bool PSAFELASTPR(Client& client)
{
    return saveSettingsFile(client.shell().RKELCPR.CMNDIR + QStringLiteral("/last.ini"),
                            client.profile().RCPROF.CFILE.toUtf8() + "\r\n");
}

void applyBuiltInDefaults(Client& client)
{
    oConnection& con = client.profile().RCPROF.RCON;
    const oConnection defaults = defaultProfileConnection();
    con.REMEMB = defaults.REMEMB;
    con.LHDADM = defaults.LHDADM;
    con.PORT = defaults.PORT;
    con.CFREQ1 = defaults.CFREQ1;
    con.CFREQ2 = defaults.CFREQ2;
    con.CFREQ3 = defaults.CFREQ3;
    for (int n = 2; n <= 9; ++n)
        profileMonitor(con, n) = false;
    client.profile().RCPREF = oPreferences{};
    client.profile().RCCOLSCH = oColorScheme{};
    if (client.profile().profileLinks.setCommFrequencies)
        client.profile().profileLinks.setCommFrequencies();
    client.profile().notifyColorSchemeChanged();
    client.profile().notifyPreferencesChanged();
}

void PSETPREFS(Client& client)
{
    client.profile().notifyPreferencesChanged();
}

void profileMenuOpen(Client& client, bool connected)
{
    if (connected) {
        client.FSHOWMESSAGE(QStringLiteral("First disconnect from the server"), QStringLiteral("OPEN PROFILE"));
        return;
    }
    client.shell().requestProfileChooser();
}

bool profileMenuSave(Client& client)
{
    if (!client.profile().profileLinks.sectorLoaded || !client.profile().profileLinks.sectorLoaded())
        return false;
    const ProfileSaveResult saved = FSVPROF(client);
    if (!saved.written) {
        // Not reported as saved: the user's previous profile file is still there, unchanged.
        client.FSHOWMESSAGE(QStringLiteral("Profile could not be saved to ") + QDir::toNativeSeparators(saved.path) + QLatin1Char('.'),
                            QStringLiteral("ERROR"));
        return false;
    }
    client.profile().RCPROF.CFILE = saved.path;
    PSAFELASTPR(client);
    QString name = saved.fileName;
    name.remove(QStringLiteral(".cpr"));
    client.FSHOWMESSAGE(QStringLiteral("Profile ") + name + QStringLiteral(" saved in profiles folder."),
                        QStringLiteral("FILESAVE"));
    return true;
}

bool pickProfile(Client& client, const QString& path)
{
    client.profile().requestInsetsClose();
    if (!FLDPROF(client, path))
        return false;
    PSAFELASTPR(client);
    if (client.profile().profileLinks.profilePicked)
        client.profile().profileLinks.profilePicked();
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
