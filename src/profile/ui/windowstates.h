#pragma once
// Ties tool windows to their saved places in the preferences: a loaded profile puts them there
// (shown or hidden, transparency, bounds); a save first stores where they are now.
#include <QObject>
#include <QPointer>

#include "profile/preferences.h"

namespace kelm {

class Client;
class ToolWindow;

class WindowStates : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        Tool,  // shown, transparency and bounds are all kept
        Inset, // bounds kept only while shown; transparency and view are kept by the inset itself
    };

    explicit WindowStates(Client& client, QObject* parent = nullptr);

    void bind(ToolWindow* window, oScreenSet oPreferences::*place, Kind kind = Kind::Tool);
    void bindInset(ToolWindow* window, int index); // 0..7: SCINS1..SCINS8

    void restore();
    void capture();

private:
    struct Binding {
        QPointer<ToolWindow> window;
        oScreenSet oPreferences::*member = nullptr;
        int inset = -1;
        Kind kind = Kind::Tool;
    };
    oScreenSet& placeOf(const Binding& b);

    Client& client_;
    QList<Binding> bindings_;
};

} // namespace kelm
