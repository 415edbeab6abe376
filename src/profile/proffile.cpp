/*
 * Gives the connection record a run starts with and maps COM numbers to the record's separate
 * frequency and monitor fields.
 */
#include "profile/proffile.h"

namespace kelm {

oConnection defaultProfileConnection()
{
    oConnection con;
    con.PORT = 6809;
    con.REMEMB = true;
    con.LHDADM = false;
    con.CFREQ1 = con.CFREQ2 = con.CFREQ3 = QStringLiteral("122.800");
    return con;
}

QString& profileFrequency(oConnection& con, int n)
{
    QString* freqs[] = {&con.CFREQ1, &con.CFREQ2, &con.CFREQ3, &con.CFREQ4, &con.CFREQ5,
                        &con.CFREQ6, &con.CFREQ7, &con.CFREQ8, &con.CFREQ9};
    Q_ASSERT(n >= 1 && n <= 9);
    // The clamp still holds where Q_ASSERT is compiled out: n = 12 gives index 8, CFREQ9.
    return *freqs[qBound(1, n, 9) - 1];
}

bool& profileMonitor(oConnection& con, int n)
{
    // COM 1 has no flag, so index 0 is COM 2.
    bool* flags[] = {&con.LFREQ2, &con.LFREQ3, &con.LFREQ4, &con.LFREQ5,
                     &con.LFREQ6, &con.LFREQ7, &con.LFREQ8, &con.LFREQ9};
    Q_ASSERT(n >= 2 && n <= 9);
    return *flags[qBound(2, n, 9) - 2];
}

} // namespace kelm
