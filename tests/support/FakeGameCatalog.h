#pragma once
#include <QObject>
#include <QVariant>

// Stands in for the game catalogue: GAMES maps a school year code to its list of game entries.
class FakeGameCatalog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap GAMES MEMBER GAMES)
public:
    QVariantMap GAMES;
    void add(const QString& year, const QString& id, const QString& chapter_id, const QString& mechanic = "arcade") {
        QVariantList games = GAMES.value(year).toList();
        games << QVariantMap{{"id", id}, {"chapter_id", chapter_id}, {"mechanic", mechanic}};
        GAMES.insert(year, games);
    }
};
