// Shared main() for every test program, on the offscreen platform so that everything runs
// headless. Core programs get a QGuiApplication (painter tests need fonts, nothing needs a
// widget); the programs of tests/<subsystem>/wired/ get a QApplication for the windows.
#ifdef KELM_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QLocale>

#include "geo/vectorstate.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale::c());
    TestApplication app(argc, argv);
    kelm::clearVectorState();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
