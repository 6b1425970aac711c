#pragma once
// Files of the runner's stores, read and planted by hand.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

namespace runner_test {

inline QByteArray slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A rename hook that deletes this temporary file, so the last rename of a store's write fails.
inline QString& lost_tmp() {
    static QString path;
    return path;
}
inline void lose_tmp(const QString&) { QFile::remove(lost_tmp()); }

}  // namespace runner_test
