#pragma once
// Text message "#TM" sender ":" addressee ":" text. The addressee is a call sign (or several
// joined by "&"), "@" + a five-digit frequency code, "*" (broadcast) or "*S" (the supervisors).
// The text may hold ":" itself; it is kept here as one piece. Sender and addressee are capped at
// kMaxFieldChars, the text at kMaxTextChars.
#include <QString>
#include <QStringList>

#include <optional>

#include "net/protocolnames.h"

namespace kelm {

struct oTextMessage {
    QString from;
    QString to;
    QString text;
};

enum class TextAddress { Frequency, AtcChannel, Guard, Broadcast, Supervisors, Private };

QString formatTextMessage(const oTextMessage& m);
inline QString formatTextMessage(const QString& from, const QString& to, const QString& text)
{
    return formatTextMessage(oTextMessage { from, to, text });
}
// Empty when the line names no sender or no addressee.
std::optional<oTextMessage> parseTextMessage(const QString& text);
// A text as the panes show it: a ":" inside it split it on the wire, so its pieces are joined
// with blanks; an empty piece keeps its place as one blank. Trimmed.
QString textMessageShownText(const QString& text);
// The first piece of the text only (up to a ":"), trimmed: what private and bay texts carry.
QString textMessageFirstPiece(const QString& text);
TextAddress textAddressKind(const QString& to);
// The call signs of a private addressee ("A&B" -> A, B).
QStringList privateAddressees(const QString& to);

} // namespace kelm
