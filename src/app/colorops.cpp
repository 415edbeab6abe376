/*
 * Applies, names, saves and lists colour schemes. Saving first turns the typed name into a file
 * name, then applies the colours, writes them and, only after a successful write, makes the new
 * file the profile's colour file.
 */
#include "app/colorops.h"

#include <QDir>
#include <QFileInfo>

#include "app/client.h"
#include "profile/colorfile.h"

namespace kelm {

void applyColorScheme(Client& client, const oColorScheme& edited)
{
    client.profile().RCCOLSCH = edited;
    client.profile().notifyColorSchemeChanged();
    if (!client.profile().RCFILES.CCOLOR.isEmpty())
        client.profile().RCPROF.RFL.CCOLOR = client.profile().RCFILES.CCOLOR;
}

QString proposedColorSchemeName(const Client& client)
{
    const QString file = QFileInfo(client.profile().RCPROF.RFL.CCOLOR).fileName();
    // Cuts the four characters of ".clr": "night.clr" gives "night", and a name of four characters
    // or fewer gives an empty string.
    return file.size() > 4 ? file.left(file.size() - 4) : QString();
}

QString colorSchemeFileName(const QString& name)
{
    QString clean = name.trimmed();
    for (QChar& c : clean) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    // Runs after the separators are replaced: "../a" becomes ".._a" and then "_a".
    while (clean.startsWith(QLatin1Char('.')))
        clean.remove(0, 1);
    return clean;
}

bool saveColorScheme(Client& client, const oColorScheme& edited, const QString& name)
{
    const QString fileName = colorSchemeFileName(name);
    // A name of only dots or blanks also ends here, before anything is applied.
    if (fileName.isEmpty())
        return false;
    QDir().mkpath(client.shell().RKELCPR.CCLRDIR);
    const QString path = client.shell().RKELCPR.CCLRDIR + QLatin1Char('/') + fileName + QStringLiteral(".clr");
    // Applying comes first because the file is written from the profile's colours; it may also set
    // CCOLOR to the file last picked, which the assignment after a successful write replaces.
    applyColorScheme(client, edited);
    if (!FSVCLRS(path, client.profile().RCCOLSCH)) {
        // The colours are applied but not kept: say so rather than lose them silently at exit.
        client.FSHOWMESSAGE(QStringLiteral("Colorscheme ") + name + QStringLiteral(" could not be saved to ")
                                + QDir::toNativeSeparators(path) + QLatin1Char('.'),
                            QStringLiteral("ERROR"));
        return false;
    }
    client.FSHOWMESSAGE(QStringLiteral("Colorscheme ") + name + QStringLiteral(" saved."), QStringLiteral("FILE SAVED"));
    client.profile().RCPROF.RFL.CCOLOR = path;
    return true;
}

QStringList listColorFiles(const QString& folder)
{
    QStringList paths;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.clr")}, QDir::Files, QDir::Name))
        paths << info.absoluteFilePath();
    return paths;
}

} // namespace kelm
