#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class QObject;
class QWidget;

// What the home hub reads from features built in other parts of the app that it cannot include:
// each is set once where that feature is registered (app/Startup.cpp). An empty hook means the
// feature is absent and the hub takes its own fallback.
namespace HubLinks {
struct Links {
    std::function<QVariantList()> explainer_topics;        // {id, title, duration} in catalogue order
    std::function<QVariantMap()> explainer_topic_levels;   // topic id -> list of year codes
    std::function<void(const QString&)> request_explainer_topic;
    std::function<void(const QStringList&)> restrict_explainer_topics;  // empty: every topic of the year
    std::function<QVariantMap()> dream_goal;               // {id, label, bridge} or empty
    std::function<bool(const QString& year)> focus_mission_done_today;
    std::function<QString(const QString& year, const QString& day)> encouragement;
    std::function<bool(QObject* root)> journey_available;
    std::function<QWidget*()> make_next_step_card;
};
Links& links();
void reset();  // tests
}  // namespace HubLinks
