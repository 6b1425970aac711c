/*
 * Keeps an ordered list of exercise ids and screen paths, which the lookups scan from the front.
 * reload() starts from the built-in list and replaces it when the packaged file reads as a JSON
 * object. The constructor calls it, and a later call that fails ends with the built-ins, not with
 * the list loaded before.
 */
#include "lessons/exercises/AcademyManager.h"

#include "engine/Log.h"
#include "engine/Paths.h"

#include <QFile>
#include <nlohmann/json.hpp>

AcademyManager::Scenes AcademyManager::defaults() {
    return {{QStringLiteral("deriv-2as-001"), QStringLiteral("exercises/derivative/DerivativeExercise")},
            {QStringLiteral("lin-4am-001"), QStringLiteral("exercises/linear_equation/LinearEquationExercise")}};
}

AcademyManager::AcademyManager(QObject* parent) : QObject(parent) { reload(); }

void AcademyManager::reload() {
    _scenes = defaults();
    QFile file(Paths::packaged(REGISTRY_PATH));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return;
    // An oversized file is not read: its empty text fails to parse and ends in the error branch.
    // The extra byte reveals a file that grew after size() was taken.
    const QByteArray text = file.size() <= MAX_BYTES ? file.read(MAX_BYTES + 1) : QByteArray();
    const auto doc = nlohmann::ordered_json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    if (text.size() > MAX_BYTES || !doc.is_object()) {
        qCritical("AcademyManager: registry.json invalid — using built-in defaults");
        return;
    }
    // The file's object is the whole map; nothing of the defaults is merged in.
    _scenes.clear();
    for (auto it = doc.begin(); it != doc.end(); ++it)
        _scenes.emplace_back(QString::fromStdString(it.key()),
                             it.value().is_string() ? QString::fromStdString(it.value().get<std::string>()) : QString());
#ifndef QT_NO_DEBUG
    qCDebug(lcLoad, "AcademyManager: loaded %d exercises from registry.json", int(_scenes.size()));
#endif
}

// An unknown id gives an empty string, and so does an id whose value in the file is not a string;
// has_exercise() tells the two apart.
QString AcademyManager::get_exercise_scene(const QString& exercise_id) const {
    for (const auto& [id, scene] : _scenes)
        if (id == exercise_id) return scene;
    return {};
}

bool AcademyManager::has_exercise(const QString& exercise_id) const {
    for (const auto& entry : _scenes)
        if (entry.first == exercise_id) return true;
    return false;
}

QStringList AcademyManager::all_ids() const {
    QStringList ids;
    for (const auto& entry : _scenes) ids << entry.first;
    return ids;
}
