#pragma once
// The session recording format: one protocol line per file line with its time and direction, in
// plain UTF-8 text, so a recording can be read, grepped and cut with ordinary tools. The format is
// described in docs/recording.md; the client writes it (SessionRecorder) and kelm-sim plays it back.
//
//   # KELM ATC session recording 1
//   # started 2026-12-14T12:40:00.000Z
//   0.000 > #AAEHAA_CTR:SERVER:Demo Controller:100001:****:1:B
//   0.153 < !SSERVER:EHAA_CTR::1a2b3c
//
// Time: seconds since the recording started, with milliseconds. Direction: "<" a line the client
// received, ">" a line it sent. Bytes below 0x20, 0x7f and "\" are written as "\xNN".
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace kelm {

inline constexpr char kRecordingMagic[] = "# KELM ATC session recording 1";
// A recording longer than this is not a recording of ours (and bounds every time read).
inline constexpr qint64 kRecordingMaxMs = 30LL * 24 * 3600 * 1000;
// Longest protocol line kept (the line framer's cap); a file line may be up to four times that
// (escapes) plus the time and direction.
inline constexpr qsizetype kRecordingMaxLineBytes = 64 * 1024;
inline constexpr qsizetype kRecordingMaxFileLineBytes = 4 * kRecordingMaxLineBytes + 64;

struct oRecordedLine {
    qint64 ms = 0;    // since the start of the recording
    char dir = '<';   // '<' received by the client, '>' sent by it
    QString line;
};

// Appends one file line (with its "\n") for a protocol line to out.
void appendRecordingLine(QByteArray& out, qint64 ms, char dir, const QString& line);

// One file line (without its line end). A comment or blank line gives an empty result with no
// error; a line that is not a recorded line gives an empty result and the reason in error. A line
// whose text holds a CR, LF or NUL (escaped or not) is not one: it would be two lines on the wire.
std::optional<oRecordedLine> parseRecordingLine(QByteArrayView fileLine, QString* error);

// True when `firstLine` (without its line end) is the header every recording begins with.
bool isRecordingHeader(QByteArrayView firstLine);

// "12:34.5" / "754.5" / "1:02:03": a time given by a user (seek) in ms; nullopt when malformed.
std::optional<qint64> parseRecordingTime(const QString& text);
// ms as "M:SS.s" (or "H:MM:SS.s"), for messages.
QString formatRecordingTime(qint64 ms);

} // namespace kelm
