/*
 * Converts frequencies between the displayed and the network form and judges what was typed after
 * "//", leaving it to the caller to store the result.
 */
#include "comms/commfreq.h"

#include "net/connection.h"

namespace kelm {

void PSETCOMMFREQ(oConnection& con)
{
    con.CFREQ1X = networkFrequencyForm(con.CFREQ1);
    con.CFREQ2X = networkFrequencyForm(con.CFREQ2);
    con.CFREQ3X = networkFrequencyForm(con.CFREQ3);
}

QString frequencyFromNetworkForm(const QString& code)
{
    return QStringLiteral("1") + code.left(2) + QLatin1Char('.') + code.right(3);
}

FrequencyCommand parseFrequencyCommand(const QString& rest)
{
    FrequencyCommand c;
    QString f = rest.left(7);
    bool ok = false;
    double n = f.toDouble(&ok);
    // Text that is no number counts as 0 and so fails the range test below.
    if (!ok)
        n = 0;
    const bool special = f == QLatin1String("199.999");
    if (!(n > 117.999 && n < 137.001) && !special)
        return c;
    c.inRange = true;
    if (special || f.size() == 7) {
        c.applies = special || f.endsWith(QLatin1Char('0')) || f.endsWith(QLatin1Char('5'));
    } else {
        // A short form ("118.1") is completed only when it names a 25 kHz channel: "118.12"
        // would become 118.120, which no radio can tune.
        f = QString::number(n, 'f', 3).rightJustified(7, QLatin1Char('0'));
        // Rounding to whole kHz keeps binary fractions out of the test: 118.1 gives 118100,
        // divisible by 25, and becomes "118.100".
        c.applies = qRound64(n * 1000) % 25 == 0;
    }
    c.frequency = f;
    return c;
}

} // namespace kelm
