#pragma once
#include "escape/RouteLabModel.h"

#include <QMap>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <array>

// The combined progress of the rescue story: six route-lab stations, four clues and the door.
struct JourneySummary {
    int routes = 0;
    int clues = 0;
    bool opened = false;
    int total = 0;
    int maximum = 11;
    bool derivative_pair = false;
    bool integral_pair = false;
    bool complete = false;
    bool operator==(const JourneySummary&) const = default;
};

// Joins the escape room and the route lab into one story: the shared texts, the suggested next
// station or clue, and a one-shot hand-off from one screen to the other. The hand-off lives in
// one static slot for the life of the process; nothing is written to disk.
class RescueJourney {
public:
    static const QMap<QString, QString> SCENES;  // target → screen path
    static constexpr std::array<int, 6> ROUTE_TOPIC{0, 1, 1, 1, 2, 3};
    static constexpr std::array<int, 4> TOPIC_ROUTE{0, 3, 4, 5};

    static QString identity();
    static JourneySummary summary(const RouteCompletions& done, const nlohmann::json& room);
    static QString status_text(const JourneySummary& summary);
    static QString pair_text(const JourneySummary& summary);
    static bool request(const QString& target, int index);
    static int take(const QString& target);
    static int next_route(const RouteCompletions& done);
    static int next_clue(const nlohmann::json& room);
};
