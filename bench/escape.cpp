// The escape room's rules and save on a phone. Goals: a clue puzzle built in at most 30 µs; an
// answer (which rebuilds the puzzle) at most 50 µs; loading the session from a 64 KiB save at most
// 1 ms; a store (two synced writes) at most 5 ms; the rescue story's summary at most 20 µs; a
// repaint of the room's picture at most 4 ms at 1048 px wide; a frame of the zoom or the door
// opening at most 8 ms at 1080 x 2400; the screen's lobby, and its room, built and laid out at
// most 30 ms at 412 x 915; the puzzle view built at most 25 ms at 412 x 915; an answer handled
// (check, store, feedback, reveal) at most 10 ms; a dial drag frame at most 2 ms; an experiment
// repaint at most 2 ms at 1048 px wide.
#include "support/bench_learner.h"
#include "support/bench_main.h"
#include "support/screen_build.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/FrameClock.h"
#include "escape/EscapeDial.h"
#include "escape/EscapeExperiment.h"
#include "escape/EscapeGame.h"
#include "escape/EscapeModel.h"
#include "escape/EscapeRoomView.h"
#include "escape/RescueJourney.h"
#include "learner/progress/ContentFilter.h"
#include "learner/progress/PlayerProfileManager.h"

#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

using json = nlohmann::json;

namespace {

void BM_Puzzle(benchmark::State& state) {
    qint64 seed = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EscapeModel::puzzle(seed, int(seed % 4)));
        seed = seed % 999999 + 1;
    }
}
BENCHMARK(BM_Puzzle)->Unit(benchmark::kMicrosecond);

void BM_Answer(benchmark::State& state) {
    json session = EscapeModel::fresh(4242);
    session["steps"] = {2, 1, 0, 2};
    int choice = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EscapeModel::answer(session, 3, choice));
        choice = (choice + 1) % 4;
    }
}
BENCHMARK(BM_Answer)->Unit(benchmark::kMicrosecond);

// A save full to its cap: the current context among many others of the same shape.
void BM_LoadSessionFullSave(benchmark::State& state) {
    BenchLearner learner;
    json root{{"contexts", json::object()}};
    root["contexts"]["3AS/mathematics"] = EscapeModel::fresh(7);
    for (int i = 0; JsonFile::dump_compact(root).size() < EscapeModel::MAX_BYTES - 600; ++i)
        root["contexts"]["context " + std::to_string(i)] = EscapeModel::fresh(i + 1);
    Files::atomic_write(Paths::user_file(EscapeModel::SAVE), JsonFile::dump_compact(root));
    for (auto _ : state) benchmark::DoNotOptimize(EscapeModel::load_session());
    state.counters["bytes"] = double(JsonFile::dump_compact(root).size());
}
BENCHMARK(BM_LoadSessionFullSave)->Unit(benchmark::kMicrosecond);

void BM_Store(benchmark::State& state) {
    BenchLearner learner;
    json session = EscapeModel::fresh(99);
    EscapeModel::store(session);
    int step = 0;
    for (auto _ : state) {
        session["steps"][0] = step;
        step = (step + 1) % 4;
        benchmark::DoNotOptimize(EscapeModel::store(session));
    }
}
BENCHMARK(BM_Store)->Unit(benchmark::kMillisecond);

void BM_JourneySummary(benchmark::State& state) {
    BenchLearner learner;
    RouteCompletions done;
    for (int i : {0, 3, 4}) done[RouteLabModel::LEVELS[size_t(i)].id] = RouteCompletion{};
    json room = EscapeModel::fresh(77);
    room["steps"] = {3, 3, 1, 0};
    for (auto _ : state) benchmark::DoNotOptimize(RescueJourney::summary(done, room));
}
BENCHMARK(BM_JourneySummary)->Unit(benchmark::kMicrosecond);

// The picture with a bag and every pin, painted into an image of the view's size.
void BM_RoomRepaint(benchmark::State& state) {
    EscapeRoomView view;
    view.resize(1048, 769);
    view.rescue_power = 4;
    view.set_ball_parameters(EscapeModel::parameters(100));
    view.show();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) view.render(&image, {}, {}, QWidget::DrawChildren);
}
BENCHMARK(BM_RoomRepaint)->Unit(benchmark::kMillisecond);

// One animation frame: the tween stepped, then the whole view painted, at a phone's full size.
void BM_AnimationFrame(benchmark::State& state) {
    EscapeRoomView view;
    view.resize(1080, 2400);
    view.escaped = true;
    view.set_ball_parameters(EscapeModel::parameters(100));
    view.show();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    const bool door = state.range(0) == 1;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 50 == 0) door ? view.celebrate() : view.inspect(frame / 50 % 5);
        FrameClock::instance().step(1.0 / 60.0);
        view.render(&image, {}, {}, QWidget::DrawChildren);
    }
}
BENCHMARK(BM_AnimationFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The lobby of a started room: the screen from its creation to its first picture.
void BM_BuildLobby(benchmark::State& state) {
    LearnerApp app;
    json room = EscapeModel::fresh(4217);
    room["steps"] = {3, 3, 1, 0};
    EscapeModel::store(room);
    build_screen_on(state, app.stage(), EscapeGame::PATH);
}
BENCHMARK(BM_BuildLobby)->Unit(benchmark::kMillisecond);

// The room view of the open screen rebuilt and painted, as after every change.
void BM_BuildRoom(benchmark::State& state) {
    LearnerApp app;
    json room = EscapeModel::fresh(4217);
    room["steps"] = {3, 3, 1, 0};
    EscapeModel::store(room);
    auto* game = qobject_cast<EscapeGame*>(ScreenRegistry::instance().instantiate(EscapeGame::PATH, app.stage()));
    app.stage()->add_screen(game);
    app.stage()->set_current_screen(game);
    FrameClock::instance().step();
    QCoreApplication::sendPostedEvents();
    QImage picture(app.stage()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        game->_room();
        QCoreApplication::sendPostedEvents();
        QPainter p(&picture);
        game->render(&p);
        state.PauseTiming();
        p.end();
        FrameClock::instance().step();  // the old view's controls go
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildRoom)->Unit(benchmark::kMillisecond);

// The open screen, for the views built on it.
EscapeGame* open_game(LearnerApp& app) {
    auto* game = qobject_cast<EscapeGame*>(ScreenRegistry::instance().instantiate(EscapeGame::PATH, app.stage()));
    app.stage()->add_screen(game);
    app.stage()->set_current_screen(game);
    FrameClock::instance().step();
    QCoreApplication::sendPostedEvents();
    return game;
}

// The puzzle view of a second step (givens, prompt, four maths options) rebuilt and painted.
void BM_BuildPuzzle(benchmark::State& state) {
    LearnerApp app;
    json room = EscapeModel::fresh(4217);
    room["steps"] = {3, 3, 1, 0};
    EscapeModel::store(room);
    EscapeGame* game = open_game(app);
    QImage picture(app.stage()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        game->_puzzle(2);
        QCoreApplication::sendPostedEvents();
        QPainter p(&picture);
        game->render(&p);
        state.PauseTiming();
        p.end();
        FrameClock::instance().step();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildPuzzle)->Unit(benchmark::kMillisecond);

// A right answer on the puzzle view: the check, the store, the feedback and its reveal's frames.
void BM_AnswerOnScreen(benchmark::State& state) {
    LearnerApp app;
    EscapeModel::store(EscapeModel::fresh(4217));
    EscapeGame* game = open_game(app);
    game->_enter(4, true);
    for (auto _ : state) {
        state.PauseTiming();
        int topic = EscapeModel::next_topic(game->session());
        if (topic < 0) {  // the room is done: a new screen on a new one
            EscapeModel::store(EscapeModel::fresh(4217));
            delete game;
            game = open_game(app);
            game->_enter(4, true);
            topic = EscapeModel::next_topic(game->session());
        }
        game->_puzzle(topic);
        const json& s = game->session();
        const ClueStep step = EscapeModel::puzzle(s["seed"].get<qint64>(), topic).steps[s["steps"][topic].get<size_t>()];
        const int right = int(step.choices.indexOf(step.answer));
        state.ResumeTiming();
        game->_answer(right, game->token());
        FrameClock::instance().step();
        FrameClock::instance().step();
    }
}
BENCHMARK(BM_AnswerOnScreen)->Unit(benchmark::kMillisecond);

// One frame of a drag: the pointer moved, the dial painted.
void BM_DialDragFrame(benchmark::State& state) {
    EscapeDial dial;
    dial.unit = 2.7;
    dial.resize(240, 270);
    dial.show();
    QImage image(dial.size(), QImage::Format_ARGB32_Premultiplied);
    const auto mouse = [&dial](QEvent::Type type, double y) {
        QMouseEvent e(type, QPointF(100, y), dial.mapToGlobal(QPointF(100, y)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        QCoreApplication::sendEvent(&dial, &e);
    };
    mouse(QEvent::MouseButtonPress, 200);
    int frame = 0;
    for (auto _ : state) {
        mouse(QEvent::MouseMove, 200 - (frame++ % 120));
        dial.render(&image, {}, {}, QWidget::DrawChildren);
    }
    mouse(QEvent::MouseButtonRelease, 200);
}
BENCHMARK(BM_DialDragFrame)->Unit(benchmark::kMillisecond);

// Each experiment moved and repainted at a large phone's width.
void BM_ExperimentRepaint(benchmark::State& state) {
    EscapeExperiment experiment;
    experiment.topic = int(state.range(0));
    experiment.unit = 2.7;
    experiment.set_parameters(EscapeModel::parameters(100));
    experiment.resize(1048, 513);
    experiment.show();
    QImage image(experiment.size(), QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    for (auto _ : state) {
        experiment.set_value((frame++ % 101) / 100.0);
        experiment.render(&image, {}, {}, QWidget::DrawChildren);
    }
}
BENCHMARK(BM_ExperimentRepaint)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
