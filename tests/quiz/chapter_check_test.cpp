/*
 * Plays the short chapter check from request to result. A test writes a deck, puts a request for
 * the current learner in ChapterCheckRequest::pending and opens the screen, which takes the
 * request and picks its rounds, so deck and request must be ready first. Questions are stored as
 * seen when they show, and a finished check adds one row of advice. The tests read both back
 * through StudyAdviceStore or from the file itself, and use fakes to show that nothing is
 * rewarded.
 */
#include "QuizFixture.h"
#include "support/FakeResultRoad.h"
#include "support/LayoutCheck.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/SpacedRepetition.h"
#include "quiz/ChapterCheckGame.h"
#include "quiz/QuestionFingerprint.h"
#include "quiz/QuizEffects.h"
#include "quiz/QuizRound.h"
#include "quiz/StudyAdviceCard.h"
#include "quiz/StudyAdviceStore.h"
#include "shell/BackButtonManager.h"
#include "engine/Stage.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QSet>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

QString id_of(int i) { return QStringLiteral("k%1").arg(i); }
// The number makes each question different, so n cards stay n questions and none is dropped as a
// repeat.
QString question_of(int i) { return QStringLiteral("احسب  العدد %1").arg(i); }

// Just the first option carries is_correct; an option without the key counts as wrong.
json card(int i) {
    return {{"id", id_of(i).toStdString()},
            {"level", "1AS"},
            {"streams", {"science_core"}},
            {"module", "M2"},
            {"module_title", "الدوال"},
            {"question", question_of(i).toStdString()},
            {"options", {{{"text", "$1$"}, {"is_correct", true}}, {{"text", "$2$"}}, {{"text", "$3$"}}, {{"text", "$4$"}}}},
            {"validation", "mcq"}};
}

// A set, because the order in which rounds are drawn is random. A test that cares about position
// cuts the list with mid() first.
QSet<QString> ids(const RoundQuizGame::Rounds& rounds) {
    QSet<QString> out;
    for (const QVariantMap& r : rounds) out << QuizRound::text(r, "id");
    return out;
}

// The chapter check of module M2 for the 1AS learner, over a general deck of the test's own and
// fakes of the services a graded quiz would write to.
class ChapterCheckTest : public QuizFixture {
protected:
    void SetUp() override {
        QuizFixture::SetUp();
        Paths::set_packaged_override(data_path("pkg"));
        register_card_quizzes();
        ScreenRegistry::instance().add(StudyAdviceCard::PATH, [] { return new StudyAdviceCard; });
        // The fakes are members of the fixture, so these pointers stay valid until after TearDown.
        Services::add(QStringLiteral("Gamification"), &gamification);
        Services::add(QStringLiteral("Achievements"), &badges);
        Services::add(QStringLiteral("Backend"), &backend);
        ChapterCheckRequest::pending = {};
    }
    void TearDown() override {
        ChapterCheckRequest::pending = {};
        QuizFixture::TearDown();
    }
    // Call this before the screen opens, since the rounds are picked by then. The cards are
    // numbered from 0 to n - 1.
    void deck(int n) {
        json cards = json::array();
        for (int i = 0; i < n; ++i) cards.push_back(card(i));
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/flashcards/ported/ALL.json"), JsonFile::dump_compact(cards)));
    }
    // Worked out anew on each call from the learner of the moment, so after a change of identity
    // it names another advice file.
    QString key() const { return AdaptiveChainStore::context(stage); }
    // A null owner, the default, means the current learner. The test is isNull and not isEmpty, so
    // that a case can pass an empty but non-null owner and have it used as it is.
    ChapterCheckGame* open_check(const QString& owner = {}) {
        ChapterCheckRequest::pending = {owner.isNull() ? key() : owner, "1AS", "M2", "الدوال"};
        return open_screen<ChapterCheckGame>(ChapterCheckGame::PATH);
    }
    QStringList seen() const {
        QStringList out;
        for (const json& f : StudyAdviceStore::load_rows(stage).value("seen", json::array())) out << QString::fromStdString(f);
        return out;
    }
    // Makes questions count as shown before, by storing their fingerprints with no rows of advice.
    void mark_seen(const QList<int>& cards) {
        QStringList fingerprints;
        for (int i : cards) fingerprints << QuestionFingerprint::of(question_of(i));
        ASSERT_TRUE(StudyAdviceStore::save(stage, key(), json::array(), fingerprints));
    }
    FakeGamification gamification;
    FakeBadges badges;
    FakeBackend backend;
};

TEST_F(ChapterCheckTest, FourCardsMakeAnUngradedCheckWithItsAdviceUnderTheResult) {
    deck(4);
    ChapterCheckGame* check = open_check();
    ASSERT_NE(check, nullptr);
    // Opening the screen uses the request up, so the same request cannot start a second check.
    EXPECT_TRUE(ChapterCheckRequest::pending.empty());
    EXPECT_EQ(check->game_id, "chapter_level_check");
    EXPECT_EQ(check->academic_year, "1AS");
    EXPECT_EQ(check->chapter_id, "M2");
    EXPECT_EQ(check->base_xp, 0);
    EXPECT_EQ(check->findChild<QLabel*>("HeaderLabel")->text(), "اختبار قصير ثم اقتراح دراسة");
    EXPECT_EQ(check->findChild<QAbstractButton*>("BackButton")->text(), "رجوع دون إكمال الاختبار");
    EXPECT_EQ(check->findChild<QWidget*>("ScoreLine"), nullptr);
    EXPECT_EQ(check->findChild<QWidget*>("SkipButton"), nullptr);
    // Four cards are fewer than the limit, so the check has to use the whole deck.
    EXPECT_EQ(ids(check->_rounds), (QSet<QString>{"k0", "k1", "k2", "k3"}));
    QStringList completed;
    // Connected before playing, because the signal comes as the check finishes. The id and XP are
    // joined so that one comparison covers both, as well as the number of signals.
    QObject::connect(check, &RoundQuizGame::exercise_completed, check,
                     [&](const QString& id, int xp) { completed << QStringLiteral("%1|%2").arg(id).arg(xp); });

    play(check);
    ASSERT_TRUE(check->_finished);
    EXPECT_EQ(check->_progress->text(), "اكتمل الاختبار القصير");
    EXPECT_EQ(check->_result->text(),
              "هذا تقدير أولي لهذا الفصل، وليس حكمًا على مستوى الرياضيات كله.\n"
              "إجابات صحيحة: 4 من 4. لا XP ولا تغيير لإتقان الفصل من مجرد هذا الاختبار.");
    EXPECT_EQ(completed, QStringList{"chapter_level_check|0"});
    // From here to the confetti, every place a graded quiz could leave a trace must be untouched:
    // XP, events, badges, scores, game progress and review records.
    EXPECT_TRUE(gamification.awards.isEmpty());
    EXPECT_TRUE(gamification.events.isEmpty());
    EXPECT_TRUE(badges.log.isEmpty());
    EXPECT_TRUE(backend.scores.isEmpty());
    EXPECT_TRUE(profile()->game_progress().isEmpty());
    EXPECT_TRUE(Services::get<SpacedRepetitionManager>("SRS")->all_records().empty());
    EXPECT_TRUE(check->findChildren<ConfettiBurst*>().isEmpty());

    const QList<StudyAdviceCard*> cards = check->findChildren<StudyAdviceCard*>("StudyAdviceResult");
    ASSERT_EQ(cards.size(), 1);
    EXPECT_TRUE(cards[0]->save_ok);
    const QLayout* column = check->_result->parentWidget()->layout();
    // The advice must stand directly below the result text in the same layout, not just somewhere
    // on the screen.
    EXPECT_EQ(column->indexOf(cards[0]), column->indexOf(check->_result) + 1);
    const json stored = StudyAdviceStore::load_rows(stage);
    ASSERT_EQ(stored["rows"].size(), 1u);
    // One row for the whole check, holding the count of right answers, while the seen list has an
    // entry for each of the four questions.
    EXPECT_EQ(stored["rows"][0]["correct"], 4);
    EXPECT_EQ(seen().size(), 4);
    // Gives the new card time to be laid out before its geometry is measured.
    frames(2);
    const QStringList faults =
        LayoutCheck::short_wrapped_labels(check) + LayoutCheck::overlaps(check) + LayoutCheck::cut_off(check) + LayoutCheck::reading_faults(check);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_F(ChapterCheckTest, NeverSeenQuestionsComeFirst) {
    deck(10);
    // Seven seen by their question, one known only to the review records.
    mark_seen({0, 1, 2, 3, 4, 5, 6});
    // The review records know a card by its id, the advice file by its question's fingerprint.
    // Either one is enough to make a card familiar, which leaves k8 and k9 as the only new ones.
    Services::get<SpacedRepetitionManager>("SRS")->record_result(id_of(7), true);
    // Several seeds, because a single draw could put the two new cards first by luck.
    for (quint32 seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // Set again on each pass, since opening the screen uses the request up.
        ChapterCheckRequest::pending = {key(), "1AS", "M2", "الدوال"};
        // Registered again with a factory that sets the seed. It has to be set before the screen
        // is shown, because the rounds are already picked when open_screen returns.
        ScreenRegistry::instance().add(ChapterCheckGame::PATH, [seed] {
            auto* check = new ChapterCheckGame;
            check->seed_random(seed);
            return check;
        });
        auto* check = open_screen<ChapterCheckGame>(ChapterCheckGame::PATH);
        ASSERT_EQ(check->_rounds.size(), ChapterCheckGame::LIMIT);
        // The two new cards may come in either order, but both stand before any familiar one.
        EXPECT_EQ(ids(check->_rounds.mid(0, 2)), (QSet<QString>{"k8", "k9"}));
        EXPECT_FALSE(ids(check->_rounds.mid(2)).contains("k8"));
        change_scene("test/Menu");
        // Leaving seeded the first question as seen: forget it again for the next seed.
        QFile::remove(StudyAdviceStore::file_path(key()));
        // The removed file also held these seven, so they are written again. The review record of
        // card 7 is kept elsewhere and needs no renewal.
        mark_seen({0, 1, 2, 3, 4, 5, 6});
    }
}

TEST_F(ChapterCheckTest, ALearnerWhoHasSeenEveryCardGetsSixFamiliarOnes) {
    deck(9);
    // Having been seen puts a card later in the choice but does not rule it out, so nine familiar
    // cards still fill a check of six.
    mark_seen({0, 1, 2, 3, 4, 5, 6, 7, 8});
    ChapterCheckGame* check = open_check();
    EXPECT_EQ(check->_rounds.size(), 6);
}

TEST_F(ChapterCheckTest, WithoutAFreshRequestForThisLearnerThereAreNoQuestions) {
    deck(4);
    const struct Case {
        const char* name;
        bool again;
        QString owner;
    } cases[] = {{"the same request twice", true, QString()}, {"another learner's request", false, QStringLiteral("someone")},
                 {"an empty request", false, QStringLiteral("")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChapterCheckGame* check = open_check(c.owner);
        if (c.again) {
            change_scene("test/Menu");
            // Opened directly, because open_check would set a new request and the case is about
            // the old one being used up.
            check = open_screen<ChapterCheckGame>(ChapterCheckGame::PATH);
        }
        ASSERT_NE(check, nullptr);
        EXPECT_TRUE(check->_rounds.isEmpty());
        // With no rounds the check is finished at once, and its texts say that no level was
        // judged.
        EXPECT_TRUE(check->_finished);
        EXPECT_EQ(check->_progress->text(), "لا توجد أسئلة مناسبة");
        EXPECT_EQ(check->_result->text(), "لا تتوفر أسئلة مناسبة لهذا الاختيار. لم نحدد مستوى أو نغيّر تقدمك.");
        EXPECT_TRUE(check->option_buttons().isEmpty());
        change_scene("test/Menu");
    }
    EXPECT_TRUE(StudyAdviceStore::load_rows(stage)["rows"].empty());
}

TEST_F(ChapterCheckTest, AQuestionIsSeenTheMomentItShowsEvenIfTheLearnerLeaves) {
    deck(5);
    ChapterCheckGame* check = open_check();
    ASSERT_NE(check, nullptr);
    answer(check, true);
    next(check);
    answer(check, false);
    next(check);
    const QString third = QuestionFingerprint::of(QuizRound::text(check->_rounds.at(2), "prompt"));
    // Two questions were answered and the third was only shown, so three entries prove that
    // showing counts, not answering.
    EXPECT_EQ(seen().size(), 3);
    EXPECT_TRUE(seen().contains(third));
    Services::get<BackButtonManager>("BackButton")->go_back();
    seconds(1.0);
    EXPECT_EQ(current_path(), "test/Menu");
    EXPECT_TRUE(seen().contains(third));
    EXPECT_TRUE(StudyAdviceStore::load_rows(stage)["rows"].empty());  // answers of a check left are not published
}

TEST_F(ChapterCheckTest, ADamagedAdviceFileIsNeitherTrustedNorReplaced) {
    deck(4);
    const QString path = StudyAdviceStore::file_path(key());
    // JSON cut off in the middle, put where this learner's advice file belongs before the check
    // opens.
    ASSERT_TRUE(Files::atomic_write(path, "{\"schema\": 1, \"rows\": [tr"));
    ChapterCheckGame* check = open_check();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->_rounds.size(), 4);  // the check goes on
    play(check);
    ASSERT_TRUE(check->_finished);
    auto* card = check->findChild<StudyAdviceCard*>("StudyAdviceResult");
    ASSERT_NE(card, nullptr);
    // The learner still gets the advice, with a warning that it was not saved.
    EXPECT_FALSE(card->save_ok);
    EXPECT_NE(card->findChild<QLabel*>("AdviceWarning"), nullptr);
    // The raw bytes are compared, since reading through the store would not show whether the
    // damaged file had been rewritten.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "{\"schema\": 1, \"rows\": [tr");
}

TEST_F(ChapterCheckTest, AChangedLearnerEndsTheCheckWithoutWritingForAnyone) {
    deck(2);
    ChapterCheckGame* check = open_check();
    ASSERT_NE(check, nullptr);
    // Kept now, because key() gives the new learner's key once the identity changes.
    const QString before = key();
    answer(check, true);
    profile()->set_identity(QStringLiteral("سارة"), QStringLiteral("1AS"), QStringLiteral("letters_core"));
    // If the key stayed the same, the checks below would prove nothing about two learners.
    ASSERT_NE(key(), before);
    seconds(1.0);
    // The button may be missing if the check has already stopped, so it is clicked only when
    // found.
    if (QAbstractButton* button = next_button(check)) button->click();
    frames(2);
    // Called directly as well, so that finishing itself has to refuse, whatever the button did.
    check->_finish();
    EXPECT_FALSE(check->_finished);
    EXPECT_TRUE(check->findChildren<StudyAdviceCard*>("StudyAdviceResult").isEmpty());
    EXPECT_FALSE(QFile::exists(StudyAdviceStore::file_path(key())));
    // The first learner's file holds the question shown, and no rows.
    QFile file(StudyAdviceStore::file_path(before));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Parsed by hand, because load_rows reads for the current learner, who is now someone else.
    const json stored = json::parse(file.readAll().toStdString());
    EXPECT_TRUE(stored.value("rows", json::array()).empty());
    // One entry, the question shown before the change; nothing shown later may be added to the
    // first learner's file.
    EXPECT_EQ(stored.value("seen", json::array()).size(), 1u);
}

}  // namespace
