#pragma once
// The core object: owns all run-time state of a session (sector, traffic, ATC list, profile,
// colours, the outgoing queue, ...). It lives on the GUI thread and is changed only there.
// The main window owns one Client; tool windows get a reference to it.
#include <QObject>

namespace kelm {

class Client : public QObject {
    Q_OBJECT
public:
    explicit Client(QObject* parent = nullptr);
    ~Client() override;
};

} // namespace kelm
