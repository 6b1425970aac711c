// Every test binary runs inside one offscreen QApplication.
#include <gtest/gtest.h>

#include "server/PgServer.h"

#include "engine/LocalStack.h"
#include "engine/plugins/DesktopLiveBroadcaster.h"
#include "engine/plugins/MediaModule.h"
#include "engine/plugins/NetModule.h"

#include <QApplication>
#include <QLoggingCategory>

#include <cstdio>

// The exit status of a run whose database tests could not run; ctest reports it as skipped.
constexpr int SKIPPED_FOR_NO_DATABASE = 77;

#ifdef QALAMIRO_SANITIZE
// Options of the sanitizer build, read by the sanitizers' runtime before main; the variables
// ASAN_OPTIONS, LSAN_OPTIONS and UBSAN_OPTIONS still override them. Leaks are looked for at exit.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1";
}
extern "C" const char* __lsan_default_options() {
    return "suppressions=" QALAMIRO_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    DesktopLiveBroadcaster::set_module_file(QStringLiteral(QALAMIRO_LIVE_MODULE));
    MediaModule::set_file(QStringLiteral(QALAMIRO_MEDIA_MODULE));
    NetModule::set_file(QStringLiteral(QALAMIRO_NET_MODULE));
    // A local stack the developer runs must not reach into the tests.
    LocalStack::set_file_for_tests({});
    ::testing::InitGoogleTest(&argc, argv);
    // Servers started on first use by some tests stop here, while the application still runs.
    struct StopServers : ::testing::Environment {
        void TearDown() override { PgServer::stop_shared(); }
    };
    ::testing::AddGlobalTestEnvironment(new StopServers);
    const int result = RUN_ALL_TESTS();
    // Tests that needed the database skipped themselves; the binary must not pass for them.
    if (result == 0 && PgServer::was_unavailable()) {
        fprintf(stderr, "No PostgreSQL: %s\n", qPrintable(PgServer::unavailable_reason()));
        return SKIPPED_FOR_NO_DATABASE;
    }
    return result;
}
