// SPDX-License-Identifier: MIT
#include "app/QtTranslations.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The window runs without a display; ctest sets the same, this covers a direct run.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    installRussianQtTranslations(); // as the program does

    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
