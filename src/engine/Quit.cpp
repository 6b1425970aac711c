/*
 * Ends the app through a replaceable handler; with none set, request() tells the Qt application to
 * quit.
 */
#include "engine/Quit.h"

#include <QCoreApplication>

namespace Quit {
namespace {
std::function<void()>& handler() {
    static std::function<void()> h;
    return h;
}
}  // namespace

void request() {
    if (handler()) handler()();
    else QCoreApplication::quit();
}

void set_handler(std::function<void()> h) { handler() = std::move(h); }
}  // namespace Quit
