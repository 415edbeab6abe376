#pragma once
// The wait box shown during long operations: "One moment please." and a message. Borderless,
// stays on top, centred on the screen; when shown it comes to the front.
#include <QWidget>

class QLabel;

namespace kelm {

class TfWait : public QWidget {
    Q_OBJECT
public:
    explicit TfWait(QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString message() const;
    static QString defaultMessage() { return QStringLiteral("Loading sectorfile.."); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* lblHead_ = nullptr;
    QLabel* lblMessage_ = nullptr;
};

} // namespace kelm
