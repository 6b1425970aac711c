#pragma once
#include <QByteArray>

class QString;

// The device's unique id. Where the operating system reports none, a random id is made once and
// kept in the data folder, so a file sealed to this device never rests on built-in text alone.
namespace Device {

QByteArray unique_id();  // empty only when no id can be made at all
// The password of a file sealed to this device: the lowercase hex SHA-256 of prefix and the
// device id; empty when the device has no id.
QByteArray sealing_password(const QByteArray& prefix);

// Files sealed to this device. The device id is stretched once per process (again only when the
// id changes) and each file's key drawn from it with the file's password, so a start that opens
// several sealed files pays one stretching. Empty when the device has no id or nothing can be sealed.
QByteArray seal(const QByteArray& plain, const QByteArray& password);
// Opens what seal() made with the same password on this device, or a container of the older form
// (each its own PBKDF2 run) sealed with that password; *older tells which, so its owner seals it
// again. A changed byte, another password or another device's id opens nothing.
bool open_sealed(const QByteArray& sealed, const QByteArray& password, QByteArray* plain, bool* older = nullptr);
// Writes plain, sealed the current way, over an older container at path; when that fails the
// older file stays as it was and still opens.
void seal_again(const QString& path, const QByteArray& plain, const QByteArray& password);

// The random id kept in the data folder: the Base64 text of 32 secure random bytes, made on first
// use and written whole without a line feed. Both the sealed session cache and the AI key store
// rest on it where the platform gives no id. Empty only when no id can be made at all.
QByteArray install_id();

void set_unique_id_override(const QByteArray& id);  // tests stand for another device; empty clears
// Tests stand for a platform that reports no id (true) or the real one (false).
void set_platform_reports_none_for_tests(bool none);

inline constexpr const char* KEPT_ID_FILE = ".device_id";

}  // namespace Device
