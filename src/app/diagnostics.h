#pragma once
// The diagnostics bundle: one zip a user attaches to a bug report. It holds the version (with the
// features not available in it), the platform, the deployment settings (addresses without any
// user name or password in them), the last minutes of the protocol log, the profile as it would
// be saved (its password is never written) and the sector checker's report for the loaded sector.
#include <QByteArray>
#include <QList>
#include <QString>

namespace kelm {

class Client;

inline constexpr qint64 kDiagnosticsLogMs = 10 * 60 * 1000;

struct DiagnosticsPart {
    QString name;     // file name inside the zip
    QByteArray data;
};

// A protocol line as the bundle holds it: the station's public address ("!R") and the user name,
// host name, hardware address and public address of an information answer are masked, their
// shape kept ("***.*.*.*").
QString maskedForDiagnostics(const QString& line);

// The parts in the order they are written.
QList<DiagnosticsPart> diagnosticsParts(const Client& client, qint64 logMs = kDiagnosticsLogMs);
// Writes the zip (replacing path); false and the reason when it cannot be written, and then no
// file is left behind.
bool writeDiagnosticsBundle(const Client& client, const QString& path, QString* error = nullptr);
// Diagnostics/kelm-diagnostics-YYYYMMDD-HHMMSS.zip in the program folder.
QString newDiagnosticsPath(const Client& client);
// The menu's DIAGNOSTICS: writes a bundle and says where it is (or why not).
void writeDiagnosticsFromMenu(Client& client);

} // namespace kelm
