/*
 * Supplies, as a macro, the whole main function of a benchmark program, to be used once per
 * program and outside any namespace.
 */
#pragma once
// A benchmark main with a Qt application on the offscreen platform, so widgets can be built.
#include "engine/LocalStack.h"
#include "engine/plugins/NetModule.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// The platform variable is set before QApplication is constructed, because Qt reads it then; a
// value already in the environment is kept. QALAMIRO_NET_MODULE must be defined as a string
// literal wherever the macro is used.
#define QALAMIRO_BENCH_MAIN()                                                   \
    int main(int argc, char** argv) {                                           \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                      \
            qputenv("QT_QPA_PLATFORM", "offscreen");                             \
        QApplication app(argc, argv);                                           \
        NetModule::set_file(QStringLiteral(QALAMIRO_NET_MODULE));               \
        LocalStack::set_file_for_tests({});                                     \
        benchmark::Initialize(&argc, argv);                                     \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;       \
        benchmark::RunSpecifiedBenchmarks();                                    \
        benchmark::Shutdown();                                                  \
        return 0;                                                               \
    }
