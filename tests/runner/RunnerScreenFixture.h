#pragma once
// The runner screen opened over a stage with a test home hub, the sound service recorded.
#include "RunnerDecks.h"
#include "support/AppFixture.h"
#include "support/FakeAudio.h"
#include "support/TestScreens.h"

#include "engine/Clock.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/kit/KitButton.h"
#include "runner/MathRunnerGame.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QAbstractButton>
#include <QLabel>
#include <algorithm>
#include <vector>
#include <gtest/gtest.h>

namespace runner_test {
using M = MathRunnerModel;
using Game = MathRunnerGame;

class RunnerScreenTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        Game::register_screen();
        register_test_screens({QStringLiteral("test/Menu"), BackButtonManager::HOME});
        Services::add(QStringLiteral("Audio"), &audio);
        stage->show();
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(2);
    }

    static BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }
    static PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }
    static AppLifecycle* lifecycle() { return Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")); }

    Game* open(const char* year = "4AM", const char* stream = "common_core") {
        profile()->set_identity(QStringLiteral("سلمى"), QString::fromLatin1(year), QString::fromLatin1(stream));
        nav()->change_scene(Game::PATH);
        frames(3);
        game = qobject_cast<Game*>(stage->current_screen());
        return game;
    }
    template <class T = QWidget>
    T* child(const QString& name) const {
        return game->findChild<T*>(name);
    }
    // A start from the lobby in the play mode and question mode given (0 the race).
    void start(int play_mode = 0, int question_mode = 1) {
        choose(game->_play_mode, play_mode);
        choose(game->_question_mode, question_mode);
        game->_start->click();
        frames(1);
    }
    // As the learner picks an item: the selector's activation.
    static void choose(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // The run stepped by hand to its gate with the runner in `lane`.
    void run_to_gate(int lane) {
        game->_select_lane(lane);
        game->_launch(true);
        for (int i = 0; i < 100000 && game->model.phase == M::RUN; ++i) game->model.step(1.0 / 60.0);
    }
    // A hand-made deck put in place of the drawn one, at position `at`.
    void use_deck(int size, int at) {
        M& model = game->model;
        model.questions = deck(size);
        model.index = at;
        model.phase = M::READ;
        model._prepare();
        game->_refresh_question();
    }
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons held = Qt::LeftButton) {
        QMouseEvent e(type, at, game->stage->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(game->stage, &e);
    }
    void key(int code, bool repeat = false) {
        QKeyEvent e(QEvent::KeyPress, code, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(game, &e);
    }
    QStringList shown_names(const QStringList& names) const {
        QStringList out;
        for (const QString& name : names)
            if (QWidget* w = child(name); w && w->isVisibleTo(game)) out << name;
        return out;
    }

    // The back key as the system sends it, past the navigation's debounce, handled by the frame's end.
    void back() {
        Clock::instance().advance_ms(BackButtonManager::DEBOUNCE_MS + 1);
        nav()->go_back();
        frames(1);
    }
    // The run played on the frame clock to its result view: lanes chosen as a pupil would (wrong
    // where asked), the correction left by its button.
    void play_out(const std::vector<int>& wrong = {}) {
        M& model = game->model;
        for (int guard = 0; guard < 3000 && model.phase != M::FINISHED; ++guard) {
            if (model.phase == M::READ || model.phase == M::RUN) {
                const int right = model.current().correct;
                const bool miss = std::find(wrong.begin(), wrong.end(), model.index) != wrong.end();
                const int lane = miss ? (right + 1) % 3 : right;
                if (model.motor.lane != lane) game->_select_lane(lane);
            }
            if (model.phase == M::READ) game->_launch(false);
            else if (model.phase == M::FEEDBACK) game->_next();
            frames(5);
        }
    }
    // The view's labels and buttons' texts, in order.
    QStringList texts() const {
        QStringList out;
        for (QWidget* w : game->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(game)) continue;
            if (auto* label = qobject_cast<QLabel*>(w)) out << label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(w)) out << button->text();
        }
        return out;
    }

    FakeAudio audio;
    Game* game = nullptr;
};

}  // namespace runner_test
