#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The games and tools the app offers for each school year, in the order screens show them: the
// built-in table, replaced whole at start by the packaged games/catalog.json when that file is a
// JSON object. Read-only after start; readers look a year up and read each key with its default.
class MathGameCatalog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap GAMES READ games)
public:
    static inline const QString CATALOG_PATH = QStringLiteral("games/catalog.json");
    static constexpr qint64 MAX_FILE_BYTES = 1024 * 1024;

    explicit MathGameCatalog(QObject* parent = nullptr);

    QVariantMap games() const { return _games; }
    Q_INVOKABLE QVariantList games_for_year(const QString& year) const;
    Q_INVOKABLE QStringList all_years() const { return _years; }
    // Loads the table again by the start-up rule and replaces it.
    Q_INVOKABLE void reload();

    // The built-in table: year codes in order, each with its entries.
    static QStringList builtin_years();
    static QVariantList builtin_entries(const QString& year);

    // Readers of one entry, each with the table's default.
    static QString entry_id(const QVariantMap& entry);
    static QString entry_title(const QVariantMap& entry);  // title_ar, else the id, else "?"
    static QString entry_scene(const QVariantMap& entry);
    static QString entry_mechanic(const QVariantMap& entry);

private:
    void use_builtin();
    QVariantMap _games;
    QStringList _years;  // in table order (a map keeps its keys sorted)
};
