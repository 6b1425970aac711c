#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Screens by their packaged path ("ui/MainMenu"). A launcher names its target by path and never
// includes it; the registry says whether a screen exists and makes a fresh instance of it.
class ScreenRegistry {
public:
    using Factory = std::function<QWidget*()>;
    static ScreenRegistry& instance();

    void add(const QString& path, Factory factory);
    void remove(const QString& path);
    bool exists(const QString& path) const;
    // A fresh root for the path, tagged with it; nullptr when unknown or when the factory fails.
    QWidget* instantiate(const QString& path) const;
    QStringList paths() const;
    void clear();

    static QString path_of(const QObject* screen);  // the path a screen was made from, or empty

private:
    ScreenRegistry() = default;
    struct Entry {
        QString path;
        Factory factory;
    };
    std::vector<Entry> _entries;
};
