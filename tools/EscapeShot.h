// The escape room with a prepared session, for the snapshot tool only: its lobby with no session,
// its room with two clues found, or the restart confirmation of a room whose door is open.
#pragma once
#include "escape/EscapeGame.h"
#include "escape/EscapeModel.h"

#include <QStringList>
#include <nlohmann/json.hpp>

namespace EscapeShot {

inline const QStringList VIEWS{QStringLiteral("lobby"), QStringLiteral("room"), QStringLiteral("restart")};

// Stores the view's session for the profile's learner, before the screen reads it.
inline bool prepare(const QString& view) {
    if (view == QLatin1String("lobby")) return true;
    nlohmann::json session = EscapeModel::fresh(4217);
    session["steps"] = view == QLatin1String("room") ? nlohmann::json{3, 3, 1, 0} : nlohmann::json{3, 3, 3, 3};
    session["escaped"] = view == QLatin1String("restart");
    return EscapeModel::store(session);
}

// Opens the view on a started screen; false when the screen cannot show it.
inline bool show(QWidget* root, const QString& view) {
    auto* game = qobject_cast<EscapeGame*>(root);
    if (!game) return false;
    if (view == QLatin1String("lobby")) return game->view() == QLatin1String("lobby");
    game->_room();
    if (view == QLatin1String("restart")) game->_restart();
    return game->view() == view;
}

}  // namespace EscapeShot
