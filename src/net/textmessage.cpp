/*
 * Builds and splits text message lines, prepares their text for display and sorts addressees by
 * kind. Parsing cuts at the first two colons only, so later ones stay in the text for the display
 * helpers to deal with.
 */
#include "net/textmessage.h"

#include "net/fields.h"

#include <algorithm>

namespace kelm {

QString formatTextMessage(const oTextMessage& m)
{
    return QStringLiteral("#TM") + m.from + QLatin1Char(':') + m.to + QLatin1Char(':') + m.text;
}

std::optional<oTextMessage> parseTextMessage(const QString& text)
{
    const qsizetype a = text.indexOf(QLatin1Char(':'));
    // Rejects both a missing colon (-1) and an empty sender (0).
    if (a <= 0)
        return std::nullopt;
    const qsizetype b = text.indexOf(QLatin1Char(':'), a + 1);
    oTextMessage m;
    m.from = text.left(std::min(a, kMaxFieldChars));
    // Without a second colon the rest is the addressee and the text stays empty.
    if (b < 0) {
        m.to = text.mid(a + 1, kMaxFieldChars);
    } else {
        // For "A:B:hi:x", a is 1 and b is 3: the addressee is one character long and the text is
        // "hi:x".
        m.to = text.mid(a + 1, std::min(b - a - 1, kMaxFieldChars));
        m.text = text.mid(b + 1, kMaxTextChars);
    }
    if (m.to.isEmpty())
        return std::nullopt;
    return m;
}

QString textMessageShownText(const QString& text)
{
    return splitFields(text, FieldSplit::KeepEmpty).join(QLatin1Char(' ')).trimmed();
}

QString textMessageFirstPiece(const QString& text)
{
    return text.section(QLatin1Char(':'), 0, 0).trimmed();
}

TextAddress textAddressKind(const QString& to)
{
    if (to.startsWith(QLatin1Char('@'))) {
        // The two special codes must be tested before falling back to an ordinary frequency.
        const QStringView code = QStringView(to).mid(1);
        if (code == kAtcFrequency)
            return TextAddress::AtcChannel;
        if (code == kGuardFrequency)
            return TextAddress::Guard;
        return TextAddress::Frequency;
    }
    if (to == kBroadcastAddress)
        return TextAddress::Broadcast;
    if (to.compare(kSupervisorsAddress, Qt::CaseInsensitive) == 0)
        return TextAddress::Supervisors;
    return TextAddress::Private;
}

QStringList privateAddressees(const QString& to)
{
    QStringList out;
    for (const QString& c : to.split(QLatin1Char('&'), Qt::SkipEmptyParts))
        out << c.trimmed();
    return out;
}

} // namespace kelm
