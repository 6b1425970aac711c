/*
 * Plays the focus diagnostic from its drawn questions to its saved report, using small decks
 * written for each test. The fixture notes the learner's context id as owner, and the report's
 * path is derived from that id, so the tests can tell whose report was written. Decks have to be
 * written before start(), because the game draws its rounds when it opens. From there answer() and
 * go_on() alternate until the game finishes, and the result text and the stored file are compared.
 * The remaining tests cover the endings that save no report: a changed learner, a round without a
 * module, no cards and a refused save.
 */
#include "MissionGameFixture.h"

#include "engine/Clock.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/SpacedRepetition.h"
#include "missions/FocusDiagnosticGame.h"
#include "missions/FocusDiagnosticStore.h"
#include "quiz/QuizRound.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

using nlohmann::json;
using Game = FocusDiagnosticGame;
using Store = FocusDiagnosticStore;

class FocusDiagnosticGameTest : public MissionGameFixture {
protected:
    void SetUp() override {
        MissionGameFixture::SetUp();
        learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
        owner = AdaptiveChainStore::context();
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // malformed owner.
        ASSERT_EQ(owner.size(), 64);
    }
    // A focus card of module at stage.
    static json focus(const std::string& id, const std::string& module, int stage) {
        return card(id, "3AS", {{"module", module}, {"focus_stage", stage}});
    }
    Game* start() { return open_as<Game>(Game::PATH); }
    // The rounds are all drawn at the start, so the whole selection can be checked without
    // answering anything.
    QStringList asked(Game* game) const {
        QStringList ids;
        for (const QVariantMap& r : game->_rounds) ids << QuizRound::text(r, "id");
        return ids;
    }
    // Waits out the worked reveal, step by step, and presses its next button.
    void go_on(Game* game) {
        QAbstractButton* button = nullptr;
        // Waits at most 20 half seconds of game time and stops as soon as the button exists. The
        // assignment inside the condition is intended.
        for (int i = 0; i < 20 && !(button = game->findChild<QAbstractButton*>(QStringLiteral("NextButton"))); ++i) seconds(0.5);
        ASSERT_NE(button, nullptr);
        button->click();
        frames(1);
    }
    void play_all(Game* game, bool right = true) {
        // The bound on i ends the loop if the game never reports that it has finished, so a defect
        // fails the test instead of hanging it.
        for (int i = 0; game && !game->_finished && i <= game->_rounds.size(); ++i) {
            if (game->_rounds.isEmpty()) break;
            answer(game, right);
            go_on(game);
        }
        frames(2);
    }
    // Empty as long as no result label exists, so a text comparison fails cleanly instead of
    // crashing.
    QString result(Game* game) const { return game->_result ? game->_result->text() : QString(); }
    QString owner;
};

TEST_F(FocusDiagnosticGameTest, DrawsTwoOfEachTierPerModuleOnce) {
    deck("3AS_FOCUS_M1", {focus("b1", "M1", 1), focus("a1", "M1", 3), focus("a2", "M1", 4), focus("a3", "M1", 5),
                          focus("shared", "M1", 2)});
    // "shared" is in both decks: asked once, for M1; the empty id is never drawn.
    deck("3AS_FOCUS_M3", {focus("shared", "M1", 2), focus("c1", "M3", 1), focus("c2", "M3", 2), focus("", "M3", 1),
                          focus("c3", "M3", 3)});
    Game* game = start();
    ASSERT_NE(game, nullptr);
    QStringList ids = asked(game);
    // M1 gives b1, shared and two of its three applied cards, which makes four. M3 adds c1, c2 and
    // c3, since shared is already taken.
    EXPECT_EQ(ids.size(), 7);
    EXPECT_EQ(ids.count(QStringLiteral("shared")), 1);
    EXPECT_TRUE(ids.contains(QStringLiteral("b1")));
    // Which two of the three applied cards are drawn is left open, so they are counted, not named.
    EXPECT_EQ(int(std::count_if(ids.begin(), ids.end(), [](const QString& id) { return id.startsWith(QLatin1Char('a')); })), 2);
    for (const char* id : {"c1", "c2", "c3"}) EXPECT_TRUE(ids.contains(QLatin1String(id))) << id;
    EXPECT_EQ(game->_header_label->text(), QStringLiteral("تقدير أولي — 3AS"));
    EXPECT_EQ(game->_back_button->text(), QStringLiteral("رجوع إلى محاور التركيز"));
    EXPECT_EQ(game->_btn_fifty, nullptr) << "a bar only";
    ASSERT_NE(game->_progress_bar, nullptr);
    EXPECT_EQ(game->_progress_bar->maximum(), 7);
}

TEST_F(FocusDiagnosticGameTest, FinishSavesTheClassifiedReport) {
    deck("3AS_FOCUS_M1", {focus("b1", "M1", 1), focus("a1", "M1", 3), focus("a2", "M1", 4), focus("a3", "M1", 5)});
    deck("3AS_FOCUS_M2", {focus("d1", "M2", 1), focus("d2", "M2", 2), focus("e1", "M2", 3), focus("e2", "M2", 3)});
    Game* game = start();
    // Three from M1, where one of the three applied cards is left out, and all four from M2.
    ASSERT_EQ(game->_rounds.size(), 7);
    const int xp = profile()->property("xp").toInt();
    play_all(game);
    ASSERT_TRUE(game->_finished);
    const json report = Store::load_report();
    ASSERT_FALSE(report.empty());
    // One basic question is too small a sample to skip the basics, even with all answers right. M2
    // has two right in each tier and is recommended stage 3.
    EXPECT_EQ(report["modules"]["M1"]["recommended_stage"], 1);
    EXPECT_EQ(report["modules"]["M1"]["label"], "عينة محدودة؛ نبدأ بتثبيت الأساسيات") << "one basic, all right";
    EXPECT_EQ(report["modules"]["M1"]["applied_total"], 2);
    EXPECT_EQ(report["modules"]["M2"]["recommended_stage"], 3);
    EXPECT_EQ(report["modules"]["M2"]["question_ids"].size(), 4u);
    const QString text = result(game);
    EXPECT_TRUE(text.startsWith(QStringLiteral("نتيجة التقدير الأولي\n\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("المتتاليات: عينة محدودة؛ نبدأ بتثبيت الأساسيات\nالأساسيات: 1/1 · التطبيق: 2/2")));
    // The modules appear in the order M1, M2.
    EXPECT_LT(text.indexOf(QStringLiteral("المتتاليات")), text.indexOf(QStringLiteral("النهايات والاستمرارية")));
    EXPECT_FALSE(text.contains(QStringLiteral("تعذر حفظ النتيجة")));
    EXPECT_NE(game->findChild<QAbstractButton*>(QStringLiteral("SkillsButton")), nullptr);
    EXPECT_EQ(game->_progress->text(), QStringLiteral("اكتمل التقدير الأولي"));
    EXPECT_EQ(profile()->property("xp").toInt(), xp) << "no XP";
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    EXPECT_FALSE(srs->has_record(QStringLiteral("b1"))) << "no review writes";
}

TEST_F(FocusDiagnosticGameTest, ALearnerChangeSendsBackAndSavesNothing) {
    deck("3AS_FOCUS_M1", {focus("b1", "M1", 1), focus("b2", "M1", 2)});
    QObject account;
    // The two passes change the learner at different points, since the game has to notice it both
    // when an answer is given and when the report is about to be saved.
    for (bool at_end : {false, true}) {
        SCOPED_TRACE(at_end ? "before the end" : "before an answer");
        learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
        Clock::instance().advance_ms(5000);  // past the back key's debounce
        Game* game = start();
        ASSERT_NE(game, nullptr);
        if (at_end) {
            answer(game, true);
            go_on(game);
            answer(game, true);
            // Waits like go_on() but leaves the button alone, so that the sign-in falls between
            // the last answer and the finish.
            for (int i = 0; i < 20 && !game->findChild<QAbstractButton*>(QStringLiteral("NextButton")); ++i) seconds(0.5);
        }
        // Before an answer the year changes; before the end another account signs in.
        if (at_end) {
            account.setProperty("account_id", QStringLiteral("g-42"));
            Services::add(QStringLiteral("GoogleAuth"), &account);
        } else {
            learner(QStringLiteral("1AS"));
        }
        // Confirms that the change really gives another context; otherwise the checks below would
        // prove nothing.
        ASSERT_NE(AdaptiveChainStore::context(), owner);
        if (at_end) {
            go_on(game);
        } else {
            answer(game, true);
        }
        frames(3);
        seconds(1);
        // Compares addresses without touching the game, which may already be gone.
        EXPECT_NE(current(), static_cast<QWidget*>(game)) << "back";
        learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
        EXPECT_FALSE(QFile::exists(Store::path_of(owner)));
        // In the second pass the account is still signed in, so this path belongs to the new
        // learner, and neither learner may have received a report.
        EXPECT_FALSE(QFile::exists(Store::path_of(AdaptiveChainStore::context())));
    }
    // The account is a local object, so the service entry must go before it is destroyed. It stays
    // until after the loop because the last check needs it.
    Services::remove(QStringLiteral("GoogleAuth"));
}

TEST_F(FocusDiagnosticGameTest, AnUncountedRoundGivesNoReport) {
    // The second card has a stage but names no module. It is asked like the other, yet it cannot
    // be counted, and one such round is enough to withhold the whole report.
    deck("3AS_FOCUS_M1", {focus("b1", "M1", 1), card("x", "3AS", {{"focus_stage", 1}})});
    Game* game = start();
    ASSERT_EQ(game->_rounds.size(), 2);
    play_all(game);
    ASSERT_TRUE(game->_finished);
    EXPECT_EQ(result(game), QStringLiteral("نتيجة التقدير الأولي"));
    EXPECT_EQ(game->findChild<QAbstractButton*>(QStringLiteral("SkillsButton")), nullptr);
    EXPECT_FALSE(QFile::exists(Store::path_of(owner)));
}

TEST_F(FocusDiagnosticGameTest, NoCardsSaysSoAndStoresNothing) {
    // No deck is written, so the game finishes at once without a question.
    Game* game = start();
    ASSERT_NE(game, nullptr);
    frames(2);
    ASSERT_TRUE(game->_finished);
    EXPECT_EQ(result(game), QStringLiteral("لا تتوفر أسئلة مناسبة لهذا الاختيار حاليًا."));
    EXPECT_FALSE(QFile::exists(Store::path_of(owner)));
}

TEST_F(FocusDiagnosticGameTest, RefusedSaveKeepsTheOldReportAndSaysSo) {
    // An earlier diagnostic's report; the decks are read once per run, so both are written first.
    const json row = Store::classify({{"total", 2}, {"correct", 2}, {"basic_total", 2}, {"basic_correct", 2}, {"applied_total", 0},
                                      {"applied_correct", 0}, {"question_ids", {"b1", "b2"}}});
    ASSERT_TRUE(Store::save(nullptr, owner, {{"schema", 2}, {"owner", owner.toStdString()}, {"completed", true},
                                             {"updated_at", 5}, {"modules", {{"M2", row}}}}));
    QFile file(Store::path_of(owner));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    deck("3AS_FOCUS_M2", {focus("b1", "M2", 1), focus("b2", "M2", 1)});
    // Drawn as basic (no focus_stage), counted by tier as applied: three applied is refused.
    auto tiered = [](const std::string& id) { return card(id, "3AS", {{"module", "M1"}, {"tier", 3}}); };
    deck("3AS_FOCUS_M1", {tiered("t1"), tiered("t2"), focus("a1", "M1", 3)});
    Game* game = start();
    // Two basics from M2, and from M1 the two tiered cards plus a1.
    ASSERT_EQ(game->_rounds.size(), 5);
    play_all(game);
    EXPECT_TRUE(result(game).contains(QStringLiteral("تعذر حفظ النتيجة؛ لم نستبدل التقرير السابق.")));
    // In M1 the tiered cards move to the applied side, giving 0 basic and 3 applied. The learner
    // still sees this fresh result although it was not stored.
    EXPECT_TRUE(result(game).contains(QStringLiteral("الأساسيات: 0/0 · التطبيق: 3/3")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}
