/*
 * Sorts incoming protocol lines into panes, private conversations, bay entries, wallops and the
 * ATC list, and turns the typed line into commands or outgoing messages. attach connects it to a
 * session: the dispatcher calls the handlers here, and output leaves through env.send. The state
 * changes first and a signal follows, so views can read the new state when they hear of it. The
 * private pane is a copy of the selected conversation's lines, so code that changes one has to
 * update the other. NTABSEL and selPriv_ decide where a typed line goes.
 */
#include "comms/commsstate.h"

#include "comms/atclist.h"
#include "comms/commfreq.h"
#include "net/clientquery.h"
#include "net/clientversion.h"
#include "net/connection.h"
#include "net/fields.h"
#include "net/tcpsession.h"
#include "net/textmessage.h"

#include <QTimer>

namespace kelm {

namespace {

// Bounds for lists that other stations can fill: at the limit the oldest entry is dropped before a
// new one is added.
constexpr qsizetype kMaxWallops = 500;
constexpr qsizetype kMaxBayEntries = 500;

bool startsWithCi(const QString& s, QLatin1String word)
{
    return s.startsWith(word, Qt::CaseInsensitive);
}

// Five past nine gives "09:05" with leadingZeroHour, as bay entries store it, and "9:05" without,
// as wallops do.
QString utcTime(const QDateTime& now, bool leadingZeroHour)
{
    const QDateTime u = now.toUTC();
    return (leadingZeroHour ? u.toString(QStringLiteral("HH")) : QString::number(u.time().hour())) + QLatin1Char(':')
        + u.toString(QStringLiteral("mm"));
}

} // namespace

CommsState::CommsState(QObject* parent)
    : QObject(parent)
{
    panes_[commtab::Msg].append(QStringLiteral("KELM ATC ") + clientVersionText());
}

// The hooks hold the session by reference and the handlers hold this object, so both must live as
// long as lines can still arrive or be sent.
void CommsState::attach(TcpSession& session)
{
    env.RCON = &session.RCON;
    env.send = [&session](const QString& line) { session.send(line); };
    TcpDispatcher& d = session.PANTCPDATA;
    d.registerHandler(QStringLiteral("#TM"), [this](const QString& t) { PANTCPMESS(t); });
    d.registerHandler(QStringLiteral("%"), [this](const QString& t) { PANTCPATC(t); });
    d.registerHandler(QStringLiteral("$CR"), [this](const QString& t) { PANTCPATCNM(t); });
    env.online = [&session] { return session.state() == TcpSession::State::Registered; };
    // The ATC list goes when the session clears its lists; conversations and panes stay.
    connect(&session, &TcpSession::listsCleared, this, &CommsState::clearAtc);
}

bool CommsState::online() const
{
    // Without an online hook, having somewhere to send to counts as being connected.
    return env.online ? env.online() : bool(env.send);
}

QString CommsState::notSentText()
{
    return QStringLiteral("Not connected: nothing was sent. The line stays in the box; press Enter again once connected.");
}

// Returns true when the caller must stop. Callers ask before they echo or send, so a pane never
// shows a refused line as sent.
bool CommsState::refuseOffline()
{
    if (online())
        return false;
    // The notice goes where the controller looks: the pane of the selected tab, once in a row.
    const int tab = NTABSEL;
    const PaneHistory& p = panes_[size_t(tab)];
    // Compares the end of the last line, since the minute stamp in front of the notice may differ
    // from one attempt to the next.
    if (p.isEmpty() || !p.lines().last().endsWith(notSentText())) {
        // On the private tab the notice goes into the pane alone, not into CMSG, so it disappears
        // when the conversation is next shown.
        panes_[size_t(tab)].append(QStringLiteral("KELM ATC") + minuteStamp() + QStringLiteral("> ") + notSentText());
        emit paneChanged(tab);
    }
    // Emitted at each refusal, also when the pane already ends with the notice.
    emit notSent(notSentText());
    return true;
}

QString CommsState::ownCall() const
{
    // Empty without a connection record; the callers that address or match by call sign test for
    // that.
    return env.RCON ? env.RCON->CALLS : QString();
}

QDateTime CommsState::now() const
{
    return env.now ? env.now() : QDateTime::currentDateTime();
}

QString CommsState::minuteStamp() const
{
    // Gives the minute of the hour only: at 14:07 the stamp is " (07)".
    return QStringLiteral(" (") + now().toString(QStringLiteral("mm")) + QLatin1Char(')');
}

void CommsState::send(const QString& line) const
{
    // A line is dropped silently when no hook is set, which is why the typed-line paths ask
    // refuseOffline first.
    if (env.send)
        env.send(line);
}

// --- panes ---------------------------------------------------------------------------------------

void CommsState::addToPane(int tab, const QString& line, int cueNo)
{
    // Takes tab as an index unchecked, so callers must pass a commtab value.
    panes_[size_t(tab)].append(line);
    emit paneChanged(tab);
    // Only a change of the mark is news: a flood of lines does not repaint the tabs per line.
    if (tab != commtab::Private && !unread_[size_t(tab)]) {
        // The mark is raised whichever tab is selected, and markRead lowers it. The private tab
        // has no mark here because unread() derives it from the LREAD of the conversations.
        unread_[size_t(tab)] = true;
        emit unreadChanged();
    }
    // A negative cue number means the line arrives silently.
    if (cueNo >= 0)
        emit cueRequested(cueNo);
}

void CommsState::PSETSEL(int tab)
{
    if (tab < 0 || tab >= commtab::Count)
        return;
    // Set before the conversation is shown and tabChanged goes out, so that slots reading NTABSEL
    // find the new tab. The range test above keeps it usable as an index into panes_.
    NTABSEL = tab;
    if (tab == commtab::Private)
        showSelectedConversation();
    markRead(tab);
    emit tabChanged(tab);
}

void CommsState::clearPane(int tab)
{
    // The private pane is left out because its lines belong to a conversation; emptyConversation
    // clears both together.
    if (tab < 0 || tab >= commtab::Private)
        return;
    panes_[size_t(tab)].clear();
    emit paneChanged(tab);
}

bool CommsState::unread(int tab) const
{
    if (tab == commtab::Private)
        return std::any_of(priv_.cbegin(), priv_.cend(), [](const oCommBoxPriv& p) { return p.LREAD; });
    return tab >= 0 && tab < commtab::Count && unread_[size_t(tab)];
}

void CommsState::markRead(int tab)
{
    // Returning early when nothing is marked avoids a needless repaint of the tabs.
    if (tab < 0 || tab >= commtab::Private || !unread_[size_t(tab)])
        return;
    unread_[size_t(tab)] = false;
    emit unreadChanged();
}

void CommsState::addMessageLine(const QString& text)
{
    addToPane(commtab::Msg, QStringLiteral("KELM ATC ") + minuteStamp() + QLatin1Char('>') + text, -1);
}

QString CommsState::tabLabel(int tab) const
{
    switch (tab) {
    case commtab::Com1:
        return env.RCON ? env.RCON->CFREQ1 : QString();
    case commtab::Com2:
        return env.RCON ? env.RCON->CFREQ2 : QString();
    case commtab::Com3:
        return env.RCON ? env.RCON->CFREQ3 : QString();
    case commtab::Guard:
        return QStringLiteral("GUARD");
    case commtab::Atc:
        return QStringLiteral("ATC");
    case commtab::Broad:
        return QStringLiteral("BRDCST");
    case commtab::Msg:
        return QStringLiteral("MSG");
    case commtab::Private:
        return QStringLiteral("PRIVATE");
    default:
        return {};
    }
}

// --- incoming text -------------------------------------------------------------------------------

void CommsState::PANTCPMESS(const QString& text)
{
    // A line can reach us in two ways, which are handled one after the other: by our call sign
    // among the addressees, and by a frequency, broadcast or supervisor address. Panes fed by
    // address take the shown text, while private and bay handling take the first piece.
    const auto m = parseTextMessage(text);
    // A line that names no sender belongs to no conversation and no speaker.
    if (!m || m->from.trimmed().isEmpty())
        return;
    const QString& from = m->from;
    const QString& to = m->to;
    const QString own = ownCall();
    const QString stamp = minuteStamp();
    const QString shown = textMessageShownText(m->text);

    for (const QString& addressee : to.split(QLatin1Char('&'))) {
        // An empty own call has to be excluded, because "A&&B" splits into an empty addressee that
        // would match it.
        if (own.isEmpty() || addressee.trimmed().compare(own, Qt::CaseInsensitive) != 0)
            continue;
        const QString body = textMessageFirstPiece(m->text);
        // Server lines go to the MSG pane without a sound, so the server never becomes a
        // conversation partner.
        if (from == kServerName) {
            addToPane(commtab::Msg, kServerName + stamp + QStringLiteral("> ") + body, -1);
            continue;
        }
        const QString sender = from.trimmed().toUpper();
        // These tags mark an offer, an acceptance and a rejection; takeBay relies on getting no
        // other text.
        if (body.startsWith(QLatin1String("<bo>")) || body.startsWith(QLatin1String("<ba>"))
            || body.startsWith(QLatin1String("<br>")))
            takeBay(sender, body);
        else
            takePrivate(sender, body);
    }

    if (to.startsWith(QLatin1Char('@'))) {
        const QString code = to.mid(1);
        const QString line = from + stamp + QStringLiteral("> ") + shown;
        // The tests below are separate on purpose: a code tuned on two enabled sets shows up in
        // both panes. COM2 and COM3 also need their LFREQ flag, COM1 does not.
        const oConnection* c = env.RCON;
        if (c && code == c->CFREQ1X)
            addToPane(commtab::Com1, line, cue::RADPRI);
        if (c && c->LFREQ2 && code == c->CFREQ2X)
            addToPane(commtab::Com2, line, cue::RADOTH);
        if (c && c->LFREQ3 && code == c->CFREQ3X)
            addToPane(commtab::Com3, line, cue::RADOTH);
        if (code == kGuardFrequency)
            addToPane(commtab::Guard, line, cue::GUARD);
        if (code == kAtcFrequency)
            addToPane(commtab::Atc, line, cue::ATC);
    } else if (to == kBroadcastAddress) {
        addToPane(commtab::Broad, from + stamp + QStringLiteral("> ") + shown, cue::BROAD);
    } else if (to.compare(kSupervisorsAddress, Qt::CaseInsensitive) == 0 && env.RCON && env.RCON->NSUP > 10) {
        // Supervisor requests are collected only when our own NSUP is above 10, the same limit
        // that sending a broadcast needs.
        takeWallop(from, shown);
    }
}

void CommsState::takePrivate(const QString& sender, const QString& text)
{
    if (sender.trimmed().isEmpty())
        return;
    const QString line = sender + minuteStamp() + QLatin1Char('>') + text;
    bool matched = false;
    // There is no break: a sender who is the partner of one conversation and a group member in
    // another gets the line into both.
    for (int i = 0; i < priv_.size(); ++i) {
        oCommBoxPriv& p = priv_[i];
        if (p.CCALL != sender && !isGroupMember(p, sender))
            continue;
        matched = true;
        appendBounded(p.CMSG, line);
        p.LREAD = true;
        if (i == selPriv_) {
            // The pane is a copy, so the line is added here as well as to CMSG.
            panes_[commtab::Private].append(line);
            emit paneChanged(commtab::Private);
            // Being selected is not enough to count as read: the box must be shown and the private
            // tab be in front.
            if (boxShown_ && NTABSEL == commtab::Private)
                p.LREAD = false; // shown selected
        }
        emit conversationChanged(i);
    }
    if (!matched) {
        const int row = appendConversation(sender);
        // A negative row means the list was full and no conversation was made.
        if (row >= 0) {
            priv_[row].CMSG = QStringList { line };
            priv_[row].LREAD = true;
            // The first conversation selects itself, so that the private tab has something to show
            // and to send to; later ones leave the selection alone.
            if (selPriv_ < 0) {
                selPriv_ = row;
                if (NTABSEL == commtab::Private)
                    showSelectedConversation();
            }
            emit conversationsChanged();
        }
    }
    emit unreadChanged();
    emit cueRequested(cue::CHAT);
}

void CommsState::takeBay(const QString& sender, const QString& text)
{
    const QString tag = text.left(4);
    QString rest = text.mid(4);
    const QString time = utcTime(now(), true);
    if (tag == QLatin1String("<bo>")) {
        // Gives an omitted field a blank that the trimming below removes again: "DLH123;;FL120"
        // becomes aircraft "DLH123", an empty CFIX and CALT "FL120".
        rest.replace(QLatin1String(";;"), QLatin1String("; ;"));
        const QStringList p = rest.split(QLatin1Char(';'));
        const QString aircraft = p.value(0).trimmed().left(20);
        if (aircraft.isEmpty())
            return;
        // A revision refreshes only the entry negotiated with its sender; an offer of the same
        // aircraft from another station is an entry of its own.
        int found = -1;
        // Only entries still open (NSTATE 1) are revised; a new offer for an aircraft already
        // accepted or rejected starts a fresh entry.
        for (int i = 0; i < ABAY.size(); ++i)
            if (ABAY.at(i).NSTATE == 1 && ABAY.at(i).CTRAF == aircraft && bayPartner(ABAY.at(i)) == sender)
                found = i;
        if (found < 0) {
            if (ABAY.size() >= kMaxBayEntries)
                ABAY.removeFirst();
            oBayList b;
            b.LOFF = true;
            b.CATCRV = ownCall();
            b.CATCSEND = sender;
            ABAY.append(b);
            found = int(ABAY.size()) - 1;
        } else {
            ABAY[found].LREV = true;
            ABAY[found].LOFF = false;
            ABAY[found].LSEND = false;
        }
        // Taken after the append, since growing or shifting the list can move its entries and
        // leave an earlier reference dangling.
        oBayList& b = ABAY[found];
        b.CTM = time;
        b.CTRAF = aircraft;
        b.CFIX = p.value(1).trimmed().left(20);
        b.CALT = p.value(2).trimmed().left(10);
        b.NSTATE = 1;
        emit cueRequested(cue::INCBAY);
        return;
    }
    // The caller lets three tags through and the offer has returned above, so what is not "<ba>"
    // here is "<br>", a rejection.
    const int state = tag == QLatin1String("<ba>") ? 2 : 3;
    rest = rest.trimmed();
    // Only the station the entry is with may accept or reject it.
    for (oBayList& b : ABAY) {
        // Closing the entry takes it out of this test, so a second answer from the same station
        // changes nothing.
        if (b.NSTATE == 1 && b.CTRAF == rest && bayPartner(b) == sender) {
            b.NSTATE = state;
            b.CTM = time;
            b.LSEND = true;
        }
    }
}

QString CommsState::bayPartner(const oBayList& b) const
{
    // The partner is whichever side is not us. For an offer we received, CATCRV is our own call
    // and CATCSEND is returned; where the receiver is another station, that one is returned.
    return (b.CATCRV.compare(ownCall(), Qt::CaseInsensitive) != 0 ? b.CATCRV : b.CATCSEND).trimmed().toUpper();
}

void CommsState::takeWallop(const QString& from, const QString& text)
{
    if (!text.contains(QLatin1String("<wa>"))) {
        if (AWALLOP.size() >= kMaxWallops)
            AWALLOP.removeFirst();
        AWALLOP.append(oWallop { from.left(15), text.left(500), utcTime(now(), false), QString() });
        emit cueRequested(cue::WALLOP);
    } else {
        // What remains after both markers are removed is the station whose request was taken:
        // "<wa>Wallop Accepted EDDF_TWR" leaves "EDDF_TWR". The sender of the line is stored as
        // its supervisor, on each stored request of that station.
        QString caller = text;
        caller.remove(QLatin1String("<wa>"));
        caller.remove(QLatin1String("Wallop Accepted"));
        caller = caller.trimmed().toUpper();
        for (oWallop& w : AWALLOP)
            if (w.CCALL == caller)
                w.CSUP = from.left(15);
    }
}

// --- conversations -------------------------------------------------------------------------------

bool CommsState::isGroupMember(const oCommBoxPriv& p, const QString& call)
{
    // CRDCALL lists the further participants, each followed by ":": whole entries only, so
    // "DLH" is no member of a group with "DLH4".
    if (call.isEmpty())
        return false;
    for (QStringView member : QStringView(p.CRDCALL).tokenize(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (member.trimmed().compare(call, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int CommsState::findConversation(const QString& call) const
{
    // The comparison is exact, so callers pass the call trimmed and in upper case, the form in
    // which conversations are stored.
    int found = -1;
    for (int i = 0; i < priv_.size(); ++i)
        if (priv_.at(i).CCALL == call)
            found = i; // the last match wins
    return found;
}

int CommsState::appendConversation(const QString& call)
{
    // A full list refuses the newcomer instead of dropping an old conversation. Callers must
    // handle -1, and must emit conversationsChanged themselves after a success.
    if (priv_.size() >= kMaxConversations)
        return -1;
    oCommBoxPriv p;
    p.CCALL = call.left(20);
    priv_.append(p);
    return int(priv_.size()) - 1;
}

void CommsState::showSelectedConversation()
{
    if (selPriv_ >= 0 && selPriv_ < priv_.size()) {
        // Replaces the whole pane, which also brings it back in step after a change of selection.
        panes_[commtab::Private].assign(priv_.at(selPriv_).CMSG);
        // Showing a conversation counts as reading it, and the signals go out only if it was
        // unread.
        if (priv_[selPriv_].LREAD) {
            priv_[selPriv_].LREAD = false;
            emit conversationChanged(selPriv_);
            emit unreadChanged();
        }
    } else {
        panes_[commtab::Private].clear();
    }
    emit paneChanged(commtab::Private);
}

void CommsState::selectConversation(int row)
{
    if (row < 0 || row >= priv_.size())
        return;
    selPriv_ = row;
    showSelectedConversation();
}

void CommsState::deleteConversation(int row)
{
    if (row < 0 || row >= priv_.size())
        return;
    priv_.removeAt(row);
    // The tests use the size after the removal. With four conversations and row 2 selected,
    // deleting row 0 moves the selection to 1, and deleting row 2 leaves it at 2, now the
    // following conversation. With the last row 3 selected, deleting it selects row 2.
    if (priv_.isEmpty())
        selPriv_ = -1;
    else if (selPriv_ > row || selPriv_ >= priv_.size())
        selPriv_ = std::max(0, selPriv_ - 1); // the same conversation stays selected, or the one before
    else if (selPriv_ == row)
        selPriv_ = std::min(row, int(priv_.size()) - 1);
    // The pane shows the conversation the next line goes to: always the selected one.
    showSelectedConversation();
    emit conversationsChanged();
    emit unreadChanged();
}

void CommsState::emptyConversation(int row)
{
    if (row < 0 || row >= priv_.size())
        return;
    // The conversation itself, its participants and its unread mark stay; just the lines go.
    priv_[row].CMSG.clear();
    if (row == selPriv_) {
        panes_[commtab::Private].clear();
        emit paneChanged(commtab::Private);
    }
    emit conversationChanged(row);
}

void CommsState::openChat(const QString& call)
{
    const QString c = call.trimmed().toUpper();
    if (c.isEmpty())
        return;
    int row = findConversation(c);
    if (row < 0) {
        row = appendConversation(c);
        if (row < 0)
            return;
        emit conversationsChanged();
    }
    // Must precede PSETSEL, which fills the pane from selPriv_. When the list is full the method
    // has already returned, leaving selection and tab as they were.
    selPriv_ = row;
    PSETSEL(commtab::Private);
}

void CommsState::addPrivateLine(const QString& call, const QString& line, bool playSound)
{
    const QString c = call.trimmed().toUpper();
    // Unlike takePrivate, this looks for the partner's own conversation and does not add the line
    // to groups the station belongs to. The line must come with its head already in place.
    int row = findConversation(c);
    if (row < 0) {
        row = appendConversation(c);
        if (row < 0)
            return;
        if (selPriv_ < 0)
            selPriv_ = row;
        emit conversationsChanged();
    }
    oCommBoxPriv& p = priv_[row];
    appendBounded(p.CMSG, line);
    // Assigned both ways: a line added in plain view also clears a mark left from earlier.
    p.LREAD = !(row == selPriv_ && boxShown_ && NTABSEL == commtab::Private);
    if (row == selPriv_) {
        panes_[commtab::Private].append(line);
        emit paneChanged(commtab::Private);
    }
    emit conversationChanged(row);
    emit unreadChanged();
    if (playSound)
        emit cueRequested(cue::CHAT);
}

void CommsState::showAtisAnswer(const QString& station, const QString& line)
{
    // The key must be formed exactly as in requestAtis, or the timer there would still report that
    // no ATIS came. The first answer line ends the wait.
    atisWaiting_.remove(station.trimmed().toUpper().left(15));
    // No sound, because an ATIS arrives as several lines and each would play one.
    addPrivateLine(station, station + minuteStamp() + QLatin1Char('>') + line, false);
}

// --- the message line ----------------------------------------------------------------------------

namespace {

// The typed line as it can go out: a colon would split the protocol line.
QString cleanedLine(const QString& typed)
{
    QString line = typed;
    // Removes colons anywhere in the line, so "at 12:30" goes out as "at 1230".
    line.remove(QLatin1Char(':'));
    return line.trimmed();
}

bool isCommandLine(const QString& line)
{
    if (line.startsWith(QLatin1String("//")))
        return true;
    // Has to list the same commands as PSENDLINE, or a command typed on the broadcast tab would
    // first ask for confirmation. The blank in ".A " keeps ordinary text such as ".ABC" from
    // counting as one.
    for (QLatin1String c : { QLatin1String(".ATIS"), QLatin1String(".WX"), QLatin1String(".WALLOP"),
             QLatin1String(".CHAT"), QLatin1String(".A ") })
        if (startsWithCi(line, c))
            return true;
    return false;
}

} // namespace

bool CommsState::broadcastNeedsConfirmation(const QString& typed) const
{
    // Repeats the conditions under which PSENDLINE would broadcast, so the question is put only
    // for a line that can go out. While offline it is skipped and PSENDLINE gives its notice
    // instead.
    const QString line = cleanedLine(typed);
    return NTABSEL == commtab::Broad && env.RCON && env.RCON->NSUP > 10 && online() && !line.isEmpty()
        && !isCommandLine(line);
}

bool CommsState::PSENDLINE(const QString& typed, bool broadcastConfirmed)
{
    // Returns true when the line is dealt with and false when it should stay in the box. Commands
    // are tried before the tabs, so apart from ".A " they are accepted on any tab.
    const QString line = cleanedLine(typed);
    if (line.isEmpty() || !env.RCON)
        return false;
    oConnection& con = *env.RCON;
    const QString calls = con.CALLS;
    auto restAfter = [&](int n, bool upper) {
        const QString r = line.mid(n).trimmed();
        return upper ? r.toUpper() : r;
    };

    if (line.startsWith(QLatin1String("//"))) {
        const FrequencyCommand fc = parseFrequencyCommand(restAfter(2, false));
        if (!fc.inRange)
            return false;
        // A frequency in range is used up even if it is not applied, for example on the GUARD tab.
        // Com1 to Com3 are 0 to 2, which lets NTABSEL index the targets.
        if (fc.applies && NTABSEL >= commtab::Com1 && NTABSEL <= commtab::Com3) {
            QString* target[] = { &con.CFREQ1, &con.CFREQ2, &con.CFREQ3 };
            *target[NTABSEL] = fc.frequency;
            // The network forms must follow at once: incoming lines are matched against them and
            // outgoing ones addressed with them.
            PSETCOMMFREQ(con);
            emit frequenciesChanged();
        }
        return true;
    }
    if (startsWithCi(line, QLatin1String(".ATIS"))) {
        const QString station = restAfter(5, true);
        // Fewer than three characters are swallowed without a request.
        if (station.size() > 2) {
            if (refuseOffline())
                return false;
            requestAtis(station);
        }
        return true;
    }
    if (startsWithCi(line, QLatin1String(".WX"))) {
        const QString station = restAfter(3, true);
        if (station.size() > 2) {
            // Answered from the weather held locally, so this command also works while offline.
            const QString metar = env.metarLine ? env.metarLine(station) : QString();
            addToPane(commtab::Msg,
                QStringLiteral("KELM ATC ") + minuteStamp() + QLatin1Char('>')
                    + (metar.isEmpty() ? QStringLiteral("No weather for ") + station : metar),
                -1);
        }
        return true;
    }
    if (startsWithCi(line, QLatin1String(".WALLOP"))) {
        const QString text = restAfter(7, false);
        // The length is tested first, so a text too short to send brings no offline notice.
        if (text.size() <= 2 || refuseOffline())
            return false;
        send(formatTextMessage(calls, kSupervisorsAddress, text));
        emit messageRequested(QStringLiteral("Message : ") + text, QStringLiteral("WALLOP SEND"));
        return true;
    }
    if (startsWithCi(line, QLatin1String(".CHAT"))) {
        const QString call = restAfter(5, true);
        if (call.size() > 2)
            openChat(call);
        return true;
    }
    if (startsWithCi(line, QLatin1String(".A "))) {
        // A participant can only be added to the selected conversation, and only from the private
        // tab.
        if (NTABSEL != commtab::Private || selPriv_ < 0 || selPriv_ >= priv_.size())
            return false;
        const QString call = restAfter(3, true);
        if (call.size() > 2) {
            const QString added = calls + minuteStamp() + QLatin1Char('>') + call + QStringLiteral(" added.");
            oCommBoxPriv& p = priv_[selPriv_];
            // The ":" after each call is the separator that isGroupMember and the sending loop
            // split at.
            p.CRDCALL += call + QLatin1Char(':');
            // The note stays local; nothing is sent to the partner or to the station added.
            appendBounded(p.CMSG, added);
            panes_[commtab::Private].append(added);
            emit paneChanged(commtab::Private);
            emit conversationChanged(selPriv_);
            markRead(commtab::Msg);
        }
        return true;
    }

    const QString echoHead = calls + minuteStamp() + QLatin1Char('>');
    const QString selected = env.selectedCalls ? env.selectedCalls() : QString();
    switch (NTABSEL) {
    case commtab::Private: {
        // refuseOffline stands last here and on the radio tabs, so its notice appears only for a
        // line that could otherwise have been sent.
        if (selPriv_ < 0 || selPriv_ >= priv_.size() || refuseOffline())
            return false;
        oCommBoxPriv& p = priv_[selPriv_];
        // Our own lines are appended directly rather than through addToPane, and so raise no
        // unread mark and no sound.
        appendBounded(p.CMSG, echoHead + line);
        panes_[commtab::Private].append(echoHead + line);
        emit paneChanged(commtab::Private);
        send(formatTextMessage(calls, p.CCALL, line));
        // A group is served by single messages: with CRDCALL "AAA:BBB:" the line goes out three
        // times, to the partner, to AAA and to BBB.
        for (const QString& other : p.CRDCALL.split(QLatin1Char(':'), Qt::SkipEmptyParts))
            send(formatTextMessage(calls, other, line));
        return true;
    }
    case commtab::Com1:
    case commtab::Com2:
    case commtab::Com3: {
        // An observer (facility 0) cannot transmit on a frequency.
        if (con.NFACILITY <= 0 || refuseOffline())
            return false;
        const QString code = NTABSEL == commtab::Com1 ? con.CFREQ1X : NTABSEL == commtab::Com2 ? con.CFREQ2X : con.CFREQ3X;
        send(formatTextMessage(calls, frequencyAddress(code), selected + line));
        panes_[size_t(NTABSEL)].append(echoHead + selected + line);
        emit paneChanged(NTABSEL);
        return true;
    }
    case commtab::Guard:
        if (con.NFACILITY <= 0 || refuseOffline())
            return false;
        send(formatTextMessage(calls, frequencyAddress(kGuardFrequency), line));
        panes_[commtab::Guard].append(echoHead + selected + line);
        emit paneChanged(commtab::Guard);
        return true;
    case commtab::Atc:
        if (con.NFACILITY <= 0 || refuseOffline())
            return false;
        send(formatTextMessage(calls, frequencyAddress(kAtcFrequency), line));
        panes_[commtab::Atc].append(echoHead + line);
        emit paneChanged(commtab::Atc);
        return true;
    case commtab::Broad:
        // An unconfirmed broadcast is held back even if the caller did not ask
        // broadcastNeedsConfirmation first.
        if (con.NSUP <= 10 || refuseOffline() || !broadcastConfirmed)
            return false;
        send(formatTextMessage(calls, kBroadcastAddress, line));
        panes_[commtab::Broad].append(echoHead + line);
        emit paneChanged(commtab::Broad);
        return true;
    default:
        return false;
    }
}

// --- ATC list ------------------------------------------------------------------------------------

void CommsState::PANTCPATC(const QString& text)
{
    const oConnection* c = env.RCON;
    // The parsing lives in the free function of the same name, hence the explicit kelm::. It
    // updates atc_ and reports the row touched; a negative index means there is none to announce.
    const AtcReport r = kelm::PANTCPATC(atc_, text, ownCall(), c ? c->NFACILITY : 0, now().toMSecsSinceEpoch());
    if (r.index < 0)
        return;
    // A position line brings a new station without its real name, so that is queried once, on
    // first sight; PANTCPATCNM stores the answer.
    if (r.isNew && !ownCall().isEmpty())
        send(formatClientQuery({ ownCall(), atc_.at(r.index).CCALL, QStringLiteral("RN"), {} }));
    // By row: a window showing the list updates that row, not every row for every line.
    if (r.isNew)
        emit atcInserted(int(r.index));
    else
        emit atcChanged(int(r.index));
    emit atcListChanged();
    if (r.isNew)
        emit radarRepaintRequested(); // its sector may be drawn now
}

void CommsState::PANTCPATCNM(const QString& text)
{
    const auto reply = parseClientReply(text);
    if (!reply)
        return;
    const QString station = reply->from.trimmed();
    const QString kind = reply->kind.trimmed();
    // An index past the end gives empty text, so a reply with too few fields needs no check of its
    // own.
    const auto data = [&reply](qsizetype i) { return reply->data.value(i).trimmed(); };
    // The test for an empty CCALL keeps a reply without a sender from matching when no station is
    // being inspected.
    const bool inspected = !RCREQINF.CCALL.isEmpty() && station == RCREQINF.CCALL;
    if (kind == QLatin1String("RN")) {
        const QString name = data(0);
        if (inspected) {
            RCREQINF.CNM = name.left(120);
        }
        bool matched = false;
        for (int i = 0; i < atc_.size(); ++i) {
            if (atc_[i].CCALL == station) {
                atc_[i].CNM = name.left(80);
                matched = true;
                emit atcChanged(i);
            }
        }
        // A name for a station not in the ATC list is handed on as the unparsed line, for the
        // traffic side to evaluate.
        if (matched)
            emit atcListChanged();
        else if (env.trafficNameReply)
            env.trafficNameReply(text);
        return;
    }
    if (kind == QLatin1String("RV")) {
        if (inspected) {
            RCREQINF.CVID = data(0).left(8);
        }
    } else if (kind == QLatin1String("C?")) {
        if (inspected) {
            RCREQINF.CCOM1 = data(0).left(7);
        } else if (!station.isEmpty()) {
            // Outside an inspection the text of this reply is shown as a private message from the
            // station.
            takePrivate(station.toUpper(), data(0));
        }
    } else if (kind == QLatin1String("INF")) {
        if (inspected) {
            RCREQINF.CPROG = data(0).left(30);
            RCREQINF.CPRVER = data(1).left(30);
            RCREQINF.CINTIP = data(2).left(20);
            RCREQINF.CEXTIP = data(3).left(20);
        }
    }
}

bool CommsState::removeAtc(const QString& call)
{
    if (!kelm::removeAtc(atc_, call))
        return false;
    // Removal is announced as a reset, not by row, so views read the list afresh.
    emit atcReset();
    emit atcListChanged();
    emit radarRepaintRequested();
    return true;
}

QStringList CommsState::agedAtc(qint64 nowMs) const
{
    return kelm::agedAtc(atc_, nowMs);
}

void CommsState::clearAtc()
{
    // Clearing an empty list causes no reset and no repaint.
    if (atc_.isEmpty())
        return;
    atc_.clear();
    emit atcReset();
    emit atcListChanged();
    emit radarRepaintRequested();
}

void CommsState::toggleTransfer(const QString& call)
{
    for (int i = 0; i < atc_.size(); ++i) {
        // Observers (NFACI 0) cannot become transfer partners.
        if (atc_[i].CCALL == call && atc_[i].NFACI > 0) {
            atc_[i].LTRANS = !atc_[i].LTRANS;
            emit atcChanged(i);
        }
    }
    emit atcListChanged();
    emit radarRepaintRequested();
}

void CommsState::requestAtis(const QString& call)
{
    if (ownCall().isEmpty() || call.isEmpty())
        return;
    // Repeats the test PSENDLINE makes for ".ATIS", so a call by another route leaves a line in
    // the MSG pane instead of a wait for nothing.
    if (!online()) {
        addMessageLine(QStringLiteral("Not connected: the ATIS of ") + call + QStringLiteral(" was not requested."));
        return;
    }
    send(formatClientQuery({ ownCall(), call, QStringLiteral("ATIS"), {} }));
    // A station without an ATIS does not answer at all: after a while the pane says so.
    const QString key = call.trimmed().toUpper().left(15);
    // Tells repeated requests apart: if a station is asked with ticket 4 and again with ticket 5,
    // the first timer finds 5 stored and stays quiet, and the second one reports.
    const quint64 ticket = ++atisTicket_;
    atisWaiting_.insert(key, ticket);
    // With this object as context the timer does not fire once it is destroyed.
    QTimer::singleShot(atisAnswerMs, this, [this, key, ticket] {
        if (atisWaiting_.value(key) != ticket)
            return; // answered, or asked again since
        atisWaiting_.remove(key);
        addPrivateLine(key, QStringLiteral("KELM ATC") + minuteStamp() + QStringLiteral("> No ATIS from ") + key
            + QStringLiteral(": the station gave none within %1 s.").arg(atisAnswerMs / 1000), false);
    });
}

QStringList CommsState::controllersOnline() const
{
    QStringList out;
    // Keeps the order of the list and leaves observers out.
    for (const oATC& a : atc_)
        if (a.NFACI > 0)
            out << a.CCALL;
    return out;
}

} // namespace kelm
