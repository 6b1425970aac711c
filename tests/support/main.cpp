// Every test binary runs inside one offscreen QApplication.
#include <gtest/gtest.h>

#include "support/PgServer.h"

#include <QApplication>
#include <QLoggingCategory>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    ::testing::InitGoogleTest(&argc, argv);
    // Servers started on first use by some tests stop here, while the application still runs.
    struct StopServers : ::testing::Environment {
        void TearDown() override { PgServer::stop_shared(); }
    };
    ::testing::AddGlobalTestEnvironment(new StopServers);
    return RUN_ALL_TESTS();
}
