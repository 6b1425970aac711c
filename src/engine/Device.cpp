#include "engine/Device.h"

#include "engine/Crypto.h"
#include "engine/Files.h"
#include "engine/Paths.h"

#include <QSysInfo>

namespace Device {

namespace {
QByteArray& override_id() {
    static QByteArray id;
    return id;
}
bool& platform_none() {
    static bool none = false;
    return none;
}

bool well_formed(const QByteArray& id) {
    if (id.size() != 64) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The id kept in the data folder, made on first use. It is read each time (a few bytes), so
// whatever happens to the file is seen at once.
QByteArray kept_id() {
    const QString path = Paths::user_file(QString::fromLatin1(KEPT_ID_FILE));
    QByteArray id;
    if (Files::read_capped(path, 256, &id) == Files::ReadStatus::Ok && well_formed(id.trimmed())) return id.trimmed();
    // A damaged id cannot be mended: whatever was sealed with it is lost either way.
    id = Crypto::secure_random_bytes(32).toHex();
    if (id.isEmpty()) return {};
    if (Files::atomic_write(path, id + '\n')) return id;
    // Not kept: one id serves the rest of this run, and what is sealed with it is refused as
    // unreadable after a restart.
    static QByteArray unkept;
    if (unkept.isEmpty()) unkept = id;
    return unkept;
}
}  // namespace

QByteArray unique_id() {
    if (!override_id().isEmpty()) return override_id();
    const QByteArray platform = platform_none() ? QByteArray() : QSysInfo::machineUniqueId();
    if (!platform.trimmed().isEmpty()) return platform;
    return kept_id();
}

QByteArray sealing_password(const QByteArray& prefix) {
    const QByteArray id = unique_id();
    if (id.isEmpty()) return {};
    return Crypto::sha256_hex(prefix + id).toLatin1();
}

void set_unique_id_override(const QByteArray& id) { override_id() = id; }

void set_platform_reports_none_for_tests(bool none) { platform_none() = none; }

}  // namespace Device
