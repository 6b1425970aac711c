// The explainer screen's start-up up to a hosted lab (goal: 5 ms at most), the visible topics
// (goal: 20 µs), the keyword match over a 22-card bank (goal: 50 µs), a save's own work beside its
// atomic write, timed apart (goal: 0.3 ms), and the home hub's explainers tab with its 16 topic
// buttons (goal: 30 ms), on a phone-sized window; and the classic player's animation frame, stage
// boundaries, layout and quiz overlay; the geometry and trigonometry drawings, a search keystroke,
// the autoplay's move to the next topic and opening full screen.
#include "support/bench_main.h"
#include "support/learner_app.h"

#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/JsonFile.h"
#include "engine/ScreenRegistry.h"
#include "explainers/ExplainerCanvas.h"
#include "explainers/ExplainerPlayer.h"
#include "learner/progress/PlayerProfileManager.h"
#include "home/MainMenu.h"
#include "support/FakeExplainerLab.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QJsonDocument>
#include <nlohmann/json.hpp>

namespace {
constexpr const char* SAVED = R"({"topic":"limits","t":0.0,"watched":{"thales":true,"limits":true},"speed_idx":1})";

struct ExplainerApp : LearnerApp {
    ExplainerApp() {
        ScreenRegistry::instance().add(ExplainerPlayer::LAB_3AS_PATH, [](QWidget* parent) { return new FakeExplainerLab(parent); });
        QFile file(Paths::user_file(ExplainerPlayer::SAVE_PATH));
        if (file.open(QIODevice::WriteOnly)) file.write(SAVED);
    }
    ExplainerPlayer* open() {
        auto* player = new ExplainerPlayer(stage());
        player->setGeometry(stage()->rect());
        player->enter_tree();
        return player;
    }
};

void BM_StartUpToHostedLab(benchmark::State& state) {
    ExplainerApp app;
    for (auto _ : state) {
        ExplainerPlayer* player = app.open();
        benchmark::DoNotOptimize(player->hosted_lab());
        state.PauseTiming();
        delete player;
        FrameClock::instance().step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToHostedLab)->Unit(benchmark::kMillisecond);

void BM_VisibleTopics(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ExplainerPlayer::visible_topics({}, QStringLiteral("2AS")));
}
BENCHMARK(BM_VisibleTopics)->Unit(benchmark::kMicrosecond);

void BM_KeywordMatchOf22Cards(benchmark::State& state) {
    QTemporaryDir data;
    Paths::set_data_dir(data.path());
    nlohmann::json bank;
    JsonFile::parse(Paths::read_packaged(QStringLiteral("flashcards/ported/3AS_M2.json")), bank);
    nlohmann::json cards = nlohmann::json::array();
    for (const auto& card : bank.is_array() ? bank : nlohmann::json::array())
        if (cards.size() < 22 && card.is_object()) cards.push_back(card);
    if (cards.size() < 22) state.SkipWithError("the bank holds fewer than 22 cards");
    for (auto _ : state) {
        int matched = 0;
        for (const auto& card : cards) matched += ExplainerPlayer::card_matches(card, QStringLiteral("limits"));
        benchmark::DoNotOptimize(matched);
    }
}
BENCHMARK(BM_KeywordMatchOf22Cards)->Unit(benchmark::kMicrosecond);

void BM_SaveOwnWork(benchmark::State& state) {
    ExplainerApp app;
    ExplainerPlayer* player = app.open();
    for (auto _ : state) benchmark::DoNotOptimize(player->_progress_bytes());
    delete player;
}
BENCHMARK(BM_SaveOwnWork)->Unit(benchmark::kMicrosecond);

void BM_SaveAtomicWrite(benchmark::State& state) {
    ExplainerApp app;
    const QString path = Paths::user_file(ExplainerPlayer::SAVE_PATH);
    for (auto _ : state) benchmark::DoNotOptimize(Files::atomic_write(path, QByteArray(SAVED)));
}
BENCHMARK(BM_SaveAtomicWrite)->Unit(benchmark::kMicrosecond);

void BM_HubExplainersTab(benchmark::State& state) {
    ExplainerApp app;
    Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
        ->set_identity(QStringLiteral("سارة"), QStringLiteral("2AS"), QStringLiteral("mathematics"));
    for (auto _ : state) {
        MainMenu::_last_tab = 2;
        auto* home = new MainMenu(app.stage());
        app.stage()->add_screen(home);
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(home->page(2));
        state.PauseTiming();
        delete home;
        FrameClock::instance().step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HubExplainersTab)->Unit(benchmark::kMillisecond);

// --- the classic player: a learner of a coming-soon year, on the stage ---------------------------

ExplainerPlayer* open_classic(LearnerApp& app, QSize size, const QString& topic = QStringLiteral("pythagore")) {
    Services::get<PlayerProfileManager>(QStringLiteral("Profile"))->set_identity(QStringLiteral("سارة"), QStringLiteral("1AM"), QString());
    app.stage()->resize(size);
    ExplainerPlayer::requested_topic = topic;
    auto* player = new ExplainerPlayer(app.stage());
    player->setGeometry(app.stage()->rect());
    player->show();
    player->enter_tree();
    QCoreApplication::sendPostedEvents();
    FrameClock::instance().step();
    return player;
}

// The kit's primitives in the number a heavy drawing uses: axes, two 72-point circles, a sampled
// curve, arrows, squares and a dozen labels.
class KitLoad : public ExplainerPlayer::ExplainerCanvas {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        draw_frame(p);
        _p = &p;
        const double W = width(), H = height(), m = std::min(W, H);
        line({20, 0.6 * H}, {W - 20, 0.6 * H}, C_LINE, 1.5, false);
        line({0.5 * W, 20}, {0.5 * W, H - 20}, C_LINE, 1.5, false);
        arc({0.5 * W, 0.5 * H}, 0.32 * m, 0, 360, 72, C_B, 2);
        arc({0.5 * W, 0.5 * H}, 0.2 * m, 0, 360, 72, C_A, 2);
        sampled([](double x) { return 0.5 * x * x - 2; }, -3, 3, 0.03, 0.5 * W, 0.6 * H, 0.14 * m, C_B, 2.5);
        for (int i = 0; i < 8; ++i) _arrow({0.2 * W, 0.7 * H}, {0.2 * W + 30.0 * i, 0.3 * H}, C_GOLD, QStringLiteral("u"));
        _filled_square({0.3 * W, 0.6 * H}, {0.3 * W, 0.4 * H}, {-1, 0}, 0.2 * H, C_B, 0.18);
        for (int i = 0; i < 40; ++i) dashed({20, 30.0 + 10 * i}, {W - 20, 30.0 + 10 * i}, C_MUTE, 1);
        for (int i = 0; i < 12; ++i) label(QStringLiteral("ميل = %1").arg(fixed(1.0 + 0.1 * i, 2)), {40, 60.0 + 30 * i}, 18, C_TEXT);
        _draw_line_through({0.5 * W, 0.5 * H}, 1.4, 0.16 * m, 0.5 * W, 0.6 * H, C_GOLD);
        _p = nullptr;
    }
};

// One animation frame at 1080x2400: the advance, the caption lookup with the label unchanged, and
// the canvas redrawn (goal: 8 ms at most).
void BM_AnimationFrame(benchmark::State& state) {
    ExplainerApp app;
    ExplainerPlayer* player = open_classic(app, QSize(1080, 2400), QStringLiteral("sequences"));
    player->_seek(0.05);
    QCoreApplication::processEvents();
    if (player->canvas()->width() < 1000) state.SkipWithError("the canvas is not laid out at the window's width");
    state.counters["canvas_h"] = player->canvas()->height();
    QImage target(player->canvas()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        if (player->position() >= 0.15) player->_seek(0.05);
        if (!player->playing()) player->_on_play();
        player->_process(1.0 / 60.0);
        player->canvas()->render(&target);
    }
    delete player;
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMillisecond);

void BM_KitPrimitivesFrame(benchmark::State& state) {
    ExplainerApp app;
    KitLoad canvas;
    canvas.resize(1080, 1300);
    QImage target(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) canvas.render(&target);
}
BENCHMARK(BM_KitPrimitivesFrame)->Unit(benchmark::kMillisecond);

// One frame of a topic's drawing at 1080x2400, at t 0, 0.5 and 1 in turn (goal: 8 ms at most);
// exp_log and limits, with the most curve points, ticks and labels, are the heaviest.
const QStringList DRAWN_TOPICS{"linear", "affine", "second_degree", "sign", "func_comp", "derivative", "limits",
                               "sequences", "exp_log", "integral", "sets", "identity", "diff_squares", "systems",
                               "quadratic", "complex", "stats", "probability", "prob_tree"};

void BM_DrawingFrame(benchmark::State& state) {
    ExplainerApp app;
    ExplainerPlayer::ExplainerCanvas canvas;
    canvas.topic = DRAWN_TOPICS.value(int(state.range(0)));
    state.SetLabel(canvas.topic.toStdString());
    canvas.resize(1080, 2400);
    QImage target(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    int k = 0;
    for (auto _ : state) {
        canvas.t = 0.5 * (k++ % 3);
        canvas.render(&target);
    }
}
BENCHMARK(BM_DrawingFrame)->DenseRange(0, 18)->Unit(benchmark::kMillisecond);

// The stage boundaries from 400 caption samples (goal: 0.5 ms at most).
void BM_ComputeSteps(benchmark::State& state) {
    ExplainerApp app;
    ExplainerPlayer* player = open_classic(app, QSize(412, 915), QStringLiteral("sequences"));
    for (auto _ : state) {
        player->_compute_steps();
        benchmark::DoNotOptimize(player->steps().data());
    }
    delete player;
}
BENCHMARK(BM_ComputeSteps)->Unit(benchmark::kMicrosecond);

// The classic layout built at 412x915, its start-up included (goal: 30 ms at most).
void BM_ClassicLayout(benchmark::State& state) {
    ExplainerApp app;
    for (auto _ : state) {
        ExplainerPlayer* player = open_classic(app, QSize(412, 915));
        benchmark::DoNotOptimize(player->canvas());
        state.PauseTiming();
        delete player;
        FrameClock::instance().step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClassicLayout)->Unit(benchmark::kMillisecond);

// The quiz overlay opened with a built-in card (goal: 15 ms at most).
void BM_QuizOverlay(benchmark::State& state) {
    ExplainerApp app;
    ExplainerPlayer* player = open_classic(app, QSize(412, 915), QStringLiteral("identity"));
    for (auto _ : state) {
        player->_on_quiz_pressed();
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(player->quiz_layer());
        state.PauseTiming();
        player->_close_quiz();
        FrameClock::instance().step();
        state.ResumeTiming();
    }
    delete player;
}
BENCHMARK(BM_QuizOverlay)->Unit(benchmark::kMillisecond);

// --- the geometry and trigonometry drawings, the browser, autoplay and full screen -------------

const char* const GEOMETRY_TOPICS[] = {"pythagore",       "thales",           "vectors",   "scalar_product", "homothety",
                                       "barycenter",      "inscribed_angle",  "central_symmetry", "space_geo",
                                       "trig_right",      "trig_circle",      "oriented_angles"};

// One drawing's frame at 1080x2400, at t = 0, 0.5 and 1 (goal: 8 ms at most).
void BM_GeometryDrawingFrame(benchmark::State& state) {
    ExplainerApp app;
    ExplainerPlayer::ExplainerCanvas canvas;
    canvas.resize(1080, 2400);
    canvas.topic = QString::fromLatin1(GEOMETRY_TOPICS[state.range(0)]);
    canvas.t = state.range(1) / 2.0;
    state.SetLabel(canvas.topic.toStdString());
    QImage target(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) canvas.render(&target);
}
BENCHMARK(BM_GeometryDrawingFrame)->ArgsProduct({benchmark::CreateDenseRange(0, 11, 1), {0, 1, 2}})->Unit(benchmark::kMillisecond);

// The listing rebuilt on a search keystroke, every topic visible (goal: 5 ms at most).
void BM_SearchKeystroke(benchmark::State& state) {
    ExplainerApp app;
    ExplainerPlayer* player = open_classic(app, QSize(412, 915));
    player->browser()->show();
    // From nearly every topic to one and back: every button shown or hidden each time.
    const QString queries[] = {QStringLiteral("ا"), QStringLiteral("طالس")};
    int i = 0;
    for (auto _ : state) {
        player->search_field()->setText(queries[i++ % 2]);
        QCoreApplication::sendPostedEvents();
    }
    delete player;
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

// The countdown's end moving autoplay on to the next topic (goal: 8 ms at most).
void BM_AutoplayNextTopic(benchmark::State& state) {
    ExplainerApp app;
    ExplainerPlayer* player = open_classic(app, QSize(412, 915), QStringLiteral("identity"));
    player->_set_autoplay(true);
    for (auto _ : state) {
        state.PauseTiming();
        player->_on_topic(QStringLiteral("identity"));
        player->_seek(1.0);
        player->_set_autoplay(true);
        state.ResumeTiming();
        player->_process(ExplainerPlayer::AUTOPLAY_DELAY + 0.01);
        QCoreApplication::sendPostedEvents();
    }
    delete player;
}
BENCHMARK(BM_AutoplayNextTopic)->Unit(benchmark::kMillisecond);

// Full screen opened, the three parts hidden and the layer shown and laid out (goal: 15 ms at most).
void BM_OpenFullscreen(benchmark::State& state) {
    ExplainerApp app;
    ExplainerPlayer* player = open_classic(app, QSize(915, 412));
    for (auto _ : state) {
        player->_on_fullscreen();
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        player->_on_fullscreen();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    delete player;
}
BENCHMARK(BM_OpenFullscreen)->Unit(benchmark::kMillisecond);
}  // namespace
QALAMIRO_BENCH_MAIN()
