#include "profile/textfile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace kelm {

bool readSettingsFile(const QString& path, QByteArray& data, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // size() is 0 for pipes and special files: read at most one byte past the limit instead.
    data = file.read(maxBytes + 1);
    return data.size() <= maxBytes;
}

QList<QByteArrayView> splitLines(QByteArrayView data)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r')
            continue;
        lines.append(data.sliced(start, i - start));
        if (c == '\r' && i + 1 < n && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(data.sliced(start));
    return lines;
}

QString decodeLine(QByteArrayView line)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(line);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(line);
}

bool saveSettingsFile(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    // Unbuffered: a short write (full disk, size limit) shows in write()'s count. Through the
    // buffer it would surface only in commit(), which in Qt 6.4 still puts a truncated file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kelm
