#pragma once
// Text message "#TM" sender ":" addressee ":" text. The addressee is a call sign (or several
// joined by "&"), "@" + a five-digit frequency code, "*" (broadcast) or "*S" (the supervisors).
// The text may hold ":" itself; it is kept here as one piece.
#include <QString>
#include <QStringList>

#include <optional>

namespace kelm {

struct oTextMessage {
    QString from;
    QString to;
    QString text;
};

enum class TextAddress { Frequency, AtcChannel, Guard, Broadcast, Supervisors, Private };

inline const QString kAtcFrequency = QStringLiteral("49999");
inline const QString kGuardFrequency = QStringLiteral("21500");

QString formatTextMessage(const oTextMessage& m);
std::optional<oTextMessage> parseTextMessage(const QString& text);
TextAddress textAddressKind(const QString& to);
// The call signs of a private addressee ("A&B" -> A, B).
QStringList privateAddressees(const QString& to);

} // namespace kelm
