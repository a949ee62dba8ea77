/*
 * Runs the GoogleTest suite inside a Qt application object, on the offscreen platform unless the
 * environment names another one.
 */
#include <gtest/gtest.h>

#ifdef TW_TEST_GUI
#include <QApplication>
using TwApp = QApplication;
#else
#include <QCoreApplication>
using TwApp = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    TwApp app(argc, argv);
    return RUN_ALL_TESTS();
}
