// The round quiz on a phone: building 15 rounds due today from a 2,000-card deck with 5,000 review
// records (goal: 5 ms at most), showing a round of four typeset options at 412x915 (goal: 8 ms at
// most), the finish up to the result text and the advice card (goal: 12 ms at most) and the session
// guard's can_act (goal: 1 µs at most). The card quizzes over the same deck: the chapter check's
// rounds (goal: 5 ms), the daily challenge's selection (goal: 5 ms) and the review hub with 60
// topics built and laid out at 412x915 (goal: 40 ms).
#include "support/bench_main.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "quiz/ChapterCheckGame.h"
#include "quiz/DailyChallengeGame.h"
#include "quiz/GameSessionGuard.h"
#include "quiz/QuizRound.h"
#include "quiz/RoundQuizGame.h"
#include "quiz/StudyAdviceCard.h"
#include "quiz/StudyAdviceStore.h"
#include "quiz/StudyChoiceScreen.h"
#include "learner/review/AdaptiveChainStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
constexpr qint64 NOW_MS = 1789462800000LL;

std::string card_id(int i) { return "1AS_M" + std::to_string(1 + i % 8) + "_" + std::to_string(i); }

// The general deck of 2,000 cards of the learner's year, and review records for 5,000 ids: the
// deck's cards (a third of them due) and 3,000 of other decks.
void write_content(const QString& packaged, const QString& data, int topics) {
    json deck = json::array();
    for (int i = 0; i < 2000; ++i) {
        deck.push_back({{"id", card_id(i)}, {"level", "1AS"}, {"streams", {"science_core", "letters_core"}},
                        {"module", "M" + std::to_string(1 + i % 8)}, {"module_title", topics > 0 ? "محور " + std::to_string(i % topics) : "الحدوديات"}, {"tier", 1 + i % 3},
                        {"question", "احسب $\\dfrac{" + std::to_string(i) + "}{4}+x^{2}$ عندما $x=3$"},
                        {"options", {{{"text", "$" + std::to_string(i) + "$"}, {"is_correct", true}},
                                     {{"text", "$\\sqrt{" + std::to_string(i) + "}$"}}, {{"text", "$x^{2}$"}},
                                     {{"text", "لا شيء مما سبق"}}}},
                        {"hint", "عوّض ثم احسب."}, {"visual_reveal_steps", {"$x^{2}=9$"}}, {"flashcard_summary", "$9$"}});
    }
    QDir().mkpath(packaged + "/flashcards/ported");
    Files::atomic_write(packaged + "/flashcards/ported/ALL.json", QByteArray::fromStdString(deck.dump()));
    json records = json::object();
    const double now = NOW_MS / 1000.0;
    for (int i = 0; i < 5000; ++i) {
        const std::string id = i < 2000 ? card_id(i) : "2AS_M1_" + std::to_string(i);
        const double due = i % 3 == 0 ? now - 86400.0 * (1 + i % 5) : now + 86400.0 * (1 + i % 7);
        records[id] = {{"ease", 2.5 - (i % 5) * 0.2}, {"interval", 3.0}, {"reps", 2}, {"due", due}, {"last", due - 3 * 86400.0},
                       {"seen", 3}, {"correct", 2}, {"error_types", json::object()}, {"last_error_type", ""}};
    }
    Files::atomic_write(data + "/srs_state.json", QByteArray::fromStdString(records.dump()));
}

struct QuizApp {
    QTemporaryDir data;
    QTemporaryDir packaged;
    std::unique_ptr<Startup::App> app;
    explicit QuizApp(int topics = 0) {
        Paths::set_data_dir(data.path());
        Paths::set_packaged_override(packaged.path());
        Clock::instance().set_manual(NOW_MS);
        write_content(packaged.path(), data.path(), topics);
        app = std::make_unique<Startup::App>(QSize(412, 915));
        app->stage()->show();
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
            ->set_identity(QStringLiteral("سارة"), QStringLiteral("1AS"), QStringLiteral("science_core"));
    }
    ~QuizApp() {
        app.reset();
        Files::flush_writes();
        Paths::set_packaged_override({});
    }
};

class DueTodayQuiz : public RoundQuizGame {
public:
    Rounds _build_rounds() override { return _rounds_due_today(15); }
};

void BM_RoundsDueToday(benchmark::State& state) {
    QuizApp env;
    RoundQuizGame quiz;
    quiz._rounds_due_today(15);  // the deck's first load is the app's, not the quiz's
    for (auto _ : state) {
        RoundQuizGame::Rounds rounds = quiz._rounds_due_today(15);
        if (rounds.size() != 15) state.SkipWithError("expected 15 rounds");
        benchmark::DoNotOptimize(rounds);
    }
}
BENCHMARK(BM_RoundsDueToday)->Unit(benchmark::kMillisecond);

// Building the round's buttons and faces, laying the screen out and painting it, as the frame that
// shows it does.
void BM_ShowRound(benchmark::State& state) {
    QuizApp env;
    auto* quiz = new DueTodayQuiz;
    env.app->stage()->add_screen(quiz);
    env.app->stage()->set_current_screen(quiz);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        quiz->_show_round();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        quiz->repaint();
        benchmark::DoNotOptimize(quiz->option_buttons().size());
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    delete quiz;
}
BENCHMARK(BM_ShowRound)->Unit(benchmark::kMillisecond);

// A quiz of ten answered rounds, seven right, finished: the XP, the record, the badge notes, the
// result text, the confetti, the advice saved and its card built and laid out.
void BM_RoundQuizFinish(benchmark::State& state) {
    QuizApp env;
    for (auto _ : state) {
        state.PauseTiming();
        auto* quiz = new DueTodayQuiz;
        env.app->stage()->add_screen(quiz);
        env.app->stage()->set_current_screen(quiz);
        QCoreApplication::processEvents();
        quiz->_rounds = quiz->_rounds.mid(0, 10);
        for (int i = 0; i < quiz->_rounds.size(); ++i) quiz->_study_capture(quiz->_rounds[i], i % 3 != 2);
        quiz->_correct_count = 7;
        quiz->_index = int(quiz->_rounds.size());
        state.ResumeTiming();
        quiz->_finish();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (!quiz->findChild<StudyAdviceCard*>(QStringLiteral("StudyAdviceResult"))) state.SkipWithError("no advice card");
        state.PauseTiming();
        delete quiz;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RoundQuizFinish)->Unit(benchmark::kMillisecond);

void BM_ChapterCheckRounds(benchmark::State& state) {
    QuizApp env;
    ChapterCheckGame check;
    const ChapterCheckRequest request{AdaptiveChainStore::context(env.app->stage()), "1AS", "M1", "الحدوديات"};
    for (auto _ : state) {
        ChapterCheckRequest::pending = request;
        check._configure();
        RoundQuizGame::Rounds rounds = check._build_rounds();
        if (rounds.size() != ChapterCheckGame::LIMIT) state.SkipWithError("expected six rounds");
        benchmark::DoNotOptimize(rounds);
    }
}
BENCHMARK(BM_ChapterCheckRounds)->Unit(benchmark::kMillisecond);

void BM_DailySelection(benchmark::State& state) {
    QuizApp env;
    DailyChallengeGame daily;
    for (auto _ : state) {
        RoundQuizGame::Rounds rounds = daily._build_rounds();
        if (rounds.size() != DailyChallengeGame::DAILY_COUNT) state.SkipWithError("expected five rounds");
        benchmark::DoNotOptimize(rounds);
    }
}
BENCHMARK(BM_DailySelection)->Unit(benchmark::kMillisecond);

void BM_ReviewHub(benchmark::State& state) {
    QuizApp env(60);
    StudyChoiceScreen::topics();  // the deck's first load is the app's
    for (auto _ : state) {
        auto* hub = new StudyChoiceScreen;
        env.app->stage()->add_screen(hub);
        env.app->stage()->set_current_screen(hub);
        hub->enter_tree();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (hub->findChildren<QWidget*>(QStringLiteral("TopicChoice")).size() != 60) state.SkipWithError("expected 60 topics");
        state.PauseTiming();
        delete hub;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReviewHub)->Unit(benchmark::kMillisecond);

void BM_GuardCanAct(benchmark::State& state) {
    QuizApp env;
    auto* host = new QWidget(env.app->stage());
    GameSessionGuard* guard = GameSessionGuard::install(host);
    for (auto _ : state) benchmark::DoNotOptimize(guard->can_act());
    delete host;
}
BENCHMARK(BM_GuardCanAct)->Unit(benchmark::kNanosecond);

// A stored card over a learner with advice for one chapter of the deck; goals: a refresh at most
// 15 ms, the once-a-second check at most 50 µs when nothing changed.
struct CardApp : QuizApp {
    StudyAdviceCard* card = nullptr;
    CardApp() {
        const json row = {{"module", "M1"}, {"topic", "الدوال"}, {"total", 4}, {"independent", 4}, {"correct", 2},
                          {"fresh", 4}, {"fresh_correct", 2}, {"wrong", 2}, {"basic_wrong", 0}, {"assisted", 0},
                          {"skipped", 0}, {"limited", 0}, {"updated_at", NOW_MS / 1000 - 60}};
        StudyAdviceStore::save(app->stage(), AdaptiveChainStore::context(app->stage()), json::array({row}));
        auto* page = new QWidget(app->stage());
        page->setGeometry(0, 0, 412, 915);
        card = new StudyAdviceCard(page);
        page->show();
        card->show();
        QCoreApplication::processEvents();
    }
};

void BM_AdviceCardRefresh(benchmark::State& state) {
    CardApp env;
    for (auto _ : state) {
        env.card->refresh();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AdviceCardRefresh)->Unit(benchmark::kMillisecond);

void BM_AdviceCardCheck(benchmark::State& state) {
    CardApp env;
    for (auto _ : state) env.card->check();
}
BENCHMARK(BM_AdviceCardCheck)->Unit(benchmark::kMicrosecond);
}  // namespace
QALAMIRO_BENCH_MAIN()
