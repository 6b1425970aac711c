#pragma once
#include "ExamFixture.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/SpacedRepetition.h"
#include "support/FakeServices.h"

#include <QStringList>
#include <memory>


// A learner with a name, year, stream and local id (whose change is another account).
class NamedProfile : public FakeProfile {
    Q_OBJECT
    Q_PROPERTY(QString student_name MEMBER student_name)
public:
    using FakeProfile::FakeProfile;
    QString student_name = QStringLiteral("أمين");
};

// The sound fake with background music.
class MusicAudio : public FakeAudio {
    Q_OBJECT
public:
    Q_INVOKABLE void play_music(const QString& name) { log << QStringLiteral("music:") + name; }
};

// The exam stage with a 3AS learner and, once started, the general deck and review records read by
// the real flashcard and review services.
class RevisionFixture : public ExamFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void start(const nlohmann::json& deck, const nlohmann::json& records = nlohmann::json::object());
    static nlohmann::json mcq(const std::string& id, const std::string& chapter);
    // A review record due in that many days (negative: overdue).
    static nlohmann::json record(int seen, int correct, double ease = 2.5, double due_in_days = 1.0);
    // chapter's cards c0 … c(n-1), the first `practised` of them seen `seen` times with `correct` right.
    static void chapter(nlohmann::json& deck, nlohmann::json& records, const std::string& title, int n, int practised,
                        int seen, int correct);

    std::unique_ptr<NamedProfile> learner;
    std::unique_ptr<MusicAudio> music;
    std::unique_ptr<FlashcardManager> cards;
    std::unique_ptr<SpacedRepetitionManager> srs;
};
