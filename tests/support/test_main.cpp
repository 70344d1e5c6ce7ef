// Every test program runs with a Qt application (offscreen) so window tests and
// message boxes behave as in the host.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("VELTO_TEST_OUTPUT", VELTO_TEST_OUTPUT_DEFAULT, 0);
    setenv("VELTO_LIBRARY", VELTO_LIBRARY_DEFAULT, 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
