#include "engine/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Files {

ReadStatus read_capped(const QString& path, qint64 max_bytes, QByteArray* out) {
    QFileInfo info(path);
    if (!info.exists()) return ReadStatus::Missing;
    if (!info.isFile()) return ReadStatus::Unreadable;
    if (max_bytes >= 0 && info.size() > max_bytes) return ReadStatus::TooLarge;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return ReadStatus::Unreadable;
    // Read at most one byte past the cap, in case the file grew since the size check.
    QByteArray bytes = max_bytes >= 0 ? file.read(max_bytes + 1) : file.readAll();
    if (max_bytes >= 0 && bytes.size() > max_bytes) return ReadStatus::TooLarge;
    if (out) *out = std::move(bytes);
    return ReadStatus::Ok;
}

namespace {
RenameHook g_rename_hook = nullptr;

bool fail(QString* error, const QString& message) {
    if (error) *error = message;
    return false;
}

bool folders_ok(const QString& dir_path, QString* error) {
    // Walk up to the first folder that exists; every existing part must be a folder.
    QFileInfo info(dir_path);
    QString cur = info.absoluteFilePath();
    while (!cur.isEmpty()) {
        QFileInfo part(cur);
        if (part.exists()) {
            if (!part.isDir()) return fail(error, QStringLiteral("not a folder: ") + cur);
            break;
        }
        QString parent = part.absolutePath();
        if (parent == cur) break;
        cur = parent;
    }
    if (!QDir().mkpath(dir_path)) return fail(error, QStringLiteral("cannot create folder ") + dir_path);
    return true;
}
}  // namespace

bool atomic_write(const QString& path, const QByteArray& bytes, QString* error) {
    QFileInfo target(path);
    if (target.exists() && target.isDir()) return fail(error, QStringLiteral("a folder stands at ") + path);
    if (!folders_ok(target.absolutePath(), error)) return false;
    const QByteArray tmp = QFile::encodeName(path + QStringLiteral(".tmp"));
    const QByteArray dst = QFile::encodeName(path);
    int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            QString msg = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.constData());
            return fail(error, msg);
        }
        data += n;
        left -= n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.constData());
        return fail(error, QStringLiteral("cannot flush ") + path);
    }
    if (g_rename_hook) g_rename_hook(path);
    if (std::rename(tmp.constData(), dst.constData()) != 0) {
        QString msg = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(tmp.constData());
        return fail(error, msg);
    }
    return true;
}

void set_rename_hook(RenameHook hook) { g_rename_hook = hook; }

bool write_plain(const QString& path, const QByteArray& bytes) {
    QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath())) return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace Files
