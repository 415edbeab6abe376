/*
 * Formats and parses the four messages of the sign-on exchange, and masks passwords for logs. The
 * client sends its "#AA" line, the server identifies itself with a token in "!S", the client
 * returns that token in "!C", and "!R" carries the resulting rating and level. Formatting adds the
 * prefix; parsing expects it to be gone already, or it would end up in the first field.
 */
#include "net/signon.h"

#include "net/connection.h"
#include "net/fields.h"

namespace kelm {

oSignOnLine signOnFromConnection(const oConnection& con)
{
    oSignOnLine s;
    s.CALLS = con.CALLS;
    s.CNAME = con.CNAME;
    s.CVID = con.CVID;
    s.CPASSW = con.CPASSW;
    s.rating = con.LHDADM ? QStringLiteral("0") : QStringLiteral("11");
    return s;
}

QString formatSignOn(const oSignOnLine& s)
{
    return QStringLiteral("#AA") + s.CALLS + QStringLiteral(":SERVER:") + s.CNAME + QLatin1Char(':') + s.CVID
        + QLatin1Char(':') + s.CPASSW + QLatin1Char(':') + s.rating + QLatin1Char(':') + s.flag;
}

// The password field is masked first, then each other place where the same text occurs: with the
// password "EHAA", the call sign EHAA_CTR is shown as ****_CTR. A short password can even change
// the prefix, so the result is for reading and not for parsing.
QString formatSignOnForLog(const oSignOnLine& s)
{
    oSignOnLine shown = s;
    shown.CPASSW = QStringLiteral("****");
    QString line = formatSignOn(shown);
    // Replacing an empty string would insert the stars between all characters.
    if (!s.CPASSW.isEmpty())
        line.replace(s.CPASSW, QStringLiteral("****"));
    return line;
}

// The second field, the fixed SERVER, is skipped without a check. The flag may be missing, so six
// fields are enough.
std::optional<oSignOnLine> parseSignOn(const QString& text)
{
    const QStringList f = splitFields(text);
    if (f.size() < 6)
        return std::nullopt;
    oSignOnLine s;
    s.CALLS = f.at(0);
    s.CNAME = f.at(2);
    s.CVID = f.at(3);
    s.CPASSW = f.at(4);
    s.rating = f.at(5);
    s.flag = fieldAt(f, 6);
    return s;
}

QString formatServerIdent(const oServerIdent& s)
{
    return QStringLiteral("!S") + s.sender + QLatin1Char(':') + s.addressee + QLatin1Char(':') + s.info
        + QLatin1Char(':') + s.token;
}

// Has no minimum of fields and so always gives a result, unlike the parsers that return an
// optional.
oServerIdent parseServerIdent(const QString& text)
{
    const QStringList f = splitFields(text, FieldSplit::BlanksToCaret);
    oServerIdent s;
    s.sender = fieldAt(f, 0);
    s.addressee = fieldAt(f, 1);
    s.info = fieldAt(f, 2);
    s.token = fieldAt(f, 3);
    return s;
}

QString formatSignOnCheck(const oSignOnCheck& c)
{
    return QStringLiteral("!C") + c.CALLS + QStringLiteral(":SERVER:3:") + c.token + QLatin1Char(':') + c.kind
        + QLatin1Char(':') + c.version;
}

// Fields two and three are constants and are not checked; the token in the fourth is the last one
// required.
std::optional<oSignOnCheck> parseSignOnCheck(const QString& text)
{
    const QStringList f = splitFields(text);
    if (f.size() < 4)
        return std::nullopt;
    oSignOnCheck c;
    c.CALLS = f.at(0);
    c.token = f.at(3);
    c.kind = fieldAt(f, 4);
    c.version = fieldAt(f, 5);
    return c;
}

// The constant "ATC" and an empty field take the third and fourth places, which is why parsing
// reads the rating at index 4.
QString formatRegistration(const oRegistration& r)
{
    return QStringLiteral("!R") + r.sender + QLatin1Char(':') + r.addressee + QStringLiteral(":ATC::")
        + QString::number(r.rating) + QLatin1Char(':') + QString::number(r.supervisorLevel) + QLatin1Char(':')
        + r.publicAddress;
}

oRegistration parseRegistration(const QString& text)
{
    const QStringList f = splitFields(text, FieldSplit::BlanksToCaret);
    oRegistration r;
    r.sender = fieldAt(f, 0);
    r.addressee = fieldAt(f, 1);
    r.rating = fieldInt(fieldAt(f, 4));
    r.supervisorLevel = fieldInt(fieldAt(f, 5));
    r.publicAddress = fieldAt(f, 6);
    return r;
}

} // namespace kelm

namespace kelm {

QString redactForLog(const QString& line)
{
    if (!line.startsWith(QLatin1String("#AA")))
        return line;
    QStringList f = line.split(QLatin1Char(':'));
    // Seven fields mask index 4 only. A password "p:w" makes eight, so 4 and 5 are masked and the
    // last two, rating and flag, stay. The test for 4 keeps the mask on a line too short to hold
    // both.
    for (qsizetype i = 4; i < f.size() && (i == 4 || i < f.size() - 2); ++i)
        f[i] = QStringLiteral("****");
    return f.join(QLatin1Char(':'));
}

} // namespace kelm
