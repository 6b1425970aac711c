#pragma once
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QString>
#include <vector>

// The files a module of the app may be found as and not be usable: not installed, damaged, or
// some other library under its name. The damaged one is written into dir.
struct UnusableModule {
    const char* name;
    QString file;
};

inline std::vector<UnusableModule> unusable_modules(const QDir& dir, const QString& file_name) {
    const QString damaged = dir.filePath(file_name);
    QFile garbage(damaged);
    if (garbage.open(QIODevice::WriteOnly)) garbage.write("\x7f" "ELF not a library");
    return {
        {"missing", dir.filePath(QStringLiteral("gone/") + file_name)},
        {"damaged", damaged},
        {"without the entry", QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6")},
    };
}
