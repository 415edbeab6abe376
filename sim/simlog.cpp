/*
 * Appends one line per message to a log file: UTC time, direction, who and the redacted text.
 * write() leaves the data in the file's buffer, and a timer started by open() flushes it every
 * second, so a crash loses little without a flush per line.
 */
#include "simlog.h"

#include <QDateTime>

#include "net/signon.h"

namespace kelm::sim {

SimLog::SimLog(QObject* parent)
    : QObject(parent)
{
    flushTimer_.setInterval(1000);
    connect(&flushTimer_, &QTimer::timeout, this, &SimLog::flush);
}

SimLog::~SimLog()
{
    flush();
}

bool SimLog::open(const QString& path, QString* error)
{
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file_.errorString());
        return false;
    }
    flushTimer_.start();
    return true;
}

void SimLog::flush()
{
    if (file_.isOpen())
        file_.flush();
}

void SimLog::write(char dir, const QString& who, const QString& line)
{
    // Logging is optional: until open() succeeds, calls do nothing.
    if (!file_.isOpen())
        return;
    QByteArray out = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
    out += ' ';
    out += dir;
    out += ' ';
    out += (who.isEmpty() ? QStringLiteral("?") : who).toUtf8();
    out += ' ';
    // Control characters from a peer would garble the file or a terminal showing it.
    for (const char c : redactForLog(line).toUtf8()) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would count as negative
        // and be escaped. A tab becomes \x09.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            out += "\\x" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        else
            out += c;
    }
    out += '\n';
    file_.write(out);
}

} // namespace kelm::sim
