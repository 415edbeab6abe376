/*
 * Builds and reads the server's error line and picks the codes worth showing. Formatting adds the
 * "$ER" prefix, while parsing expects the text after it and drops fields beyond the fifth.
 */
#include "net/servererror.h"

#include "net/fields.h"

namespace kelm {

QString formatServerError(const oServerError& e)
{
    return QStringLiteral("$ER") + e.sender + QLatin1Char(':') + e.addressee + QLatin1Char(':')
        + QString::number(e.code) + QLatin1Char(':') + e.text1 + QLatin1Char(':') + e.text2;
}

std::optional<oServerError> parseServerError(const QString& text)
{
    const QStringList f = splitFields(text, FieldSplit::KeepEmpty);
    if (f.size() <= 4)
        return std::nullopt;
    oServerError e;
    e.sender = f.at(0);
    e.addressee = f.at(1);
    e.code = fieldInt(f.at(2));
    e.text1 = f.at(3);
    e.text2 = f.at(4);
    return e;
}

// A code outside this list is still parsed; only its display depends on this.
bool isShownServerError(int code)
{
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 12:
    case 13:
        return true;
    default:
        return false;
    }
}

} // namespace kelm
