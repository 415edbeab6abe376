#pragma once
// The owner-drawn lists of the choosers (sector, profile, colours): a text column and an action
// column (open or download) with an icon; rows of 45 pixels in alternating greys, a thin scroll
// thumb instead of a scroll bar.
// A click in the action column asks for that row's action; the selection returns to the text.
#include <QTableWidget>

namespace kelm {

class ActionGrid : public QTableWidget {
    Q_OBJECT
public:
    enum class Action { Open, Download };

    ActionGrid(const QString& textHeader, const QString& actionHeader, Action action, QWidget* parent = nullptr);

    void setRows(const QStringList& texts);
    QStringList rows() const { return texts_; }
    Action action() const { return action_; }
    // The action cell of a row (tests and keyboard use).
    void activateRow(int row);

signals:
    void actionRequested(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList texts_;
    Action action_;
};

} // namespace kelm
