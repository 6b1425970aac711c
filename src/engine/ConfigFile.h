#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// An INI-style config file of sections and typed keys (booleans, integers, decimals, quoted text),
// for preferences. Loading keeps every section and key, so a writer that owns some keys saves the
// others back untouched; sections and keys keep their order.
class ConfigFile {
public:
    bool load(const QString& path);            // false when missing or unreadable; keeps nothing then
    bool parse(const QString& text);           // false on a malformed line (what came before is kept)
    bool save(const QString& path) const;      // atomic
    QString to_text() const;

    QVariant get_value(const QString& section, const QString& key, const QVariant& fallback = {}) const;
    void set_value(const QString& section, const QString& key, const QVariant& value);
    bool has_section(const QString& section) const;
    bool has_section_key(const QString& section, const QString& key) const;
    void erase_section_key(const QString& section, const QString& key);
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    void clear() { _sections.clear(); }

    static QString encode(const QVariant& value);
    static QVariant decode(const QString& text);

private:
    struct Section {
        QString name;
        std::vector<std::pair<QString, QVariant>> entries;
    };
    Section* find(const QString& section);
    const Section* find(const QString& section) const;
    std::vector<Section> _sections;
};
