/*
 * Copies window places between the preferences and the bound windows: restore runs when a profile
 * is loaded, capture just before one is saved. Both go through placeOf, which returns a reference
 * into the preferences, so capture writes the record directly. Windows have to be bound beforehand
 * to take part.
 */
#include "profile/ui/windowstates.h"

#include "app/client.h"
#include "app/ui/screenplace.h"
#include "app/ui/toolwindow.h"

namespace kelm {

WindowStates::WindowStates(Client& client, QObject* parent)
    : QObject(parent)
    , client_(client)
{
    connect(&client_.profile(), &ProfileState::profileLoaded, this, &WindowStates::restore);
    connect(&client_.profile(), &ProfileState::profileAboutToBeSaved, this, &WindowStates::capture);
}

void WindowStates::bind(ToolWindow* window, oScreenSet oPreferences::*place, Kind kind)
{
    bindings_.append(Binding{window, place, -1, kind});
}

void WindowStates::bindInset(ToolWindow* window, int index)
{
    // The index is forced into the array's range, so -1 becomes 0. The null member marks the
    // binding as an inset for placeOf.
    bindings_.append(Binding{window, nullptr, qBound(0, index, kInsetCount - 1), Kind::Inset});
}

oScreenSet& WindowStates::placeOf(const Binding& b)
{
    return b.member ? client_.profile().RCPREF.*(b.member) : client_.profile().RCPREF.SCINS[b.inset];
}

void WindowStates::restore()
{
    for (const Binding& b : bindings_) {
        // The QPointer becomes null once the window is destroyed; its saved place is then left as
        // it was.
        if (!b.window)
            continue;
        const oScreenSet& s = placeOf(b);
        if (b.kind == Kind::Tool)
            b.window->setAlpha(s.OPACY);
        // A width or height of 0 or less counts as no saved bounds, and the window keeps its
        // present ones.
        if (s.WIDTH > 0 && s.HEIGHT > 0)
            b.window->setGeometry(placedOnScreens(QRect(s.LEFT, s.TOP, s.WIDTH, s.HEIGHT), b.window->minimumSize()));
        b.window->setVisible(s.LVIS);
    }
}

void WindowStates::capture()
{
    for (const Binding& b : bindings_) {
        if (!b.window)
            continue;
        oScreenSet& s = placeOf(b);
        const bool shown = b.window->isVisible();
        if (b.kind == Kind::Tool)
            s.OPACY = b.window->alpha();
        // A hidden inset keeps its earlier saved bounds, but LVIS is still updated.
        if (b.kind == Kind::Tool || shown) {
            const QRect g = b.window->geometry();
            s.LEFT = g.left();
            s.TOP = g.top();
            s.HEIGHT = g.height();
            s.WIDTH = g.width();
        }
        s.LVIS = shown;
    }
}

} // namespace kelm
