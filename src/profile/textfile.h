#pragma once
// Small text files of the profile subsystem (profiles, colour schemes, "last.ini"): read whole and
// split into lines, written aside and then put in place so a failed save leaves the old file.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace kelm {

// Profiles and colour files are a few kilobytes; anything far larger is not one of ours.
inline constexpr qint64 kMaxSettingsFileBytes = 4 * 1024 * 1024;

// Reads the whole file; false when it cannot be opened or is larger than `maxBytes`.
bool readSettingsFile(const QString& path, QByteArray& data, qint64 maxBytes = kMaxSettingsFileBytes);

// Lines without their end (CR LF, LF or a lone CR).
QList<QByteArrayView> splitLines(QByteArrayView data);

// Text of an 8-bit line: UTF-8 when it is valid UTF-8, else Latin-1 (older files).
QString decodeLine(QByteArrayView line);

// Writes `data` to a file beside `path`, then replaces `path` with it; false (and `path`
// untouched) when any step fails.
bool saveSettingsFile(const QString& path, const QByteArray& data);

} // namespace kelm
