/*
 * Maps the outcome of a store-file load to an object plus a status, which the later write needs
 * back to decide whether the old file is set aside first.
 */
#include "missions/PlainStore.h"

#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/StoreFile.h"

#include <nlohmann/json.hpp>

namespace PlainStore {

nlohmann::json read(const QString& name, Read* status) {
    nlohmann::json value;
    QString reason;
    const StoreFile::Load loaded = StoreFile::load_object(Paths::user_file(name), value, MAX_BYTES, &reason);
    if (status) *status = Read{loaded == StoreFile::Load::Bad, reason};
    // Anything but a clean load gives an empty object, so callers can look up keys without
    // checking the type.
    return loaded == StoreFile::Load::Ok ? value : nlohmann::json::object();
}

bool write(const char* component, const QString& name, const Read& status, const QByteArray& bytes) {
    if (bytes.isEmpty()) return false;  // a value the writer refused: the file keeps what it held
    const QString path = Paths::user_file(name);
    if (status.unusable) StoreFile::keep_aside(component, path, status.reason);
    return Files::atomic_write(path, bytes);
}

}  // namespace PlainStore
