// The main of every integration test program: a real QApplication around GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

#include "app/ApplicationSetup.h"

int main(int argc, char** argv) {
    // CTest lists the tests before it runs them; listing needs no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    }
    // The page view's engine refuses to start its sandbox as root, which CI is.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    // Set up as the program sets itself up: drawing, names, language.
    tavimo::setUpApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
