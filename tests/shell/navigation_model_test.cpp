// Random sequences of pushes, reloads, overlays and back presses against a small model of the
// history.
#include "support/AppFixture.h"

#include "support/TestScreens.h"
#include "engine/Dialogs.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "shell/BackButtonManager.h"

#include <QRandomGenerator>

namespace {

struct Model {
    QStringList stack;             // history then the current screen
    // Runs parallel to the stack: push and pop change both together, so the last count belongs to
    // the current screen.
    std::vector<int> overlays;     // open overlays per stack entry
    // Survives pushes, reloads and new overlays; only a back press takes it away.
    bool question = false;

    static bool entry(const QString& p) { return BackButtonManager::ENTRY.contains(p); }
    QString current() const { return stack.isEmpty() ? QString() : stack.back(); }

    void push(const QString& p) {
        if (p == current()) return;
        // Clears on arriving at an entry screen and on leaving one: from login, pushing ui/A gives
        // [ui/A], not [login, ui/A].
        if (entry(p) || entry(current())) {
            stack.clear();
            overlays.clear();
        }
        stack << p;
        overlays.push_back(0);
    }
    void reload() {
        if (!stack.isEmpty()) overlays.back() = 0;
    }
    // One press does one thing: it dismisses the question, else closes one overlay, else asks to
    // leave or pops.
    void back() {
        if (question) {
            question = false;
            return;
        }
        if (stack.isEmpty()) return;
        if (overlays.back() > 0) {
            --overlays.back();
            return;
        }
        // Home asks even with screens below it: [A, HOME] stays as it is, while [HOME, A] pops to
        // HOME. A lone screen asks too, so the stack never empties once something was pushed.
        if (current() == BackButtonManager::HOME || stack.size() == 1) {
            question = true;
            return;
        }
        stack.pop_back();
        overlays.pop_back();
    }
};

// The navigation service on its own: without the transition service every change is plain.
class NavigationModelTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        Services::remove("UIFX");
    }
};

TEST_F(NavigationModelTest, RandomSequencesMatchTheModel) {
    const QStringList paths{"ui/A", "ui/B", "ui/C", BackButtonManager::HOME, "ui/LoginScreen"};
    register_test_screens(paths);
    auto* nav = Services::get<BackButtonManager>("BackButton");
    for (quint32 seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // A fixed seed repeats the same sequence, so a failure can be replayed from the seed and
        // step it prints.
        QRandomGenerator rng(seed);
        Model model;
        nav->change_scene("ui/LoginScreen");
        frames(2);
        model.push("ui/LoginScreen");
        // A question left open by the previous seed would swallow the first back press, while the
        // new model starts without one.
        if (nav->exit_dialog()) nav->exit_dialog()->cancel();
        for (int step = 0; step < 60; ++step) {
            const int op = rng.bounded(10);
            // Of ten draws, four push, one reloads, two open an overlay and three press back.
            if (op < 4) {
                const QString p = paths[rng.bounded(paths.size())];
                ASSERT_EQ(nav->change_scene(p), NavStatus::Success);
                model.push(p);
            } else if (op == 4) {
                ASSERT_EQ(nav->reload_scene(), NavStatus::Success);
                model.reload();
            } else if (op < 7) {
                QWidget* screen = Stage::instance()->current_screen();
                auto* panel = new QWidget(screen);
                panel->show();
                nav->register_overlay(panel);  // no close action: destroyed at the end of the frame
                ++model.overlays.back();
            } else {
                // The model knows no time, so the wait keeps the debounce from dropping a press
                // that the model counts.
                seconds(0.2);
                nav->go_back();
                model.back();
            }
            frames(2);
            ASSERT_EQ(ScreenRegistry::path_of(Stage::instance()->current_screen()), model.current()) << "step " << step;
            // The model's stack includes the current screen and the history does not: [A, B, C]
            // means a history of 2.
            ASSERT_EQ(nav->history_size(), model.stack.size() - 1) << "step " << step;
            for (int i = 0; i < nav->history_size(); ++i)
                ASSERT_EQ(ScreenRegistry::path_of(nav->history_scene(i)), model.stack[i]);
            ASSERT_EQ(nav->exit_dialog() && !nav->exit_dialog()->isHidden(), model.question) << "step " << step;
        }
    }
}

}  // namespace
