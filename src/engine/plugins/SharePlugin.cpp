/*
 * Finds a registered share plugin by name and calls it through MetaCall, preferring share_image to
 * share on the same plugin. A true result means the call was made, not that anything was shared.
 */
#include "engine/plugins/SharePlugin.h"

#include "engine/MetaCall.h"
#include "engine/Plugins.h"

#include <QObject>
#include <QVariantList>

QStringList SharePlugin::names() {
    return {QStringLiteral("QalamiroShare"), QStringLiteral("QalamiroShareSheet"), QStringLiteral("ShareSheet")};
}

bool SharePlugin::share(const QString& absolute_path, const QString& text, const QString& package) {
    for (const QString& name : names()) {
        QObject* plugin = Plugins::find(name);
        if (!plugin) continue;
        if (MetaCall::has_method(plugin, "share_image")) {
            MetaCall::call(plugin, "share_image", {absolute_path, text, package});
            return true;
        }
        // The plain share takes the text first and has no place for package, which is dropped.
        if (MetaCall::has_method(plugin, "share")) {
            MetaCall::call(plugin, "share", {text, absolute_path});
            return true;
        }
    }
    return false;
}
