#include "net/fields.h"

namespace kelm {

QStringList splitFields(const QString& text, FieldSplit mode)
{
    switch (mode) {
    case FieldSplit::Plain:
        return text.split(QLatin1Char(':'));
    case FieldSplit::KeepEmpty: {
        // Left to right without overlap, as the peers do it: ":::" becomes ": ::".
        QString t = text;
        t.replace(QLatin1String("::"), QLatin1String(": :"));
        return t.split(QLatin1Char(':'));
    }
    case FieldSplit::BlanksToCaret: {
        QString t = text;
        t.replace(QLatin1Char(' '), QLatin1Char('^'));
        return t.split(QLatin1Char(':'));
    }
    }
    return {};
}

int fieldInt(const QString& field, int fallback)
{
    QString t = field;
    t.replace(QLatin1Char('^'), QLatin1Char(' '));
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

} // namespace kelm
