#include "app/ui/mainbars.h"

#include "app/ui/menubar.h"
#include "app/ui/prefbar.h"
#include "app/ui/tfh.h"
#include "radar/ui/radarview.h"

namespace kelm {

MainBars MainBars::install(TfH& window, RadarView& view)
{
    MainBars bars;
    bars.menu = new MenuBar(window.client(), &window);
    bars.prefs = new PrefBar(window.client());
    window.setMenuBar(bars.menu);
    window.setToggleBar(bars.prefs);
    bars.prefs->refreshLooks(); // shows or hides its place by LPREFBAR

    MenuBar* menu = bars.menu;
    PrefBar* prefs = bars.prefs;
    QObject::connect(&window, &TfH::formResized, menu, [menu, prefs, &view] {
        menu->relayout();
        prefs->relayout();
        view.PSETCAPTION();
    });
    QObject::connect(&view, &RadarView::mapPressed, menu, [menu] { menu->hideLists(); });
    QObject::connect(&view, &RadarView::keyActionTriggered, menu, [menu, prefs](const KeyAction& a) {
        switch (a.kind) {
        case KeyAction::Menu:
            menu->press(a.tag);
            break;
        case KeyAction::Group:
        case KeyAction::Toggle:
        case KeyAction::Inset:
            prefs->press(a.tag, a.shift);
            break;
        default:
            break; // Tab and F8 belong to the traffic part
        }
    });
    return bars;
}

} // namespace kelm
