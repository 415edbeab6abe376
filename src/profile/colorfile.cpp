/*
 * Reads colour scheme files into an oColorScheme and writes them back. FLDCLRS() passes the file's
 * text through parseColorFile() to applyLine(), and FSVCLRS() saves what formatColorFile() builds.
 * Both ways find the scheme member by its key, so the order of lines does not matter for reading,
 * except that the last of two equal keys wins.
 */
#include "profile/colorfile.h"

#include <QStringList>

#include "sector/colortext.h"
#include "profile/textfile.h"

namespace kelm {

namespace {

// The number of words decides the form, so "SID = 5" with its three words is skipped.
void applyLine(QByteArrayView raw, oColorScheme& scheme)
{
    if (raw.startsWith('#'))
        return; // comment
    const QString line = QString::fromLatin1(raw);
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString key;
    ColorValue value = 0;
    if (words.size() == 4) {
        key = words[0].trimmed().toUpper();
        int rgb[3];
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            const int v = words[i + 1].toInt(&ok, 10);
            // An unreadable part counts as 0: "SID 0 x 255" gives 0, 0, 255.
            rgb[i] = ok ? v : 0;
        }
        value = rgbToColor(rgb[0], rgb[1], rgb[2]);
    } else if (words.size() == 1) {
        const QStringList parts = words[0].split(QLatin1Char('='));
        if (parts.size() != 2)
            return;
        key = parts[0].trimmed().toUpper();
        value = stringToColorDef(parts[1], kUnreadableFileColor);
    } else {
        return;
    }
    if (const ColorField* field = colorFieldByKey(key))
        scheme.*(field->member) = value;
}

} // namespace

void parseColorFile(QByteArrayView text, oColorScheme& scheme)
{
    for (QByteArrayView line : splitLines(text))
        applyLine(line, scheme);
}

QByteArray formatColorFile(const oColorScheme& scheme)
{
    QByteArray out;
    for (const char* key : colorFileKeyOrder()) {
        // Not tested for null: each key of the write order must be in the field table.
        const ColorField* field = colorFieldByKey(QLatin1StringView(key));
        out += key;
        out += '=';
        out += colorToString(scheme.*(field->member)).toLatin1();
        out += "\r\n";
    }
    return out;
}

bool FLDCLRS(const QString& path, oColorScheme& scheme)
{
    QByteArray data;
    if (!readSettingsFile(path, data))
        return false;
    parseColorFile(data, scheme);
    return true;
}

bool FSVCLRS(const QString& path, const oColorScheme& scheme)
{
    return saveSettingsFile(path, formatColorFile(scheme));
}

} // namespace kelm
