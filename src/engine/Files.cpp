#include "engine/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <signal.h>
#include <thread>
#include <unistd.h>

namespace Files {

ReadStatus read_capped(const QString& path, qint64 max_bytes, QByteArray* out) {
    wait_for_write(path);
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
std::atomic<RenameHook> g_rename_hook{nullptr};

// The writer thread. It starts with the first write handed to it and is stopped at exit after
// the last write has landed.
struct Writer {
    struct Job {
        QByteArray bytes;
        const char* failure_line = nullptr;
    };
    std::mutex mutex;
    std::condition_variable wake;  // a job was queued, or the writer is to stop
    std::condition_variable done;  // a job ended
    QHash<QString, Job> jobs;      // the newest waiting write of each path
    std::deque<QString> order;     // paths in the order their writes were asked
    QString busy;                  // the path being written now
    bool stopping = false;
    std::thread thread;

    void stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !order.empty(); });
            if (order.empty()) return;  // stopping, and everything asked has been written
            busy = order.front();
            order.pop_front();
            Job job = jobs.take(busy);
            lock.unlock();
            QString error;
            if (!atomic_write(busy, job.bytes, &error)) {
                if (job.failure_line) qCritical("%s", job.failure_line);
                qCritical("Files: cannot write %s: %s", qPrintable(busy), qPrintable(error));
            }
            lock.lock();
            busy.clear();
            done.notify_all();
        }
    }

    bool waiting(const QString& path) const { return busy == path || jobs.contains(path); }
};

// Made by the first write (stores save from the main thread).
Writer* g_writer = nullptr;

struct WriterOwner {
    // A forked child has no writer thread, so it forgets the parent's writer and makes its own.
    WriterOwner() { pthread_atfork(nullptr, nullptr, [] { g_writer = nullptr; }); }
    ~WriterOwner() {
        if (g_writer) g_writer->stop();  // after the last asked write has landed
    }
};

Writer& writer() {
    static WriterOwner owner;
    if (!g_writer) g_writer = new Writer;
    return *g_writer;
}

bool fail(QString* error, const QString& message) {
    if (error) *error = message;
    return false;
}

bool folders_ok(const QString& dir_path, QString* error) {
    QFileInfo info(dir_path);
    if (info.isDir()) return true;  // the usual case, one look at the disk
    // Walk up to the first folder that exists; every existing part must be a folder.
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

// What a write can be refused for before it starts: a folder where the file goes, or a file
// where a folder on the way goes.
bool target_ok(const QString& path, QString* error) {
    QFileInfo target(path);
    if (target.exists() && target.isDir()) return fail(error, QStringLiteral("a folder stands at ") + path);
    return folders_ok(target.absolutePath(), error);
}
bool write_all(int fd, const QByteArray& bytes, QString* error) {
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
        }
        data += n;
        left -= n;
    }
    return true;
}
}  // namespace

namespace {
// A temporary file of this write's own beside dst, <dst>.tmp-<pid>-<serial> (as QSaveFile, each
// write its own name): two writers of one store (two instances of the app, two threads) never
// write into each other's file. The process id tells later writers whose leftover it is.
std::atomic<quint64> g_temporary_serial{0};

int open_temporary(const QByteArray& dst, QByteArray* tmp) {
    const QByteArray stem = dst + TEMPORARY_INFIX + QByteArray::number(qint64(::getpid())) + '-';
    for (int attempt = 0; attempt < 8; ++attempt) {
        *tmp = stem + QByteArray::number(++g_temporary_serial);
        const int fd = ::open(tmp->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;  // EEXIST: left by an earlier process of this id
    }
    return -1;
}

// Writes bytes to the file just opened as fd (named name), syncs and closes it; on any failure
// the file is removed, so no half-written file is left for a rename.
bool fill_and_sync(int fd, const QByteArray& name, const QString& path, const QByteArray& bytes, QString* error) {
    if (fd < 0) return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    if (!write_all(fd, bytes, error)) {
        ::close(fd);
        ::unlink(name.constData());
        return false;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(name.constData());
        return fail(error, QStringLiteral("cannot flush ") + path);
    }
    return true;
}

// The process id in a temporary file's name after prefix; 0 when the name is not one of ours.
pid_t writer_of(const char* name, size_t prefix) {
    const char* at = name + prefix;
    pid_t pid = 0;
    for (; *at >= '0' && *at <= '9'; ++at) {
        if (pid > 100000000) return 0;
        pid = pid * 10 + (*at - '0');
    }
    return *at == '-' ? pid : 0;
}

// Temporary files of dst left by writers that are gone (killed before their rename): another
// live writer's file is never touched, as its rename is still to come.
void remove_leftovers(const QByteArray& dst) {
    const int slash = dst.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : dst.left(std::max(slash, 1));
    const QByteArray prefix = dst.mid(slash + 1) + TEMPORARY_INFIX;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.constData(), size_t(prefix.size())) != 0) continue;
        const pid_t pid = writer_of(entry->d_name, size_t(prefix.size()));
        if (pid <= 0 || pid == self || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}
}  // namespace

bool append_synced(const QString& path, const QByteArray& bytes, QString* error) {
    if (!target_ok(path, error)) return false;
    const bool is_new = !QFileInfo::exists(path);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    const bool written = write_all(fd, bytes, error);
    const bool synced = written && ::fdatasync(fd) == 0;
    if (::close(fd) != 0 || !written || !synced) return written ? fail(error, QStringLiteral("cannot flush ") + path) : false;
    if (is_new) sync_folder(QFileInfo(path).absolutePath());
    return true;
}

bool write_synced(const QString& path, const QByteArray& bytes, QString* error) {
    const QByteArray name = QFile::encodeName(path);
    return fill_and_sync(::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600), name, path, bytes, error);
}

void before_rename(const QString& path) {
    if (RenameHook hook = g_rename_hook.load()) hook(path);
}

bool atomic_write(const QString& path, const QByteArray& bytes, QString* error) {
    if (!target_ok(path, error)) return false;
    const QByteArray dst = QFile::encodeName(path);
    QByteArray tmp;
    const int fd = open_temporary(dst, &tmp);
    if (!fill_and_sync(fd, tmp, path, bytes, error)) return false;
    before_rename(path);
    if (std::rename(tmp.constData(), dst.constData()) != 0) {
        QString msg = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(tmp.constData());
        return fail(error, msg);
    }
    // The new name is on disk only once the folder's entry is; the new content already is.
    sync_folder(QFileInfo(path).absolutePath());
    remove_leftovers(dst);
    return true;
}

QStringList temporaries_of(const QString& path) {
    const QFileInfo info(path);
    QStringList found;
    const QString prefix = info.fileName() + QLatin1String(TEMPORARY_INFIX);
    for (const QString& name : QDir(info.absolutePath()).entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden))
        if (writer_of(QFile::encodeName(name).constData(), size_t(QFile::encodeName(prefix).size())) > 0)
            found << info.absoluteDir().filePath(name);
    return found;
}

void remove_temporaries(const QString& path) {
    for (const QString& file : temporaries_of(path)) QFile::remove(file);
}

bool can_write(const QString& path, QString* error) { return target_ok(path, error); }

void wait_for_write(const QString& path) {
    if (!g_writer) return;
    Writer& w = *g_writer;
    std::unique_lock lock(w.mutex);
    w.done.wait(lock, [&] { return !w.waiting(path); });
}

bool atomic_write_later(const QString& path, QByteArray bytes, const char* failure_line, QString* error) {
    if (!target_ok(path, error)) return false;
    Writer& w = writer();
    {
        std::lock_guard lock(w.mutex);
        auto it = w.jobs.find(path);
        if (it == w.jobs.end()) {
            w.jobs.insert(path, {std::move(bytes), failure_line});
            w.order.push_back(path);
        } else {
            *it = {std::move(bytes), failure_line};
        }
        if (!w.thread.joinable()) w.thread = std::thread([&w] { w.run(); });
    }
    w.wake.notify_one();
    return true;
}

void flush_writes() {
    if (!g_writer) return;
    Writer& w = *g_writer;
    std::unique_lock lock(w.mutex);
    w.done.wait(lock, [&] { return w.order.empty() && w.busy.isEmpty(); });
}

void set_rename_hook(RenameHook hook) { g_rename_hook = hook; }

bool sync_folder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace Files
