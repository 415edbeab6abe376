#include "app/commslinks.h"

#include "app/client.h"
#include "comms/commfreq.h"
#include "comms/referencejob.h"
#include "comms/reflists.h"
#include "net/displaytext.h"
#include "sector/prefix.h"

namespace kelm {

namespace {
// A downloaded list as text, without anything that could hide or reorder what is shown of it.
QString listText(const QByteArray& body)
{
    return displaySafeLines(QString::fromUtf8(body));
}
} // namespace

ReferenceJob* linkCommsToClient(Client& c)
{
    CommsState& comms = c.comms();
    comms.attach(c.session());
    comms.env.selectedCalls = [&c] {
        QString calls;
        for (const oTraffic& t : c.traffic().table())
            if (t.LSEL)
                calls += t.CCALL + QStringLiteral(", ");
        return calls;
    };
    comms.env.trafficNameReply = [&c](const QString& text) { return c.traffic().takeNameReply(text); };

    TrafficHooks& th = c.traffic().env.hooks;
    th.removeAtc = [&comms](const QString& call) { return comms.removeAtc(call); };
    th.agedAtc = [&comms](qint64 nowMs) { return comms.agedAtc(nowMs); };
    th.conflictSound = [&c] { c.sounds().PPLAYSND(cue::ALLERT); };

    c.profile().profileLinks.setCommFrequencies = [&c] {
        PSETCOMMFREQ(c.profile().RCPROF.RCON);
        c.comms().notifyFrequenciesChanged();
    };
    // The connect dialog or the automatic sign-on took the position's frequency: COM1 shows it.
    QObject::connect(&c.session(), &TcpSession::primaryFrequencyChanged, &comms, &CommsState::notifyFrequenciesChanged);
    // A new frequency is announced at once, not with the next report up to 15 s later: until then
    // the others would address the old one.
    QObject::connect(&comms, &CommsState::frequenciesChanged, &c.session(), [&c] {
        if (c.session().state() == TcpSession::State::Registered)
            c.session().send(c.session().stationReportLine());
    });
    QObject::connect(&comms, &CommsState::cueRequested, &c.sounds(), &SoundCues::PPLAYSND);
    QObject::connect(&c.sounds(), &SoundCues::problem, &comms, &CommsState::addMessageLine);
    QObject::connect(&comms, &CommsState::messageRequested, &c.shell(), &AppShell::FSHOWMESSAGE);
    QObject::connect(&comms, &CommsState::radarRepaintRequested, &c.view(), &RadarViewState::requestRadarRepaint);

    // The reference lists, once per run after start-up.
    c.session().hooks().isExaminer = [&c](const QString& vid) { return !vid.isEmpty() && c.comms().AEXAMVID.contains(vid); };
    auto* job = new ReferenceJob(&c);
    job->addStep({ QStringLiteral("voice servers"), {}, ReferenceJob::kVoiceTimeoutMs, false, {},
        [&c](const QByteArray& body) {
            c.session().AVCSERVER += parseVoiceServers(listText(body), c.shell().RDEPLOY.voiceDomain);
        } });
    job->addStep({ QStringLiteral("airlines"), {}, ReferenceJob::kListTimeoutMs, false, [&c] { return c.sector().APREFIX.isEmpty(); },
        [&c](const QByteArray& body) {
            const QString text = listText(body);
            if (!text.trimmed().isEmpty())
                PLDPREFIX(c.sector().APREFIX, text, c.shell().RKELCPR.CMNDIR);
        } });
    job->addStep({ QStringLiteral("supervisor texts"), {}, ReferenceJob::kListTimeoutMs, false,
        [&c] { return c.comms().supervisorTexts.ASUPM.isEmpty(); },
        [&c](const QByteArray& body) { c.comms().supervisorTexts = PLDSUPTXT(listText(body)); } });
    job->addStep({ QStringLiteral("sector packages"), {}, ReferenceJob::kListTimeoutMs, true, {},
        [&c](const QByteArray& body) { c.sector().PLDSSECDWNLD(listText(body)); } });
    job->addStep({ QStringLiteral("examiners"), {}, ReferenceJob::kListTimeoutMs, false, [&c] {
        c.comms().AEXAMVID.clear();
        return true;
    }, [&c](const QByteArray& body) { c.comms().AEXAMVID = PLDEXAMINERS(listText(body)); } });
    // The addresses come from the deployment file, read after the core object was made.
    QObject::connect(&c.shell(), &AppShell::startedUp, job, [&c, job] {
        const QString paths[] = { QStringLiteral("/whazzup/voice.asp"), QStringLiteral("/KeLc3/airlines.txt"),
            QStringLiteral("/KeLc3/sup.txt"), QStringLiteral("/KeLc3/info.txt"), QStringLiteral("/KeLc3/examiners.txt") };
        job->setUrls({ webUrl(c.shell().RDEPLOY.mainWeb, paths[0]), webUrl(c.shell().RDEPLOY.statusWeb, paths[1]),
            webUrl(c.shell().RDEPLOY.statusWeb, paths[2]), webUrl(c.shell().RDEPLOY.statusWeb, paths[3]),
            webUrl(c.shell().RDEPLOY.statusWeb, paths[4]) });
        job->start();
    });
    return job;
}

} // namespace kelm
