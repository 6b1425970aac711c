/*
 * Runs a ModuleFlow through practice sessions and checks which cards it picks, how it counts
 * attempts and what it reports at the end. The fixture writes a small bank of cards to a test
 * folder, sets a learner profile to filter them by, and collects what flow_finished sends into
 * reports. The tests start a practice, submit through answer() and let time pass with frames() and
 * seconds(), because a solved card gives way to the next only after a pause. The last test enters
 * through a lesson's reader instead and reaches the same run from its practice button.
 */
#include "ExerciseFixture.h"
#include "support/LayoutCheck.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "lessons/ChapterConfidence.h"
#include "lessons/GuidedLessonOverlay.h"
#include "lessons/LessonScreen.h"
#include "lessons/ModuleFlow.h"
#include "lessons/exercises/InputExercise.h"
#include "look/kit/KitButton.h"

#include <QLabel>
#include <QPointer>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The number is both the id and the expected answer: typed(3) has id "t3" and is solved by "3".
// The defaults match the profile set in SetUp, so a caller overrides only the field that should
// exclude the card.
json typed(int i, const char* module = "M1", const char* level = "2AS", const char* stream = "mathematics") {
    return {{"id", "t" + std::to_string(i)}, {"question", "احسب $" + std::to_string(i) + "+0$"},
            {"validation", "input"}, {"answer_spec", {{"type", "number"}, {"value", i}}},
            {"level", level}, {"streams", {stream}}, {"module", module}};
}

class ModuleFlowTest : public ExerciseFixture {
protected:
    void SetUp() override {
        ExerciseFixture::SetUp();
        Paths::set_packaged_override(data_path("pkg"));
        // The level and stream decide which cards below belong to the run, so changing them
        // changes the expected count of five.
        Services::get<PlayerProfileManager>("Profile")->set_identity("Amina", "2AS", "mathematics");
        // Five typed cards of the learner among others the run must leave out.
        json cards = json::array();
        cards.push_back(typed(1));
        cards.push_back({{"id", "mcq"}, {"question", "اختر"}, {"validation", "mcq"}, {"level", "2AS"},
                         {"options", {{{"text", "1"}, {"is_correct", true}}, {{"text", "2"}}}}});
        cards.push_back(typed(2));
        // Differs from a wanted card only in its level, as card 91 below differs only in its
        // stream, so each filter is tested on its own.
        cards.push_back(typed(90, "M1", "3AS"));
        cards.push_back(typed(3));
        cards.push_back(typed(91, "M1", "2AS", "lettres_philo"));
        cards.push_back(typed(4));
        cards.push_back(typed(5));
        bank("test/BANK", cards);
        flow = new ModuleFlow;
        // The connection has no context object and lives until the flow is destroyed. The lambda
        // writes to this fixture's reports, so the flow must not emit after the fixture is gone.
        QObject::connect(flow.data(), &ModuleFlow::flow_finished, [this](const QVariantMap& r) { reports << r; });
        show_screen(flow);
    }
    void bank(const QString& name, const json& cards) {
        // A failed ASSERT returns from this helper only; the calling test records the failure but
        // carries on.
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/flashcards/" + name + ".json"), JsonFile::dump_compact(cards)));
    }
    static QVariantMap practice(const char* file, const char* module = "") {
        return {{"file", file}, {"module", module}, {"label", "تدرّب"}};
    }
    // Maps compare by all their keys, so a report with an extra or missing entry fails too.
    static QVariantMap report(int total, int correct, int wrong) {
        return {{"total", total}, {"correct", correct}, {"wrong_attempts", wrong}};
    }
    InputExercise* shown_exercise() {
        frames(1);
        return flow->exercise();
    }

    // Becomes null when the flow is deleted, which lets a test destroy it in the middle of a run.
    QPointer<ModuleFlow> flow;
    QList<QVariantMap> reports;
};

TEST_F(ModuleFlowTest, FiveTypedCardsInBankOrderThenOneReport) {
    flow->start_practice(practice("test/BANK"));
    ASSERT_EQ(flow->card_count(), 5);
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        InputExercise* exercise = shown_exercise();
        ASSERT_NE(exercise, nullptr);
        EXPECT_EQ(QString::fromStdString(exercise->card()["id"].get<std::string>()), QStringLiteral("t%1").arg(i));
        // The two escapes are Unicode direction isolates, which keep "1 / 5" in left-to-right
        // order inside the Arabic text.
        EXPECT_EQ(exercise->progress_label()->text(), QStringLiteral("تمرين \u2066%1 / 5\u2069").arg(i));
        answer(exercise, QString::number(i));
        EXPECT_TRUE(flow->waiting());
        // The success message stays for the pause; the same card is on show until it ends.
        seconds(0.6);
        EXPECT_EQ(flow->exercise(), exercise);
        // Brings the wait to 0.8 s, so the change of card must fall between 0.6 s and 0.8 s after
        // the answer. After the fifth card the new value is null, which also differs.
        seconds(0.2);
        EXPECT_NE(flow->exercise(), exercise);
    }
    EXPECT_EQ(flow->exercise(), nullptr);
    EXPECT_EQ(reports, QList<QVariantMap>{report(5, 5, 0)});
    // Leaves time for a late second report to show up.
    seconds(2);
    EXPECT_EQ(reports.size(), 1);
}

// A packaged lesson's practice card inside the flow, on a phone: nothing squeezed, overlapping or cut.
TEST_F(ModuleFlowTest, APackagedCardFitsInTheFlow) {
    Paths::set_packaged_override({});
    flow->start_practice(practice("ported/2AS_M3", "M3"));
    // Must stop the test on an empty run, since exercise() is dereferenced below.
    ASSERT_GT(flow->card_count(), 0);
    frames(2);
    EXPECT_EQ(flow->exercise()->geometry(), flow->rect());
    EXPECT_EQ(LayoutCheck::cut_off(flow), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(flow), QStringList());
    EXPECT_EQ(LayoutCheck::overlaps(flow), QStringList());
    EXPECT_EQ(LayoutCheck::short_wrapped_labels(flow), QStringList());
}

TEST_F(ModuleFlowTest, WrongAttemptsAreCountedAndTheCardStays) {
    flow->start_practice(practice("test/BANK", "M1"));
    InputExercise* first = shown_exercise();
    answer(first, "7");
    answer(first, "8");
    EXPECT_EQ(flow->wrong_attempts(), 2);
    EXPECT_EQ(flow->exercise(), first);
    EXPECT_EQ(flow->index(), 0);
    for (int i = 1; i <= 5; ++i) {
        answer(flow->exercise(), QString::number(i));
        seconds(0.8);
    }
    // Wrong tries add up over the run without lowering the correct count: 7 and 8 on the first
    // card give 2, and all five cards still count as correct.
    EXPECT_EQ(reports, QList<QVariantMap>{report(5, 5, 2)});
}

TEST_F(ModuleFlowTest, NoCardsGiveTheEmptyReportAtOnce) {
    bank("test/BROKEN", json::object());  // not a list of cards
    // Among these, no card carries M2, no bank is written under MISSING, BROKEN holds an object,
    // and the last names its file with a number.
    const QVariantMap cases[] = {practice("test/BANK", "M2"), practice(""), practice("test/MISSING"),
                                 practice("test/BROKEN"), QVariantMap{{"file", 5}}};
    for (const QVariantMap& p : cases) {
        SCOPED_TRACE(p.value("file").toString().toStdString());
        reports.clear();
        flow->start_practice(p);
        // No frame runs after start_practice, so the report has to be sent before that call
        // returns.
        EXPECT_EQ(reports, QList<QVariantMap>{report(0, 0, 0)});
        EXPECT_EQ(flow->exercise(), nullptr);
    }
}

// An answer the validator cannot decide, with no AI teacher, counts one wrong attempt; the
// teacher's daily-limit refusal counts nothing. The card stays in both.
TEST_F(ModuleFlowTest, UndecidableAnswersAndTheDailyLimit) {
    json card = typed(1);
    card["answer_spec"] = {{"type", "proof"}};
    bank("test/PROOF", json::array({card}));
    flow->start_practice(practice("test/PROOF"));
    InputExercise* exercise = shown_exercise();
    answer(exercise, "لأن العدد زوجي");
    EXPECT_EQ(flow->wrong_attempts(), 1);
    EXPECT_EQ(flow->exercise(), exercise);

    // Installed only after the first answer, so the same text is judged once without a teacher and
    // once with one. The count staying at 1 shows that the refusal added nothing.
    with_teacher();
    budget->left = 0;
    answer(exercise, "لأن العدد زوجي");
    frames(1);
    EXPECT_EQ(feedback(exercise), ai->daily_limit_message);
    EXPECT_EQ(flow->wrong_attempts(), 1);
    EXPECT_EQ(flow->exercise(), exercise);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ModuleFlowTest, TwoPressesInOneFrameSolveTheCardOnce) {
    flow->start_practice(practice("test/BANK"));
    InputExercise* exercise = shown_exercise();
    answer(exercise, "1");
    answer(exercise, "1");
    EXPECT_EQ(flow->correct(), 1);
    // The index moves on as soon as the card is solved, before the pause ends. The second "1"
    // would be wrong for card 2, so zero wrong attempts shows it was not graded against that card.
    EXPECT_EQ(flow->index(), 1);
    EXPECT_EQ(flow->wrong_attempts(), 0);
}

TEST_F(ModuleFlowTest, RemovedDuringThePauseNothingMoreHappens) {
    flow->start_practice(practice("test/BANK"));
    answer(shown_exercise(), "1");
    // Sets the QPointer to null as well, so nothing after this may go through flow.
    delete flow.data();
    seconds(1);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ModuleFlowTest, StartShowsTheReaderAndRunsItsPractice) {
    ASSERT_TRUE(Files::atomic_write(
        data_path("pkg/lessons/L.json"),
        JsonFile::dump_compact(json{{"title", "درس"}, {"practice", {{"file", "test/BANK"}, {"module", "M1"}}}})));
    flow->start("L");
    frames(1);
    LessonScreen* reader = flow->reader();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->lesson_file, "L");
    ASSERT_NE(reader->guided(), nullptr);  // the reader's defaults: guided first
    reader->guided()->_close_to_reading();
    frames(1);
    KitButton* button = reader->findChild<KitButton*>("PracticeButton");
    ASSERT_FALSE(button->isHidden());
    // Tracks the reader object itself, because flow->reader() turns null at the click while the
    // object may live on until the next frame.
    QPointer<LessonScreen> alive(reader);
    button->click();
    // The button belongs to the reader, so the reader must outlive the first click for this call
    // to be valid.
    button->click();  // a second press in the same frame starts nothing more
    EXPECT_EQ(flow->reader(), nullptr);
    EXPECT_EQ(flow->card_count(), 5);
    EXPECT_EQ(flow->index(), 0);
    frames(1);
    EXPECT_EQ(alive, nullptr);
    EXPECT_EQ(flow->exercise()->progress_label()->text(), "تمرين \u20661 / 5\u2069");

    // Starting over removes the exercise and shows a reader again.
    flow->start("L");
    frames(1);
    // The run was still on its first card, so start() has to drop a practice that is under way.
    EXPECT_EQ(flow->exercise(), nullptr);
    EXPECT_NE(flow->reader(), nullptr);
}

}  // namespace
