#include "net/textmessage.h"

namespace kelm {

QString formatTextMessage(const oTextMessage& m)
{
    return QStringLiteral("#TM") + m.from + QLatin1Char(':') + m.to + QLatin1Char(':') + m.text;
}

std::optional<oTextMessage> parseTextMessage(const QString& text)
{
    const qsizetype a = text.indexOf(QLatin1Char(':'));
    if (a <= 0)
        return std::nullopt;
    const qsizetype b = text.indexOf(QLatin1Char(':'), a + 1);
    oTextMessage m;
    m.from = text.left(a);
    if (b < 0) {
        m.to = text.mid(a + 1);
    } else {
        m.to = text.mid(a + 1, b - a - 1);
        m.text = text.mid(b + 1);
    }
    if (m.to.isEmpty())
        return std::nullopt;
    return m;
}

TextAddress textAddressKind(const QString& to)
{
    if (to.startsWith(QLatin1Char('@'))) {
        const QStringView code = QStringView(to).mid(1);
        if (code == kAtcFrequency)
            return TextAddress::AtcChannel;
        if (code == kGuardFrequency)
            return TextAddress::Guard;
        return TextAddress::Frequency;
    }
    if (to == QLatin1String("*"))
        return TextAddress::Broadcast;
    if (to.compare(QLatin1String("*S"), Qt::CaseInsensitive) == 0)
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
