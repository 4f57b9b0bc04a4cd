// Starts Qt the way the program does, on the offscreen platform unless the
// environment names another, then runs the tests.
#include <gtest/gtest.h>

#include <cstdlib>

#include "QtSanitizerSuppressions.h"
#include "TApplication.h"

int main(int argc, char **argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    Application->Initialize(argc, argv);
    return RUN_ALL_TESTS();
}
