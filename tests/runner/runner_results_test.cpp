// The runner's results over the real profile, gamification and stores in a temporary data folder:
// what a finished run records (once), both result views, the next-goal card, the practice of missed
// topics, and the wardrobe.
#include "RunnerFiles.h"
#include "RunnerScreenFixture.h"
#include "support/LayoutCheck.h"

#include "engine/Files.h"
#include "look/kit/KitButton.h"
#include "runner/RunnerView.h"
#include "runner/RunnerWorld.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardItemModel>
#include <nlohmann/json.hpp>

namespace {
using namespace runner_test;

// Relative to the temporary data folder, so each use goes through data_path(). The tests add
// ".tmp" and ".bak" to it for the files that stand beside the collection.
const QString COLLECTION = QStringLiteral("math_runner_collection/v1.json");

// Adds to the screen fixture what the results need: the recorded progress read by key, stages
// seeded as passed, and an adventure stage played from the lobby to its end.
class RunnerResultsTest : public RunnerScreenTest {
protected:
    // An id without a record gives an empty map, whose "plays" reads as 0 and "passed" as false,
    // so a missing record shows up as a failed expectation.
    QVariantMap entry(const QString& id) const { return profile()->game_progress().value(id).toMap(); }
    // Both keys are fixed to 4AM. The tests that read them call open() without a year, so they
    // hold as long as the fixture opens 4AM by default.
    static QString stage_key(int n) { return M::stage_id(QStringLiteral("4AM"), false, n); }
    static QString game_key() { return M::game_id(QStringLiteral("4AM")); }
    // Writes the whole progress map back with the stages added, so other entries stay. With 0 it
    // adds nothing. The seeded entries have no "plays", and callers seed before open() so that the
    // lobby is built from them.
    void pass_stages(int up_to) {
        QVariantMap progress = profile()->game_progress();
        for (int n = 1; n <= up_to; ++n) progress[stage_key(n)] = QVariantMap{{"stars", 3}, {"passed", true}};
        profile()->set_game_progress(progress);
    }
    KitButton* button(const QString& name) const { return child<KitButton>(name); }
    // A missing label reads as an empty string instead of crashing. A comparison with an empty
    // text therefore accepts both a missing label and an empty one.
    QString text_of(const QString& name) const {
        auto* label = child<QLabel>(name);
        return label ? label->text() : QString();
    }
    // A stage of the curriculum adventure from the lobby, played to its results.
    void play_stage(int number, const std::vector<int>& wrong = {}) {
        choose(game->_question_mode, 1);  // which fills the stages anew
        // Rows count from 0 and stages from 1: stage 3 is row 2. The row is chosen after the
        // question mode, since changing the mode refills this list.
        choose(game->_stage_list, number - 1);
        game->_start->click();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(game->model.stage_number, number);
        play_out(wrong);
        ASSERT_EQ(game->model.phase, M::FINISHED);
    }
    qint64 xp() const { return profile()->student_xp(); }
};

TEST_F(RunnerResultsTest, AdventureResultsByStageAndPass) {
    const struct {
        const char* name;
        int passed_before;
        int stage;
        // Indices of the questions to answer wrongly, counted from 0; an empty list plays every
        // question right.
        std::vector<int> wrong;
        int stars;
        bool passed;
        const char* primary;
        // Whether a separate retry button is expected. It is there when the primary button leads
        // on to the next island; when the primary button is itself the retry, as in the last two
        // rows, there is none.
        bool retry_in_body;
        bool explorer;
    } cases[] = {
        {"stage 1, 2 of 2", 0, 1, {}, 3, true, "إلى الجزيرة التالية", true, false},
        {"stage 2, 2 of 4", 1, 2, {0, 1}, 1, false, "إعادة المحاولة مباشرة", false, false},
        {"stage 3 passed", 2, 3, {}, 3, true, "إعادة المحاولة مباشرة", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one profile. Without this reset, the play counts, the best score and the
        // locks in the lobby would carry over from the row before.
        profile()->set_game_progress({});
        pass_stages(c.passed_before);
        ASSERT_NE(open(), nullptr);
        // Emptied after opening, so that a win sound found later comes from this run. The second
        // row expects it too, though its stage is not passed: the sound goes with finishing a run.
        audio.log.clear();
        play_stage(c.stage, c.wrong);
        EXPECT_TRUE(audio.log.contains(QStringLiteral("sfx:win")));
        const QVariantMap stage = entry(stage_key(c.stage));
        EXPECT_EQ(stage.value("passed").toBool(), c.passed || c.stage <= c.passed_before);
        // One run is counted twice over, once under its stage and once under the game as a whole.
        EXPECT_EQ(stage.value("plays").toInt(), 1);
        EXPECT_EQ(entry(game_key()).value("plays").toInt(), 1);
        EXPECT_EQ(text_of(QStringLiteral("RunnerHeadline")),
                  c.passed ? QStringLiteral("فتحت كنز %1!").arg(M::adventure_name(c.stage)) : QStringLiteral("حاول مجددًا؛ أنت تتقدّم."));
        // The progress was cleared, so the best score on record can only be the score of this very
        // run.
        EXPECT_EQ(text_of(QStringLiteral("RunnerBest")),
                  QStringLiteral("أفضل نتيجة: %1   •   نجومك: %2").arg(game->model.score()).arg(c.stars));
        EXPECT_EQ(button(QStringLiteral("RunnerPrimary"))->text(), QString::fromUtf8(c.primary));
        EXPECT_EQ(button(QStringLiteral("RunnerRetry")) != nullptr, c.retry_in_body);
        EXPECT_EQ(texts().contains(QStringLiteral("أصبحت مستكشف الجزر الثلاث! هل تكسر رقمك القياسي؟")), c.explorer);
        // The lobby opens the next stage exactly when this one is passed.
        button(QStringLiteral("RunnerMap"))->click();
        // The stage number serves as the row of the stage after it: for stage 1, row 1 holds stage
        // 2. Stage 3 is left out because it has no following stage, and item() gives null for a
        // row outside the model.
        if (c.stage < 3) {
            auto* items = qobject_cast<QStandardItemModel*>(game->_stage_list->model());
            EXPECT_EQ(items->item(c.stage)->isEnabled(), c.passed);
        }
        // Leaves the runner and lets frames pass, so that the next row opens the screen anew
        // instead of going on in this one.
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(30);
    }
}

// The stage record keeps the best of all runs while the headline speaks of the latest one. After a
// clean run and one with a miss, "passed", the 3 stars and the best score stay, "plays" goes to 2,
// and the headline still asks for another try.
TEST_F(RunnerResultsTest, PassingAgainWithFewerKeepsTheBest) {
    ASSERT_NE(open(), nullptr);
    play_stage(1);
    const QVariantMap first = entry(stage_key(1));
    button(QStringLiteral("RunnerRetry"))->click();
    play_out({0});
    const QVariantMap second = entry(stage_key(1));
    EXPECT_TRUE(second.value("passed").toBool());
    EXPECT_EQ(second.value("stars").toInt(), 3);
    EXPECT_EQ(second.value("best_score"), first.value("best_score"));
    EXPECT_EQ(second.value("plays").toInt(), 2);
    EXPECT_EQ(text_of(QStringLiteral("RunnerHeadline")), QStringLiteral("حاول مجددًا؛ أنت تتقدّم."));
}

// The day's XP is given for the first run that earns it, not for the first run. A run with both
// answers wrong gets 0 and leaves the 6 for the next one, so both rows end with 6 in all.
TEST_F(RunnerResultsTest, TheDaysXpOnceForTheGame) {
    const struct {
        const char* name;
        std::vector<int> first_wrong;
        int first_xp;
        int second_xp;
    } cases[] = {
        {"first with right answers", {}, 6, 0},
        {"first without", {0, 1}, 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The progress is not cleared between the rows. In the second one stage 1 is already
        // passed on record and still gives 6 XP, which shows that the day decides and not the
        // first pass.
        Clock::instance().advance_ms(24LL * 3600 * 1000);  // a new local day each case
        ASSERT_NE(open(), nullptr);
        const qint64 before = xp();
        play_stage(1, c.first_wrong);
        EXPECT_EQ(text_of(QStringLiteral("RunnerXp")), QStringLiteral("+%1 XP").arg(c.first_xp));
        // After a pass the retry has its own button; after a failed run the primary button is the
        // retry and the other one does not exist. The text tells which of the two to press.
        button(QStringLiteral("RunnerPrimary"))->text() == QStringLiteral("إعادة المحاولة مباشرة")
            ? button(QStringLiteral("RunnerPrimary"))->click()
            : button(QStringLiteral("RunnerRetry"))->click();
        play_out();
        EXPECT_EQ(text_of(QStringLiteral("RunnerXp")), QStringLiteral("+%1 XP").arg(c.second_xp));
        // The label only shows a number; this checks that the profile really gained the same sum.
        EXPECT_EQ(xp() - before, c.first_xp + c.second_xp);
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(30);
    }
}

TEST_F(RunnerResultsTest, AResultViewShownTwiceRecordsOnce) {
    ASSERT_NE(open(), nullptr);
    play_stage(1);
    const QVariantMap progress = profile()->game_progress();
    const qint64 gained = xp();
    const QByteArray collection = slurp(data_path(COLLECTION));
    // A file that was never written could read as empty before and after, and the comparison below
    // would then prove nothing.
    ASSERT_FALSE(collection.isEmpty());
    audio.log.clear();
    // Both the end of the run and the drawing of its results are called again on a finished run.
    // Progress, XP and the bytes of the collection must stay as they are, and the win sound must
    // not come a second time.
    game->_finish();
    game->_adventure_results();
    EXPECT_EQ(profile()->game_progress(), progress);
    EXPECT_EQ(xp(), gained);
    EXPECT_EQ(slurp(data_path(COLLECTION)), collection);
    EXPECT_FALSE(audio.log.contains(QStringLiteral("sfx:win")));
    // Pressed twice in one frame, the retry begins one run.
    auto* retry = button(QStringLiteral("RunnerRetry"));
    retry->click();
    retry->click();
    EXPECT_EQ(game->model.phase, M::READ);
}

TEST_F(RunnerResultsTest, ChallengeVerdicts) {
    ASSERT_NE(open(), nullptr);
    // Row 1 is the challenge mode, as the check of _competitive below confirms.
    choose(game->_play_mode, 1);
    start(1, 1);
    ASSERT_TRUE(game->_competitive);
    play_out();
    EXPECT_EQ(text_of(QStringLiteral("RunnerVerdict")), QStringLiteral("ظلّك الأول جاهز!"));
    EXPECT_EQ(text_of(QStringLiteral("RunnerHeadline")), QStringLiteral("رقمك يحكي رحلتك!"));
    // Only the start is compared, because the line may go on after the amount.
    EXPECT_TRUE(text_of(QStringLiteral("RunnerXp")).startsWith(QStringLiteral("+18 XP")));
    EXPECT_TRUE(profile()->game_progress().isEmpty());  // no profile record for a challenge
    const QString record = game->challenge.record_path(QStringLiteral(".json"));
    // Kept as bytes, to show below that a tie leaves the recording as it was.
    const QByteArray ghost = slurp(record);
    ASSERT_FALSE(ghost.isEmpty());

    button(QStringLiteral("RunnerPrimary"))->click();  // the same challenge, played the same way
    play_out();
    EXPECT_EQ(text_of(QStringLiteral("RunnerVerdict")), QStringLiteral("عادلت أفضل تسجيل!"));
    EXPECT_TRUE(text_of(QStringLiteral("RunnerXp")).startsWith(QStringLiteral("+0 XP")));
    EXPECT_EQ(slurp(record), ghost);

    // A lower score, as finish() would answer it.
    const int best = game->_result.value("best_score").toInt();
    // Made by hand so that the gap is known: best minus (best - 120) gives the 120 named in the
    // verdict. "saved" and "save_failed" are both false, which stands for a run that did not beat
    // the record, unlike one whose recording could not be written.
    game->_result = {{"score", best - 120}, {"best_score", best}, {"new_record", false}, {"saved", false},
                     {"had_ghost", true}, {"save_failed", false}, {"previous_best", best}};
    game->_challenge_results();
    EXPECT_EQ(text_of(QStringLiteral("RunnerVerdict")), QStringLiteral("ينقصك 120 نقطة لمعادلة أفضل تسجيل."));
}

TEST_F(RunnerResultsTest, RefusedWritesAreToldWhileTheRestStands) {
    // A file cannot be written where a folder of the same name stands, so every save of the
    // collection is refused. It is made before open(), so the screen meets it from the beginning.
    ASSERT_TRUE(QDir().mkpath(data_path(COLLECTION)));  // a folder where the collection goes
    ASSERT_NE(open(), nullptr);
    choose(game->_play_mode, 1);
    start(1, 1);
    // The path is asked for once the run has started, when the challenge is chosen, and blocked
    // before play_out() reaches the finish that writes there.
    ASSERT_TRUE(QDir().mkpath(game->challenge.record_path(QStringLiteral(".json"))));
    play_out();
    EXPECT_EQ(text_of(QStringLiteral("RunnerVerdict")), QStringLiteral("تعذّر حفظ التسجيل. نتيجتك ظاهرة هنا، ولم يُسجّل ظل جديد."));
    EXPECT_EQ(text_of(QStringLiteral("RunnerCollectionLine")), QStringLiteral("تعذّر حفظ تقدّم الألوان. نتيجة اللعب مستقلة ولم تتغيّر."));
    EXPECT_TRUE(text_of(QStringLiteral("RunnerXp")).startsWith(QStringLiteral("+18 XP")));  // awarded all the same
}

TEST_F(RunnerResultsTest, AMissedTopicIsOfferedForPractice) {
    ASSERT_NE(open(), nullptr);
    // Topic 5 alone, missed once.
    choose(game->_question_mode, 1);
    // The list has one row ahead of the topics, so topic 5 is row 6. The check of currentData()
    // below guards this offset.
    choose(game->_topic, 6);
    ASSERT_EQ(game->_topic->currentData().toInt(), 5);
    game->_start->click();
    play_out({0});
    const QString name = M::topics_for(QStringLiteral("4AM"))[5];
    EXPECT_EQ(text_of(QStringLiteral("RunnerReview")), QStringLiteral("راجع: ") + name);
    // One finished adventure opens sunset, even with a missed question.
    EXPECT_EQ(text_of(QStringLiteral("RunnerCollectionLine")), QStringLiteral("فتحت: ") + MathRunnerCollection::title("sunset"));
    button(QStringLiteral("RunnerPractice"))->click();
    // Practice goes straight into a run: stage 1 again, drawn from the missed topic alone and not
    // marked as a normal run.
    EXPECT_EQ(game->model.stage_number, 1);
    EXPECT_EQ(game->_run_topics, std::vector<int>{5});
    EXPECT_FALSE(game->_run_normal);
    for (const RunnerQuestion& q : game->model.questions) EXPECT_EQ(q.topic, 5);
}

TEST_F(RunnerResultsTest, TheSixChallengeIsOfferedTowardsAurora) {
    // Sunset open: aurora is the next goal.
    put(data_path(COLLECTION), R"({"version":1,"selected":"islands","journeys":1,"first_clear":true,"best_chain":1,"perfect_six":false})");
    for (const int stage : {1, 2}) {
        SCOPED_TRACE(stage);
        profile()->set_game_progress({});
        pass_stages(stage - 1);
        ASSERT_NE(open(), nullptr);
        ASSERT_EQ(game->collection.goal().style, QStringLiteral("aurora"));
        // The misses are placed to break up the right answers, so that no new style opens and the
        // wardrobe still counts 2 of 4.
        play_stage(stage, stage == 1 ? std::vector<int>{0} : std::vector<int>{0, 2});  // no chain of three
        EXPECT_EQ(button(QStringLiteral("RunnerTrySix")) != nullptr, stage == 1);
        // The two escapes are Unicode isolates: they keep "2/4" reading from left to right inside
        // the Arabic text.
        EXPECT_EQ(button(QStringLiteral("RunnerWardrobeButton"))->text(), QStringLiteral("خزانة الألوان • \u2066%1/4\u2069").arg(2));
        if (stage == 1) {
            button(QStringLiteral("RunnerTrySix"))->click();
            EXPECT_TRUE(game->_competitive);
            // The button skips the lobby: the competitive run with its six questions is already
            // set up after the click.
            EXPECT_EQ(game->model.questions.size(), 6u);
        }
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(30);
    }
}

TEST_F(RunnerResultsTest, TheWardrobe) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(button(QStringLiteral("RunnerWardrobeButton"))->text(), QStringLiteral("خزانة الألوان • \u2066%1/4\u2069 مفتوحة").arg(1));
    button(QStringLiteral("RunnerWardrobeButton"))->click();
    ASSERT_TRUE(game->_wardrobe_open);
    EXPECT_EQ(text_of(QStringLiteral("RunnerWardrobeCount")), QStringLiteral("1 من ٤ ألوان مفتوحة • بلا شراء أو أفضلية في المنافسة"));
    // With no collection file yet, only row 0 is open. The rows used in these tests are 0 for
    // islands, 1 for sunset and 2 for aurora.
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(game->_wardrobe_select->itemText(i).endsWith(QStringLiteral(" • مقفل")));
    EXPECT_TRUE(game->_wardrobe_select->itemText(0).endsWith(QStringLiteral(" • مفتوح")));
    EXPECT_EQ(game->_wardrobe_notice->text(), QStringLiteral("المظهر المستخدم حاليًا"));
    EXPECT_EQ(game->_wardrobe_use->text(), QStringLiteral("المظهر المستخدم"));
    EXPECT_FALSE(game->_wardrobe_use->isEnabled());
    EXPECT_TRUE(game->_wardrobe_world->reduced);
    EXPECT_EQ(game->_wardrobe_world->adventure(), 1);

    // Frames and a first grab make the preview draw before its renders are counted, so that the
    // count below starts from a settled number.
    frames(2);
    game->_wardrobe_viewport->grab();
    const int drawn = game->_wardrobe_viewport->renders();
    EXPECT_GE(drawn, 1);
    choose(game->_wardrobe_select, 2);
    frames(30);
    game->_wardrobe_viewport->grab();
    game->_wardrobe_viewport->grab();
    // One choice followed by 30 frames and two grabs adds a single render. An animated preview
    // would add more.
    EXPECT_EQ(game->_wardrobe_viewport->renders(), drawn + 1);  // once per choice, still in between
    EXPECT_EQ(game->_wardrobe_world->cosmetic, QStringLiteral("aurora"));
    EXPECT_EQ(game->_wardrobe_rule->text(), MathRunnerCollection::rule("aurora"));
    EXPECT_EQ(game->_wardrobe_notice->text(), QStringLiteral("معاينة فقط؛ أكمل الهدف لفتحه."));
    EXPECT_EQ(game->_wardrobe_use->text(), QStringLiteral("مقفل — أكمل الهدف"));
    EXPECT_FALSE(game->_wardrobe_use->isEnabled());
    // Called directly, because the disabled button would swallow a click: the method itself must
    // refuse a locked style.
    game->_wardrobe_equip();
    EXPECT_EQ(game->collection.data.selected, QStringLiteral("islands"));

    // The back key leads to the lobby.
    back();
    EXPECT_FALSE(game->_wardrobe_open);
    // The start button belongs to the lobby, so its presence shows that the lobby was built again.
    EXPECT_NE(game->_start, nullptr);
}

TEST_F(RunnerResultsTest, EquippingAnOpenStyle) {
    // Put in place before open(), so that the screen starts with sunset open and islands still in
    // use.
    put(data_path(COLLECTION), R"({"version":1,"selected":"islands","journeys":1,"first_clear":true,"best_chain":1,"perfect_six":false})");
    ASSERT_NE(open(), nullptr);
    game->_wardrobe();
    choose(game->_wardrobe_select, 1);
    EXPECT_EQ(game->_wardrobe_notice->text(), QStringLiteral("مفتوح — يمكنك استخدامه الآن"));
    ASSERT_TRUE(game->_wardrobe_use->isEnabled());
    audio.log.clear();
    game->_wardrobe_use->click();
    // The whole log is compared: one click sound and nothing else.
    EXPECT_EQ(audio.log, QStringList{"sfx:click"});
    EXPECT_EQ(game->_wardrobe_notice->text(), QStringLiteral("المظهر المستخدم حاليًا"));
    EXPECT_FALSE(game->_wardrobe_use->isEnabled());
    EXPECT_EQ(game->_wardrobe_world->cosmetic, QStringLiteral("sunset"));
    EXPECT_TRUE(slurp(data_path(COLLECTION)).contains("\"sunset\""));
    child<KitButton>(QStringLiteral("RunnerWardrobeBack"))->click();
    start();
    // The chosen style reaches the world of the next run, not just the preview in the wardrobe.
    EXPECT_EQ(game->world->cosmetic, QStringLiteral("sunset"));

    // A choice that cannot be saved leaves the style in use.
    game->_wardrobe();
    choose(game->_wardrobe_select, 0);
    // The path is set before the hook that uses it. The hook is taken off right after the click,
    // since it is shared by everything that writes through Files.
    lost_tmp() = data_path(COLLECTION + QStringLiteral(".tmp"));
    Files::set_rename_hook(lose_tmp);
    game->_wardrobe_use->click();
    Files::set_rename_hook(nullptr);
    EXPECT_EQ(game->_wardrobe_notice->text(), QStringLiteral("تعذّر حفظ الاختيار؛ المظهر المستخدم لم يتغيّر."));
    // Both the collection in memory and the file must still name sunset; a failed save may not
    // leave the two apart.
    EXPECT_EQ(game->collection.data.selected, QStringLiteral("sunset"));
    EXPECT_TRUE(slurp(data_path(COLLECTION)).contains("\"sunset\""));
}

// Three states of the file: cut short without a backup, which falls back to the default start;
// unreadable with a good backup, which is restored; and sound, which calls for no message.
TEST_F(RunnerResultsTest, TheWardrobeTellsOfTheCollectionFile) {
    const QByteArray good = R"({"version":1,"selected":"islands","journeys":1,"first_clear":true,"best_chain":1,"perfect_six":false})";
    const struct {
        const char* name;
        QByteArray file;
        QByteArray backup;
        const char* line;
    } cases[] = {
        {"damaged", "{\"version\": 1, \"selected\": ", "",
         "تعذّرت قراءة ملف الألوان؛ استُخدمت البداية الافتراضية. سجلات التحدّي والمغامرة منفصلة."},
        {"recovered", "not json", good, "استُرجع تقدّم الألوان من النسخة الاحتياطية."},
        {"sound", good, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(data_path(COLLECTION), c.file);
        // A backup left by an earlier row or written by the screen would otherwise be there to
        // restore from, and the damaged row would not reach the default start.
        QFile::remove(data_path(COLLECTION + QStringLiteral(".bak")));
        if (!c.backup.isEmpty()) put(data_path(COLLECTION + QStringLiteral(".bak")), c.backup);
        ASSERT_NE(open(), nullptr);
        game->_wardrobe();
        EXPECT_EQ(text_of(QStringLiteral("RunnerWardrobeFile")), QString::fromUtf8(c.line));
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(30);
    }
}

// A pupil plays through the real screen, lanes by key presses, and the files hold the runs.
TEST_F(RunnerResultsTest, ScriptedPupilsPlayToTheirResults) {
    const struct {
        const char* name;
        const char* year;
        const char* stream;
        int play_mode;
    } cases[] = {{"4AM stage 1", "4AM", "common_core", 0}, {"3AS challenge", "3AS", "mathematics", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(c.year, c.stream), nullptr);
        choose(game->_play_mode, c.play_mode);
        game->_start->click();
        M& model = game->model;
        // Ends a run that gets stuck: after 4000 rounds of 3 frames, 12000 frames in all, the loop
        // gives up and the ASSERT below reports it.
        for (int guard = 0; guard < 4000 && model.phase != M::FINISHED; ++guard) {
            if (model.phase == M::READ) {
                // The answer index counts from 0 and the keys from 1: index 2 is key 3. The answer
                // is picked before launching.
                key(Qt::Key_1 + model.current().correct);
                game->_launch_button->click();
            } else if (model.phase == M::RUN && model.motor.lane != model.current().correct) {
                // Steers by one key press a round towards the right lane, Right raising the lane
                // number and Left lowering it. The frames at the end of the round give the motor
                // time to move.
                key(model.motor.lane < model.current().correct ? Qt::Key_Right : Qt::Key_Left);
            }
            frames(3);
        }
        ASSERT_EQ(model.phase, M::FINISHED);
        EXPECT_EQ(model.correct, int(model.questions.size()));
        // Waits for pending writes, so that the files read next hold the finished run.
        Files::flush_writes();
        // With exceptions turned off, unreadable text gives a discarded value, which is not an
        // object. The profile is checked for this only in the adventure branch, because a
        // challenge leaves no game progress.
        const auto profile_file = nlohmann::json::parse(slurp(data_path(QStringLiteral("student_profile.json"))).toStdString(),
                                                        nullptr, false);
        const auto collection_file = nlohmann::json::parse(slurp(data_path(COLLECTION)).toStdString(), nullptr, false);
        ASSERT_TRUE(collection_file.is_object());
        EXPECT_TRUE(collection_file.value("first_clear", false));
        const std::string game_id = M::game_id(QString::fromLatin1(c.year)).toStdString();
        if (c.play_mode == 0) {
            ASSERT_TRUE(profile_file.is_object());
            const std::string stage = M::stage_id(QString::fromLatin1(c.year), false, 1).toStdString();
            const auto& games = profile_file.at("game_progress");
            EXPECT_EQ(games.at(game_id).value("plays", 0), 1);
            EXPECT_EQ(games.at(stage).value("passed", false), true);
            EXPECT_EQ(games.at(stage).value("stars", 0), 3);
            EXPECT_EQ(collection_file.value("journeys", 0), 1);
        } else {
            EXPECT_TRUE(QFile::exists(game->challenge.record_path(QStringLiteral(".json"))));
            // All six answers were right in a row, so the chain is as long as the challenge.
            EXPECT_EQ(collection_file.value("best_chain", 0), 6);
            EXPECT_TRUE(collection_file.value("perfect_six", false));
        }
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(30);
    }
}

TEST_F(RunnerResultsTest, TheLaterViewsFitAPhone) {
    for (const QSize size : {QSize(360, 640), QSize(412, 915)}) {
        // Resized before open(), so that the screen is built at the phone's size.
        stage->resize(size);
        for (const char* view : {"paused", "results", "challenge results", "wardrobe"}) {
            const std::string where = std::string(view) + " " + std::to_string(size.width());
            SCOPED_TRACE(where);
            // As a std::string the name is compared by its content; two char pointers would be
            // compared by address.
            const std::string name(view);
            ASSERT_NE(open(), nullptr);
            if (name == "paused") {
                start();
                game->_pause();
            } else if (name == "results") {
                start();
                play_out({0});
            } else if (name == "challenge results") {
                choose(game->_play_mode, 1);
                start(1, 1);
                play_out();
            } else {
                game->_wardrobe();
            }
            // Gives the layout time to settle before positions and sizes are measured.
            frames(3);
            // The veil covers the whole view by design: it is checked on its own.
            const QWidget* shown = name == "paused" ? game->pause_layer : game;
            ASSERT_NE(shown, nullptr);
            // For the other views the overlap check is limited to the frame with the contents,
            // while the checks after it look at the whole screen.
            EXPECT_EQ(LayoutCheck::overlaps(name == "paused" ? shown : game->findChild<QWidget*>("RunnerFrame")), QStringList());
            EXPECT_EQ(LayoutCheck::cut_off(shown), QStringList());
            EXPECT_EQ(LayoutCheck::short_wrapped_labels(shown), QStringList());
            EXPECT_EQ(LayoutCheck::reading_faults(shown), QStringList());
            nav()->change_scene(QStringLiteral("test/Menu"));
            frames(30);
        }
    }
}

}  // namespace
