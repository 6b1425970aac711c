#pragma once
#include "support/AppFixture.h"
#include "support/FakeAudio.h"
#include "support/FakeResultRoad.h"
#include "support/FakeTeacher.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <memory>

class QWidget;

// A stage with every service the app starts, the app's screens registered, a sound fake, a
// packaged folder of the test's own and, on demand, fakes of the AI teacher, its budget, the
// gamification and the profile.
class ExamFixture : public StageFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A packaged file under the test's folder (a bank is "flashcards/<name>.json").
    void write_packaged(const QString& relative, const nlohmann::json& value);
    void with_teacher();
    void with_result_road(const QString& year);  // fake gamification and profile of that year
    void set_learner(const QString& year, const QString& stream = QString());
    // Makes a registered screen the current one and lets it start.
    QWidget* show_screen(const QString& path);

    std::unique_ptr<FakeAudio> audio;
    std::unique_ptr<FakeAI> ai;
    std::unique_ptr<FakeTeacherBudget> budget;
    std::unique_ptr<FakeGamification> gamification;
    std::unique_ptr<FakeResultProfile> profile;
};
