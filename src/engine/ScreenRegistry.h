#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>

class QWidget;

// Screens by their packaged path ("ui/MainMenu"). A launcher names its target by path and never
// includes it; the registry says whether a screen exists and makes a fresh instance of it.
class ScreenRegistry {
public:
    // Makes a screen under the given parent (which may be null). A screen made where it will live
    // is styled once: one made apart and moved under a styled window has every widget's style
    // worked out again.
    using Factory = std::function<QWidget*(QWidget* parent)>;
    static ScreenRegistry& instance();

    void add(const QString& path, Factory factory);
    // A factory that takes no parent: its screens are made apart and moved where they go.
    template <class Make>
        requires(std::is_invocable_r_v<QWidget*, Make&> && !std::is_invocable_v<Make&, QWidget*>)
    void add(const QString& path, Make make) {
        add(path, Factory([make = std::move(make)](QWidget*) mutable { return make(); }));
    }
    void remove(const QString& path);
    bool exists(const QString& path) const;
    // A fresh root for the path, tagged with it; nullptr when unknown or when the factory fails.
    // It is made under parent when its factory takes one; the caller still places it.
    QWidget* instantiate(const QString& path, QWidget* parent = nullptr) const;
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
