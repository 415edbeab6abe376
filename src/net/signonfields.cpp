/*
 * Converts between what the controller chose and the connection record, and checks the fields that
 * are sent. signOnChoiceOf() builds a choice from a stored record and PSETSIGNON() writes a choice
 * into one, so a scripted start can run one after the other. PSETSIGNON() does not check for
 * separators; that is left to signOnFieldProblem(), whose record version sees the texts as already
 * cut to length.
 */
#include "net/signonfields.h"

#include "net/ratings.h"

namespace kelm {

bool PSETSIGNON(oConnection& con, const SignOnChoice& c)
{
    con.CADDR.clear();
    // Looks up the address by server name. With duplicate names the last entry counts, as the loop
    // does not stop at a match.
    for (const oServer& s : c.servers)
        if (s.CADDR == c.server)
            con.CADDR = s.CIP;
    if (con.CADDR.isEmpty())
        con.CADDR = c.server; // a typed host name or address (empty: this machine)
    con.CADDRNM = c.server.left(255);

    // The last four characters decide, so "EHAA_CTR" is looked up as "_CTR". The facility must be
    // set before the voice test below, which refuses voice for facility 0.
    con.NFACILITY = FSTRTOFACILITY(c.callsign.right(4).toUpper());
    // The index is checked against the list because -1 stands for no choice. Without voice,
    // `CADDRVC` keeps its old address and only `LVOICE` and the name show that it is off.
    bool voice = c.voice && con.NFACILITY != 0 && c.voiceIndex >= 0 && c.voiceIndex < c.voiceServers.size();
    if (voice)
        con.CADDRVC = c.voiceServers.at(c.voiceIndex).CIP;
    con.LVOICE = voice;
    con.CADDRVCNM = voice ? c.voiceServerText.left(255) : QStringLiteral("NO VOICE");

    con.CALLS = c.callsign.left(20);
    bool ok = false;
    const int port = c.port.trimmed().toInt(&ok);
    con.PORT = ok && port > 0 && port <= 65535 ? port : 6809;
    con.REMEMB = c.rememberPassword;
    con.CVID = c.vid.left(10);
    con.CPASSW = c.password.left(50);
    con.CNAME = c.name.left(100);
    con.LHDADM = c.hideSupervisor;

    // A call sign without a known frequency leaves the primary frequency as it was. Otherwise both
    // forms are set together below, so that they agree.
    if (c.positionFrequency.isEmpty() || c.positionFrequency == con.CFREQ1)
        return false;
    con.CFREQ1 = c.positionFrequency;
    con.CFREQ1X = networkFrequencyForm(c.positionFrequency);
    return true;
}

// The stored name goes before the stored address, so that PSETSIGNON() finds the server's current
// address in the list. A name no longer listed is then used as a typed host name.
SignOnChoice signOnChoiceOf(const oConnection& con, const QList<oServer>& servers,
                            const QList<oServer>& voiceServers, const QString& positionFrequency)
{
    SignOnChoice c;
    c.callsign = con.CALLS;
    c.servers = servers;
    if (!con.CADDRNM.isEmpty())
        c.server = con.CADDRNM;
    else if (!con.CADDR.isEmpty())
        c.server = con.CADDR;
    else if (!servers.isEmpty())
        c.server = servers.first().CADDR;
    c.port = QString::number(con.PORT);
    c.voiceServers = voiceServers;
    for (int i = 0; i < voiceServers.size(); ++i) {
        // Either the address or the name is enough, so a voice server that changed one of them is
        // still found. If several match, the last one is taken.
        if (voiceServers.at(i).CIP == con.CADDRVC || voiceServers.at(i).CADDR == con.CADDRVCNM) {
            c.voiceIndex = i;
            c.voiceServerText = voiceServers.at(i).CADDR;
        }
    }
    // The stored wish for voice is dropped when its server is not in the list.
    c.voice = con.LVOICE && c.voiceIndex >= 0;
    c.vid = con.CVID;
    c.password = con.CPASSW;
    c.name = con.CNAME;
    c.rememberPassword = con.REMEMB;
    c.hideSupervisor = con.LHDADM;
    c.positionFrequency = positionFrequency;
    return c;
}

bool breaksFraming(QStringView text)
{
    for (const QChar c : text)
        if (c == QLatin1Char(':') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return true;
    return false;
}

QString signOnFieldProblem(const QString& callsign, const QString& vid, const QString& password,
                           const QString& name)
{
    // Holds references to the arguments, without copies. The order here decides which field is
    // named when several are bad.
    const struct {
        const QString& text;
        const char* what;
    } fields[] = { { callsign, "call sign" }, { vid, "VID" }, { password, "password" }, { name, "real name" } };
    for (const auto& f : fields)
        if (breaksFraming(f.text))
            return QStringLiteral("The %1 must not contain \":\" or a line break: the network uses them to "
                                  "separate its fields. Please type it again.")
                .arg(QLatin1String(f.what));
    return {};
}

QString signOnFieldProblem(const oConnection& con)
{
    return signOnFieldProblem(con.CALLS, con.CVID, con.CPASSW, con.CNAME);
}

} // namespace kelm

