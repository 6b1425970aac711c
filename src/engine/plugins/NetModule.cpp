#include "engine/plugins/NetModule.h"

#include "engine/plugins/AppModules.h"

namespace {
AppModules::Module& module() {
    static AppModules::Module m(NetModule::FILE_NAME, NetModule::ENTRY_SYMBOL,
                                "network: no QtNetwork module, so no request can be sent:");
    return m;
}
}  // namespace

QString NetModule::file() { return module().file(); }

void NetModule::set_file(const QString& path) { module().set_file(path); }

// A module is never unloaded, as transfers and sockets made by it may still run.
NetModule* NetModule::get() {
    auto* entry = reinterpret_cast<Entry>(module().entry());
    return entry ? entry() : nullptr;
}
