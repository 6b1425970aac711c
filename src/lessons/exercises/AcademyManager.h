#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The exercise registry: exercise ids to the screen paths of their exercises, from the packaged
// exercises/registry.json, with the two built-in exercises as defaults.
class AcademyManager : public QObject {
    Q_OBJECT
public:
    static inline const QString REGISTRY_PATH = QStringLiteral("exercises/registry.json");
    static constexpr qint64 MAX_BYTES = 1024 * 1024;
    using Scenes = std::vector<std::pair<QString, QString>>;  // in the file's order
    static Scenes defaults();

    explicit AcademyManager(QObject* parent = nullptr);  // loads the registry

    Q_INVOKABLE void reload();
    Q_INVOKABLE QString get_exercise_scene(const QString& exercise_id) const;
    Q_INVOKABLE bool has_exercise(const QString& exercise_id) const;
    Q_INVOKABLE QStringList all_ids() const;

    const Scenes& EXERCISE_SCENES() const { return _scenes; }

private:
    Scenes _scenes = defaults();
};
