// The escape room with a prepared session, for the snapshot tool only: its lobby with no session,
// its room with two clues found, the restart confirmation of a room whose door is open, and the
// views of one station ("inspect:2"), the notebook and the door, missing clues or all found.
#pragma once
#include "escape/EscapeGame.h"
#include "escape/EscapeModel.h"

#include <QStringList>
#include <nlohmann/json.hpp>

namespace EscapeShot {

inline const QStringList VIEWS{QStringLiteral("lobby"), QStringLiteral("room"), QStringLiteral("restart"),
                               QStringLiteral("notebook"), QStringLiteral("door"), QStringLiteral("door-ready")};
inline const QStringList STATION_VIEWS{QStringLiteral("inspect"), QStringLiteral("brief"), QStringLiteral("puzzle"),
                                       QStringLiteral("clue"), QStringLiteral("review"), QStringLiteral("extension")};

// "puzzle:2" → {"puzzle", 2}; a view without a station has -1.
inline std::pair<QString, int> parse(const QString& view) {
    const QStringList parts = view.split(QLatin1Char(':'));
    if (parts.size() == 1) return {view, -1};
    bool ok = false;
    const int topic = parts.value(1).toInt(&ok);
    return {parts[0], ok && parts.size() == 2 ? topic : -2};
}

inline bool known(const QString& view) {
    const auto [name, topic] = parse(view);
    return topic == -1 ? VIEWS.contains(name) : STATION_VIEWS.contains(name) && topic >= 0 && topic <= 3;
}

// Stores the view's session for the profile's learner, before the screen reads it.
inline bool prepare(const QString& view) {
    const auto [name, topic] = parse(view);
    if (name == QLatin1String("lobby")) return true;
    nlohmann::json session = EscapeModel::fresh(4217);
    nlohmann::json steps{3, 3, 1, 0};
    if (name == QLatin1String("restart") || name == QLatin1String("door-ready")) steps = {3, 3, 3, 3};
    if (topic >= 0) {
        steps = {3, 1, 0, 0};
        // A station's puzzle on its second step, so the givens show; a found clue otherwise.
        const bool open = name == QLatin1String("inspect") || name == QLatin1String("brief") || name == QLatin1String("puzzle");
        steps[size_t(topic)] = open ? 1 : 3;
    }
    session["steps"] = steps;
    session["challenge"] = true;
    session["escaped"] = name == QLatin1String("restart");
    return EscapeModel::store(session);
}

// Opens the view on a started screen; false when the screen cannot show it.
inline bool show(QWidget* root, const QString& view) {
    auto* game = qobject_cast<EscapeGame*>(root);
    if (!game) return false;
    const auto [name, topic] = parse(view);
    if (name == QLatin1String("lobby")) return game->view() == QLatin1String("lobby");
    game->_room();
    if (name == QLatin1String("restart")) game->_restart();
    else if (name == QLatin1String("inspect")) game->_inspect(topic);
    else if (name == QLatin1String("brief")) game->_brief(topic);
    else if (name == QLatin1String("puzzle")) game->_puzzle(topic);
    else if (name == QLatin1String("clue")) game->_clue(topic);
    else if (name == QLatin1String("review")) game->_review(topic);
    else if (name == QLatin1String("extension")) game->_extension(topic);
    else if (name == QLatin1String("notebook")) game->_notebook();
    else if (name.startsWith(QLatin1String("door"))) game->_door();
    return game->view() == (name.startsWith(QLatin1String("door")) ? QStringLiteral("door") : name);
}

}  // namespace EscapeShot
