#pragma once
#include <QObject>
#include <QString>
#include <functional>

// The camera's runtime permission, asked of the platform's permission plugin (registered in
// Plugins as PLUGIN: `check_permission(name)`, `request_permission(name)` that answers at once
// whether it is already granted, and the notice `permission_answered(name, granted)` once the
// pupil has answered). Systems without such a plugin have no runtime permission: granted.
namespace CameraPermission {

inline constexpr char PLUGIN[] = "RuntimePermissions";
inline constexpr char CAMERA[] = "android.permission.CAMERA";

bool granted();
bool request();  // true when it was already granted; otherwise the answer comes as a notice

// Hands every answer to fn while the returned listener lives (a child of owner); delete it to stop
// listening. Null when there is no plugin to answer.
QObject* listen(QObject* owner, std::function<void(const QString& permission, bool granted)> fn);

}  // namespace CameraPermission
