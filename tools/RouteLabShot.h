// The route lab on a prepared view, for the snapshot tool only: its lobby, the brief or the
// mission view of one station, a success, a failed run, and the alternative design begun.
#pragma once
#include "engine/FrameClock.h"
#include "escape/RouteLabGame.h"
#include "escape/RouteLabModel.h"

#include <QStringList>

namespace RouteLabShot {

inline const QStringList STATION_VIEWS{QStringLiteral("brief"), QStringLiteral("mission"), QStringLiteral("result"),
                                       QStringLiteral("fail"), QStringLiteral("alternative")};

// "result:2" → {"result", 2}; the lobby has -1, a malformed station -2.
inline std::pair<QString, int> parse(const QString& view) {
    const QStringList parts = view.split(QLatin1Char(':'));
    if (parts.size() == 1) return {view, -1};
    bool ok = false;
    const int index = parts.value(1).toInt(&ok);
    return {parts[0], ok && parts.size() == 2 ? index : -2};
}

inline bool known(const QString& view) {
    const auto [name, index] = parse(view);
    return index == -1 ? name == QLatin1String("lobby") : STATION_VIEWS.contains(name) && index >= 0 && index <= 5;
}

// Runs end one frame after launch, so the picture shows the result.
inline bool prepare(const QString& view) {
    const auto [name, index] = parse(view);
    Q_UNUSED(index);
    if (name == QLatin1String("lobby") || name == QLatin1String("brief") || name == QLatin1String("mission")) return true;
    return RouteLabModel::set_reduced_motion(true);
}

// Opens the view on a started screen; false when the screen cannot show it.
inline bool show(QWidget* root, const QString& view) {
    auto* game = qobject_cast<RouteLabGame*>(root);
    if (!game) return false;
    const auto [name, index] = parse(view);
    if (name == QLatin1String("lobby")) return game->view() == QLatin1String("lobby") || game->view() == QLatin1String("notice");
    if (name == QLatin1String("brief")) {
        game->_brief(index);
        return game->view() == QLatin1String("brief");
    }
    game->_mission(index, name != QLatin1String("mission"));
    if (game->view() != QLatin1String("mission")) return false;
    if (name == QLatin1String("mission")) return true;
    const QList<double> solution = RouteLabModel::level(index).solution;
    const bool fail = name == QLatin1String("fail");
    if (!fail) {
        game->_change(0, solution.value(0));
        game->_change(1, solution.value(1));
    }
    game->_predict(fail ? (RouteLabModel::expected(index, game->design()) + 1) % 3
                        : RouteLabModel::expected(index, solution));
    game->_launch();
    if (name == QLatin1String("alternative")) {
        FrameClock::instance().step();
        game->_alternative();
    }
    return true;
}

}  // namespace RouteLabShot
