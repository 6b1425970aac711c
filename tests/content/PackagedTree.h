#pragma once
#include "engine/Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// A packaged folder of the test's own files; a file it does not write is read from the app's data.
class PackagedTree : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void TearDown() override { Paths::set_packaged_override(QString()); }
    void write(const QString& rel, const QByteArray& bytes) {
        const QString path = dir.filePath(rel);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // From now on the checks read this folder first.
    void use() { Paths::set_packaged_override(dir.path()); }
};
