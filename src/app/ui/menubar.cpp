/*
 * Builds a row of eight buttons and two drop-down lists, and routes each press to the action
 * registered for its tag. makeButton ties every button to press and hover; press runs its checks,
 * calls the action and then refreshes the label colours. Hovering goes through showList, which
 * opens a list at once but closes it through the shared timer and pendingHide_. Actions are looked
 * up at press time, so setAction may be called at any point after construction.
 */
#include "app/ui/menubar.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "app/client.h"
#include "app/ui/barbutton.h"
#include "app/wincolor.h"
#include "app/profileops.h"
#include "app/recordingops.h"
#include "app/diagnostics.h"
#include "app/about.h"

namespace kelm {

namespace {
constexpr quint32 kBarBack = 0x505050;
constexpr quint32 kMenuFill = 0x494949;
constexpr quint32 kMenuHover = 0xA0A0A0;
constexpr quint32 kLabelWhite = 0xFFFFFF;
constexpr quint32 kLabelShown = 0x00C6C6;
constexpr quint32 kMarkerColour = 0x969696;
constexpr int kMenuFontPx = 17;
constexpr int kMarkerFontPx = 12;
constexpr int kBarHeight = 34;
constexpr int kListRowHeight = 34;
// Leaving a button for its list (or back) must not close the list in between.
constexpr int kListHideDelayMs = 60;

struct MenuDef {
    int tag;
    const char* caption;
    const char* hint;
    const char* marker;
};

// Rows are found by tag, so their order here doesn't matter; the order on screen comes from the
// tag lists in the constructor. A marker is read only for entries in a drop-down list, and nullptr
// means none.
constexpr MenuDef kMenu[] = {
    {menutag::Connect, "CONNECT", "Manage connection with the KELM Netwerk", nullptr},
    {menutag::Atis, "ATIS", "EDIT ATIS Information", nullptr},
    {menutag::Com, "COM", "Open / Close Communication Screen", nullptr},
    {menutag::Atc, "ATC", "Open / Close ATC Screen", nullptr},
    {menutag::Traffic, "TRAFFIC", "Open / Close TRAFFIC MANAGER", nullptr},
    {menutag::Airports, "AIRPORTS", "Open / Close AIRPORTS Screen", nullptr},
    {menutag::Profile, "PROFILE", "", nullptr},
    {menutag::Pvd, "PVD", "", nullptr},
    {menutag::Open, "OPEN", "OPEN Profile", nullptr},
    {menutag::Save, "SAVE", "Save Profile", "F4"},
    {menutag::Supervisor, "SUPERVISOR", "SHOW / HIDE SUPERVISOR Screen", "F3"},
    {menutag::Record, "RECORD", "Start / Stop recording the session to a file", nullptr},
    {menutag::Lines, "LINES", "Open / Close the protocol inspector", nullptr},
    {menutag::Diagnostics, "DIAGNOSTICS", "Write a diagnostics bundle for a bug report", nullptr},
    {menutag::About, "ABOUT", "Version, data folder and the features not available in this build", nullptr},
    {menutag::Sector, "SECTOR", "OPEN Sector file", "F1"},
    {menutag::Colors, "COLORS", "Open Colorscherm editor", "F5"},
    {menutag::Sounds, "SOUNDS", "Open Sound settings screen", "F6"},
    {menutag::Settings, "SETTINGS", "Open Settings Screen", "F7"},
};

// A tag without a row gets the first row, so the returned reference is valid for any number, but
// such an entry would carry the CONNECT caption and hint.
const MenuDef& def(int tag)
{
    for (const MenuDef& d : kMenu) {
        if (d.tag == tag)
            return d;
    }
    return kMenu[0];
}

// The PROFILE button counts as part of its own list: entering it opens the list, and entering an
// entry keeps it open. A new entry belongs both here and in the makeList call.
bool inProfileList(int tag)
{
    return tag == menutag::Profile || tag == menutag::Open || tag == menutag::Save || tag == menutag::Supervisor
        || tag == menutag::Record || tag == menutag::Lines || tag == menutag::Diagnostics || tag == menutag::About;
}

// The same rule for the PVD button and its entries.
bool inDisplayList(int tag)
{
    return tag == menutag::Pvd || tag == menutag::Sector || tag == menutag::Colors || tag == menutag::Settings
        || tag == menutag::Sounds;
}

void fillBack(QWidget* w, quint32 colour)
{
    // A child widget doesn't paint its palette background unless this is on.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, winColor(colour));
    w->setPalette(p);
}
} // namespace

MenuBar::MenuBar(Client& client, QWidget* listParent, QWidget* parent)
    : QWidget(parent)
    , client_(client)
    , listParent_(listParent)
{
    setObjectName(QStringLiteral("pnlMenuBar"));
    setFixedHeight(kBarHeight);
    fillBack(this, kBarBack);
    for (int tag : {menutag::Connect, menutag::Atis, menutag::Com, menutag::Atc, menutag::Traffic,
                    menutag::Airports, menutag::Profile, menutag::Pvd})
        makeButton(tag, def(tag).caption, def(tag).hint, this);
    pnlCProf_ = makeList("pnlCProf", {menutag::Open, menutag::Save, menutag::Supervisor, menutag::Record,
                                       menutag::Lines, menutag::Diagnostics, menutag::About});
    pnlCPVD_ = makeList("pnlCPVD", {menutag::Sector, menutag::Colors, menutag::Sounds, menutag::Settings});

    imgText_ = new QLabel(QStringLiteral("✉"), this);
    imgText_->setObjectName(QStringLiteral("imgText"));
    imgText_->setStyleSheet(QStringLiteral("color: #ffff00; background: transparent;"));
    // The icon lies on top of the COM button, so clicks and hovering must pass through it to the
    // button.
    imgText_->setAttribute(Qt::WA_TransparentForMouseEvents);
    imgText_->hide();

    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kListHideDelayMs);
    connect(&hideTimer_, &QTimer::timeout, this, [this] {
        if (pendingHide_)
            pendingHide_->hide();
        pendingHide_ = nullptr;
    });
    // The built-in entries of the profile list.
    setAction(menutag::Open, [this] { profileMenuOpen(client_, client_.session().LCONNECTED); });
    setAction(menutag::Save, [this] { profileMenuSave(client_); });
    // The second function reports the recorder's state, which colours the label while a recording
    // runs.
    setAction(menutag::Record, [this] { toggleRecording(client_); },
              [this] { return client_.recorder().isRecording(); });
    connect(&client_.recorder(), &SessionRecorder::recordingChanged, this, &MenuBar::refreshLabels);
    setAction(menutag::Diagnostics, [this] { writeDiagnosticsFromMenu(client_); });
    setAction(menutag::About, [this] { client_.FSHOWMESSAGE(FABOUTTEXT(client_), QStringLiteral("ABOUT")); });
    connect(&client_.profile(), &ProfileState::preferencesChanged, this, &MenuBar::refreshLabels);
    refreshLabels();
}

// Files the button and its hint under the tag, so a tag can have only one button. The hint isn't
// set as a tooltip here; hover does that, depending on the preference.
BarButton* MenuBar::makeButton(int tag, const char* caption, const char* hint, QWidget* parent)
{
    auto* b = new BarButton(tag, QString::fromUtf8(caption), kMenuFontPx, parent);
    b->setFills(winColor(kMenuFill), winColor(kMenuHover));
    b->setLabelColor(winColor(kLabelWhite));
    buttons_.insert(tag, b);
    hints_.insert(tag, QString::fromUtf8(hint));
    connect(b, &BarButton::pressed, this, &MenuBar::press);
    connect(b, &BarButton::entered, this, [this](int t) { hover(t, true); });
    connect(b, &BarButton::left, this, [this](int t) { hover(t, false); });
    return b;
}

QWidget* MenuBar::makeList(const char* name, std::initializer_list<int> tags)
{
    // A child is clipped to its parent, so the list hangs in listParent_ to reach below the
    // 34-pixel bar. Without one the bar owns it.
    auto* list = new QWidget(listParent_ ? listParent_ : this);
    list->setObjectName(QLatin1String(name));
    fillBack(list, kBarBack);
    auto* v = new QVBoxLayout(list);
    v->setContentsMargins(1, 0, 1, 1);
    v->setSpacing(1);
    for (int tag : tags) {
        BarButton* b = makeButton(tag, def(tag).caption, def(tag).hint, list);
        if (def(tag).marker)
            b->setMarker(QString::fromUtf8(def(tag).marker), kMarkerFontPx, winColor(kMarkerColour));
        b->setFixedHeight(kListRowHeight);
        v->addWidget(b);
    }
    // The panel's own Enter and Leave events cover the margins and the one-pixel gaps between
    // rows, where no button reports hovering.
    list->installEventFilter(this);
    list->hide();
    return list;
}

// Replaces the whole entry: leaving out `shown` also drops an earlier one, and the label goes back
// to white.
void MenuBar::setAction(int tag, std::function<void()> action, std::function<bool()> shown)
{
    entries_[tag] = Entry{std::move(action), std::move(shown)};
    refreshLabels();
}

// Shows a list at once, but hides it only when the timer runs out. Moving from PROFILE to PVD
// makes the profile list pending and opens the other; the pending one closes 60 ms later. Coming
// back to the same list within that time cancels the hide.
void MenuBar::showList(QWidget* list, bool show)
{
    if (show) {
        if (pendingHide_ == list) {
            hideTimer_.stop();
            pendingHide_ = nullptr;
        }
        // Places the list under its button for the present bar width before it appears.
        relayout();
        list->show();
        list->raise();
    } else if (list->isVisible()) {
        // There is one pending slot, so a different list still waiting in it is hidden now;
        // overwriting the slot would leave that list open.
        if (pendingHide_ && pendingHide_ != list)
            pendingHide_->hide();
        pendingHide_ = list;
        hideTimer_.start();
    }
}

void MenuBar::hover(int tag, bool in)
{
    if (inProfileList(tag))
        showList(pnlCProf_, in);
    else if (inDisplayList(tag))
        showList(pnlCPVD_, in);
    // Tags 0 to 5 and those from Record (19) up ask for no repaint here, and Sounds (18) does so
    // only on leaving.
    if (tag >= 10 && tag <= (in ? 17 : 18))
        client_.view().requestRadarRepaint();
    // Set on every hover, so a change of the hint preference shows the next time the pointer
    // arrives. An empty string means no tooltip.
    if (BarButton* b = buttons_.value(tag))
        b->setToolTip(client_.profile().RCPREF.LSHOWHINT ? hints_.value(tag) : QString());
}

// Only watches: the events go on to the base class and are not consumed.
bool MenuBar::eventFilter(QObject* watched, QEvent* event)
{
    auto* list = qobject_cast<QWidget*>(watched);
    if (list && (list == pnlCProf_ || list == pnlCPVD_)) {
        if (event->type() == QEvent::Enter)
            showList(list, true);
        else if (event->type() == QEvent::Leave)
            showList(list, false);
    }
    return QWidget::eventFilter(watched, event);
}

void MenuBar::hideLists()
{
    // A timer left running could close a list that was opened again in the meantime.
    hideTimer_.stop();
    pendingHide_ = nullptr;
    pnlCProf_->hide();
    pnlCPVD_->hide();
}

// Common path for every entry: close the lists where needed, check the conditions, run the action,
// refresh the labels. A tag with no action registered gets as far as the refresh and does nothing
// else.
void MenuBar::press(int tag)
{
    switch (tag) {
    case menutag::Profile:
    case menutag::Pvd:
        return; // only their lists, by hovering
    case menutag::Open:
    case menutag::Sector:
    case menutag::Colors:
    case menutag::Sounds:
    case menutag::Settings:
    case menutag::Record:
    case menutag::Lines:
    case menutag::Diagnostics:
    case menutag::About:
        hideLists();
        break;
    case menutag::Save:
        pnlCProf_->hide();
        break;
    case menutag::Supervisor:
        // The list closes even when the press is refused. An NSUP of 10 or less ends here without
        // a message.
        hideLists();
        // Only for supervisors.
        if (client_.profile().RCPROF.RCON.NSUP <= 10)
            return;
        break;
    case menutag::Airports: {
        const Entry e = entries_.value(tag);
        const bool shown = e.shown && e.shown();
        // The empty-list check applies only while the window is not shown, so a press still
        // reaches the action when the window is open and the airports have gone.
        if (!shown && client_.sector().RSECTOR.AAIRP.isEmpty()) {
            client_.FSHOWMESSAGE(QStringLiteral("There are no airports loaded."), QStringLiteral("NO AIRPORTS"));
            refreshLabels();
            return;
        }
        break;
    }
    default:
        break;
    }
    // value() gives a copy, and an empty Entry for an unknown tag. The copy keeps the running
    // function alive even if the action calls setAction for its own tag.
    const Entry e = entries_.value(tag);
    if (e.action)
        e.action();
    // The action may have opened or closed its window, so the colours are asked for again.
    refreshLabels();
}

// Calls every `shown` function afresh instead of storing a state. It runs after each press and
// each setAction, so those functions should be quick and free of side effects.
void MenuBar::refreshLabels()
{
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) {
        const Entry e = entries_.value(it.key());
        const bool shown = e.shown && e.shown();
        it.value()->setLabelColor(winColor(shown ? kLabelShown : kLabelWhite));
    }
}

void MenuBar::setUnreadMessages(bool on) { imgText_->setVisible(on); }

void MenuBar::relayout()
{
    // Eight buttons of an eighth of the bar each, one pixel apart.
    const int w = int(width() * 0.125);
    // With a bar 800 pixels wide, w is 100 and the buttons start at 0, 101, 202 and so on up to
    // 707.
    int x = 0;
    for (int tag : {menutag::Connect, menutag::Atis, menutag::Com, menutag::Atc, menutag::Traffic,
                    menutag::Airports, menutag::Profile, menutag::Pvd}) {
        buttons_.value(tag)->setGeometry(x, 0, w, kBarHeight);
        x += w + 1;
    }
    const QRect com = buttons_.value(menutag::Com)->geometry();
    // The size must be settled first, because the vertical centring below uses the icon's height.
    // With w at 100, COM starts at 202 and the icon at 227.
    imgText_->adjustSize();
    imgText_->move(com.left() + com.width() / 4, (kBarHeight - imgText_->height()) / 2);
    imgText_->raise();
    // The lists hang under their buttons, as wide as a button.
    for (auto [list, tag] : {std::pair{pnlCProf_, menutag::Profile}, std::pair{pnlCPVD_, menutag::Pvd}}) {
        const QRect b = buttons_.value(tag)->geometry();
        // One pixel to the left, so that the list's own one-pixel margin brings its rows level
        // with the button's left edge.
        const QPoint local(b.left() - 1, kBarHeight);
        QWidget* host = list->parentWidget();
        list->setFixedWidth(w);
        list->adjustSize();
        // mapTo needs an ancestor of the bar as its target; with any other host the bar's own
        // coordinates are used.
        list->move(host && host != this && host->isAncestorOf(this) ? mapTo(host, local) : local);
    }
}

void MenuBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

} // namespace kelm
