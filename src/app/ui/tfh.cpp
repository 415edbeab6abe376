#include "app/ui/tfh.h"

namespace kelm {

TfH::TfH(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("KELM ATC Client"));
    resize(1346, 704);
}

TfH::~TfH() = default;

} // namespace kelm
