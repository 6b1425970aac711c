#pragma once
#include <QByteArray>
#include <QString>
#include <nlohmann/json_fwd.hpp>

// The device-wide mission files, one JSON object each, rewritten whole: read leniently (a file
// that is missing or cannot be used reads as empty), written atomically, and a file that could
// not be used is set aside just before the write that replaces it, never by a read.
namespace PlainStore {

constexpr qint64 MAX_BYTES = 256 * 1024;

struct Read {
    bool unusable = false;  // the file exists but could not be used
    QString reason;
};

// The object in the file of the data folder, or an empty object.
nlohmann::json read(const QString& name, Read* status = nullptr);
// Writes bytes over the file; status is what the read before this write found. Answers whether
// the bytes are on disk; a failure leaves the file as it was.
bool write(const char* component, const QString& name, const Read& status, const QByteArray& bytes);

}  // namespace PlainStore
