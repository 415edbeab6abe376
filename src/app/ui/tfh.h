#pragma once
// The main radar window: borderless, owns the Client and wires the tool windows to it.
#include <QWidget>

#include "app/client.h"

namespace kelm {

class TfH : public QWidget {
    Q_OBJECT
public:
    explicit TfH(QWidget* parent = nullptr);
    ~TfH() override;

    Client& client() { return client_; }

private:
    Client client_;
};

} // namespace kelm
