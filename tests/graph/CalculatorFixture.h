#pragma once
// The graph calculator opened from another screen as a 2AS learner would, with the palette, a
// sound service that records and an empty clipboard.
#include "support/AppFixture.h"
#include "support/FakeAudio.h"
#include "support/TestScreens.h"

#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "graph/GraphCalculatorGame.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/Palette.h"
#include "shell/BackButtonManager.h"

#include <QApplication>
#include <QClipboard>
#include <memory>

class CalculatorFixture : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        register_test_screens({QStringLiteral("test/Menu")});
        ScreenRegistry::instance().add(GraphCalculatorGame::PATH, [](QWidget* parent) { return new GraphCalculatorGame(parent); });
        palette = new Palette(stage);  // the stage owns it
        Services::add(QStringLiteral("Palette"), palette);
        Services::add(QStringLiteral("Audio"), &audio);
        learner = std::make_unique<PlayerProfileManager>();
        learner->set_identity(QStringLiteral("سارة"), QStringLiteral("2AS"), QStringLiteral("mathematics"));
        Services::add(QStringLiteral("Profile"), learner.get());
        QGuiApplication::clipboard()->clear();
        stage->show();
        QApplication::setActiveWindow(stage);
        open();
    }
    void TearDown() override {
        QGuiApplication::clipboard()->clear();
        Services::remove(QStringLiteral("Palette"));
        StageFixture::TearDown();
    }
    void open() {
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(2);
        nav()->change_scene(GraphCalculatorGame::PATH);
        frames(3);
        calc = qobject_cast<GraphCalculatorGame*>(stage->current_screen());
        ASSERT_NE(calc, nullptr);
        audio.log.clear();
    }
    // The screen at another window size and mode, as the app shows it after the change.
    void show_at(bool light, QSize size) {
        stage->resize(size);
        palette->set_light(light);
        frames(3);
        calc = qobject_cast<GraphCalculatorGame*>(stage->current_screen());
    }
    static BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }

    Palette* palette = nullptr;
    FakeAudio audio;
    std::unique_ptr<PlayerProfileManager> learner;
    GraphCalculatorGame* calc = nullptr;
};
