#pragma once
#include <QList>
#include <QString>
#include <nlohmann/json_fwd.hpp>

// What the focus screens share: the modules of each school year, the nine 3AS modules of the
// mastery map and the journey, which 3AS modules the learner's stream opens, a module's mastery
// from the review records, and the opening of a focus quiz. No instances.
class FocusModules {
public:
    struct Module {
        QString id;
        QString title;
    };
    struct Stats {
        double accuracy = 0.0;
        double coverage = 0.0;
        double mastery = 0.0;
        QString top_error;  // the error reason counted most, empty when none
    };
    static constexpr const char* DEFAULT_LEVEL = "4AM";

    // The focus modules of a year in order; empty for a year without a list.
    static const QList<Module>& for_level(const QString& year);
    // The year whose list is shown: year itself when it has one, else 4AM.
    static QString shown_level(const QString& year);
    // M1 … M9 of 3AS with the titles of the mastery map and the journey.
    static const QList<Module>& map_modules();
    // Whether the learner's effective stream opens a 3AS module; true without a curriculum.
    static bool allowed_3as(const QString& module);
    // Accuracy, coverage, mastery and the top error reason of a 3AS module's focus deck.
    static Stats module_stats(const QString& module);
    // 0.7 × accuracy + 0.3 × coverage, in this order.
    static double mastery_of(double accuracy, double coverage);

    // A whole count of the journey day: its field (`seconds`, `sessions`) when key is empty, else
    // the entry key of the object at field (`kinds`, `modules`); 0 for anything unusable.
    static qint64 journey_count(const nlohmann::json& day, const char* field, const QString& key = {});

    // Hands year, module and title to the focus quiz and opens it with the animated change; a
    // refused change puts the previous choice back, so a second press never retargets the first.
    static bool open_quiz(const QString& level, const QString& module, const QString& title);
    // The animated change to a screen; whether it was accepted.
    static bool open(const QString& path);
    static void back();
};
