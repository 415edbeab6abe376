#pragma once
// The menu bar (pnlMenu): eight large buttons that open and close the program's windows, and the
// two drop-down lists under PROFILE (pnlCProf) and PVD (pnlCPVD) with their function-key markers.
// The windows belong to their parts: each registers what a press of its entry does and whether
// its window is shown (the label turns $00C6C6 while it is). Entries whose window does not
// exist yet are there and do nothing.
#include <QMap>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

namespace kelm {

class BarButton;
class Client;

// Tags of the menu entries.
namespace menutag {
constexpr int Connect = 0, Atis = 1, Com = 2, Atc = 3, Traffic = 4, Airports = 5, Profile = 10, Pvd = 11,
              Open = 12, Save = 13, Sector = 14, Colors = 15, Settings = 16, Supervisor = 17, Sounds = 18,
              Record = 19, Lines = 20, Diagnostics = 21, About = 22;
}

class MenuBar : public QWidget {
    Q_OBJECT
public:
    // listParent: the widget the drop-down lists float over (the main window).
    MenuBar(Client& client, QWidget* listParent, QWidget* parent = nullptr);

    // What a press of entry `tag` does, and whether its window is shown now.
    void setAction(int tag, std::function<void()> action, std::function<bool()> shown = {});
    // Presses an entry as a click or its function key does.
    void press(int tag);
    // Label colours from the windows' states (white, or $00C6C6 for a shown window).
    void refreshLabels();
    // Lays the buttons out for the bar's width (FormResize).
    void relayout();
    // The unread-message icon on the COM button.
    void setUnreadMessages(bool on);

    BarButton* button(int tag) const { return buttons_.value(tag); }
    QWidget* profileList() const { return pnlCProf_; }
    QWidget* displayList() const { return pnlCPVD_; }
    void hideLists();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        std::function<void()> action;
        std::function<bool()> shown;
    };
    BarButton* makeButton(int tag, const char* caption, const char* hint, QWidget* parent);
    QWidget* makeList(const char* name, std::initializer_list<int> tags);
    void hover(int tag, bool in);
    void showList(QWidget* list, bool show);

    Client& client_;
    QWidget* listParent_;
    QMap<int, BarButton*> buttons_;
    QMap<int, QString> hints_;
    QMap<int, Entry> entries_;
    QWidget* pnlCProf_ = nullptr;
    QWidget* pnlCPVD_ = nullptr;
    QLabel* imgText_ = nullptr;
    QTimer hideTimer_;
    QWidget* pendingHide_ = nullptr;
};

} // namespace kelm
