#include "engine/Device.h"

#include "engine/Crypto.h"
#include "engine/Files.h"
#include "engine/Paths.h"

#include <QMutex>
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

constexpr qint64 KEPT_ID_FILE_MAX_BYTES = 256;
constexpr const char* EARLIER_ID_FILE = "device_id.txt";

// Any short printable text serves as the id; an empty, binary or oversized file is made again.
bool usable(const QByteArray& id) {
    if (id.isEmpty()) return false;
    for (char c : id)
        if (c <= ' ' || c > '~') return false;
    return true;
}
}  // namespace

// It is read each time (a few bytes), so whatever happens to the file is seen at once.
QByteArray install_id() {
    const QString path = Paths::user_file(QString::fromLatin1(KEPT_ID_FILE));
    QByteArray id;
    if (Files::read_capped(path, KEPT_ID_FILE_MAX_BYTES, &id) == Files::ReadStatus::Ok && usable(id.trimmed()))
        return id.trimmed();
    // The id kept by earlier versions goes on serving, so what was sealed with it still opens.
    QByteArray earlier;
    const QString earlier_path = Paths::user_file(QString::fromLatin1(EARLIER_ID_FILE));
    if (Files::read_capped(earlier_path, KEPT_ID_FILE_MAX_BYTES, &earlier) == Files::ReadStatus::Ok &&
        usable(earlier.trimmed())) {
        id = earlier.trimmed();
    } else {
        // A damaged id cannot be mended: whatever was sealed with it is lost either way.
        const QByteArray random = Crypto::secure_random_bytes(32);
        if (random.isEmpty()) return {};
        id = random.toBase64();
    }
    if (Files::atomic_write(path, id)) return id;
    // Not kept: one id serves the rest of this run, and what is sealed with it is refused as
    // unreadable after a restart.
    static QByteArray unkept;
    if (unkept.isEmpty()) unkept = id;
    return unkept;
}

QByteArray unique_id() {
    if (!override_id().isEmpty()) return override_id();
    const QByteArray platform = platform_none() ? QByteArray() : QSysInfo::machineUniqueId();
    if (!platform.trimmed().isEmpty()) return platform;
    return install_id();
}

QByteArray sealing_password(const QByteArray& prefix) {
    const QByteArray id = unique_id();
    if (id.isEmpty()) return {};
    return Crypto::sha256_hex(prefix + id).toLatin1();
}

namespace {
// The id last stretched and what it gave, under a mutex held through the stretching, so callers
// on several threads at once share one run.
QBasicMutex stretch_mutex;
QByteArray& stretched_id() {
    static QByteArray id;
    return id;
}
QByteArray& stretched_key() {
    static QByteArray key;
    return key;
}

QByteArray sealing_key() {
    const QByteArray id = unique_id();
    if (id.isEmpty()) return {};
    QMutexLocker lock(&stretch_mutex);
    if (stretched_id() != id || stretched_key().isEmpty()) {
        stretched_key() = Crypto::stretch(id);
        stretched_id() = id;
    }
    return stretched_key();
}
}  // namespace

QByteArray seal(const QByteArray& plain, const QByteArray& password) {
    const QByteArray key = sealing_key();
    if (key.isEmpty() || password.isEmpty()) return {};
    return Crypto::seal_stretched(plain, key, password);
}

bool open_sealed(const QByteArray& sealed, const QByteArray& password, QByteArray* plain, bool* older) {
    if (older) *older = false;
    if (password.isEmpty()) return false;
    if (Crypto::is_stretched_container(sealed)) {
        const QByteArray key = sealing_key();
        return !key.isEmpty() && Crypto::open_stretched(sealed, key, password, plain);
    }
    if (!Crypto::open_sealed(sealed, password, plain)) return false;
    if (older) *older = true;
    return true;
}

void seal_again(const QString& path, const QByteArray& plain, const QByteArray& password) {
    const QByteArray sealed = seal(plain, password);
    if (!sealed.isEmpty()) Files::atomic_write(path, sealed);
}

void set_unique_id_override(const QByteArray& id) { override_id() = id; }

void set_platform_reports_none_for_tests(bool none) { platform_none() = none; }

}  // namespace Device
