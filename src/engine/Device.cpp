#include "engine/Device.h"

#include <QSysInfo>

namespace Device {

namespace {
QByteArray& override_id() {
    static QByteArray id;
    return id;
}
}  // namespace

QByteArray unique_id() {
    if (!override_id().isEmpty()) return override_id();
    return QSysInfo::machineUniqueId();
}

void set_unique_id_override(const QByteArray& id) { override_id() = id; }

}  // namespace Device
