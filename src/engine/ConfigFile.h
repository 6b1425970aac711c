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
    enum class Load { Missing, Ok, Bad };
    static constexpr qint64 MAX_BYTES = 1024 * 1024;

    // Reads the file. Bad when it is too large, cannot be read, is not UTF-8 or has lines that are
    // neither a section, a key nor a comment (reason says which); the lines that could be read are
    // kept either way.
    Load read(const QString& path, QString* reason = nullptr);
    // read for a store that saves over the file: a Bad file is reported as "<component>: <path> is
    // <reason>; kept as <new path>" and set aside before anything is written over it; the keys
    // that could be read stay loaded and are saved in its place. The new path in *aside.
    Load load_store(const char* component, const QString& path, QString* aside = nullptr);
    bool load(const QString& path);            // read; false when missing, too large or unreadable
    bool parse(const QString& text);           // false when some line was malformed (the others are kept)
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
