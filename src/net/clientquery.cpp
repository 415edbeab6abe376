#include "net/clientquery.h"

#include "net/fields.h"
#include "net/protocolnames.h"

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
    q.from = f.at(0).left(kMaxFieldChars);
    q.to = f.at(1).left(kMaxFieldChars);
    q.kind = f.at(2).left(kMaxFieldChars);
    // A reply's data is a few names and numbers; a line of ten thousand ":" sizes nothing here.
    for (qsizetype i = 3; i < f.size() && q.data.size() < kMaxQueryFields; ++i)
        q.data << f.at(i).left(kMaxTextChars);
    return q;
}

} // namespace kelm
