/*
 * Asks a plugin, looked up anew on each call, about the camera permission and relays its answers
 * to a callback through a small QObject. With no plugin, granted() and request() return true while
 * listen() returns null, so no notice follows.
 */
#include "engine/plugins/CameraPermission.h"

#include "engine/MetaCall.h"
#include "engine/Plugins.h"

namespace {
// Receives the plugin's notice by name and hands it on.
class PermissionListener : public QObject {
    Q_OBJECT
public:
    PermissionListener(QObject* owner, std::function<void(const QString&, bool)> fn) : QObject(owner), _fn(std::move(fn)) {}
public slots:
    void answered(const QString& permission, bool granted) {
        if (_fn) _fn(permission, granted);
    }

private:
    std::function<void(const QString&, bool)> _fn;
};

QObject* plugin() { return Plugins::find(QString::fromLatin1(CameraPermission::PLUGIN)); }
}  // namespace

namespace CameraPermission {

bool granted() {
    QObject* p = plugin();
    return !p || MetaCall::value(p, "check_permission", {QString::fromLatin1(CAMERA)}, false).toBool();
}

bool request() {
    QObject* p = plugin();
    return !p || MetaCall::value(p, "request_permission", {QString::fromLatin1(CAMERA)}, false).toBool();
}

QObject* listen(QObject* owner, std::function<void(const QString&, bool)> fn) {
    QObject* p = plugin();
    if (!p) return nullptr;
    auto* listener = new PermissionListener(owner, std::move(fn));
    // The slot is named in Qt's normalized form, so const and the reference are left out.
    if (MetaCall::connect_signal(p, "permission_answered", listener, "answered(QString,bool)") == 0) {
        // Otherwise the unconnected listener would live on as a child of owner.
        delete listener;
        return nullptr;
    }
    return listener;
}

}  // namespace CameraPermission

#include "CameraPermission.moc"
