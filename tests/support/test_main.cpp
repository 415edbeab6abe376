// Shared main() for every test program: a QApplication on the offscreen platform, so that
// core tests, painter tests (which need fonts) and window tests run the same way headless.
#include <QApplication>
#include <QLocale>

#include "geo/vectorstate.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    kelm::clearVectorState();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
