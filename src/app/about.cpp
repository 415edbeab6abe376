/*
 * Builds the text as a list of lines joined by newlines: version, data folder, kind of
 * installation and, only when there are some, the features that unavailableFeatures() reports.
 */
#include "app/about.h"

#include <QDir>

#include "app/client.h"
#include "net/clientversion.h"
#include "app/hookcheck.h"

namespace kelm {

QString FABOUTTEXT(const Client& client)
{
    const AppShell& shell = client.shell();
    QStringList lines;
    lines << QStringLiteral("KELM ATC Client %1").arg(clientVersionText());
    lines << QStringLiteral("Data folder: %1").arg(QDir::toNativeSeparators(shell.RKELCPR.CMNDIR));
    // Packaged is tested before installed, so it wins when both are set; with neither, the program
    // counts as run from its build folder.
    if (shell.RINSTALL.packaged)
        lines << QStringLiteral("Installed by the package manager: updates come through it, never from within the program.");
    else if (shell.RINSTALL.installed)
        lines << QStringLiteral("Installed from %1.").arg(QDir::toNativeSeparators(shell.RINSTALL.shareDir));
    else
        lines << QStringLiteral("Run from its build folder.");
    const QStringList missing = unavailableFeatures(client);
    if (!missing.isEmpty())
        lines << QStringLiteral("Not available in this build: %1.").arg(missing.join(QStringLiteral("; ")));
    return lines.join(QLatin1Char('\n'));
}

} // namespace kelm
