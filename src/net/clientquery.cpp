#include "net/clientquery.h"

#include "net/fields.h"

namespace kelm {

namespace {

QString body(const oClientQuery& q)
{
    QString s = q.from + QLatin1Char(':') + q.to + QLatin1Char(':') + q.kind;
    for (const QString& d : q.data)
        s += QLatin1Char(':') + d;
    return s;
}

} // namespace

QString formatClientQuery(const oClientQuery& q)
{
    return QStringLiteral("$CQ") + body(q);
}

QString formatClientReply(const oClientQuery& r)
{
    return QStringLiteral("$CR") + body(r);
}

std::optional<oClientQuery> parseClientQuery(const QString& text)
{
    QStringList f = splitFields(text, FieldSplit::KeepEmpty);
    if (f.size() < 3)
        return std::nullopt;
    oClientQuery q;
    q.from = f.at(0);
    q.to = f.at(1);
    q.kind = f.at(2);
    q.data = f.mid(3);
    return q;
}

} // namespace kelm
