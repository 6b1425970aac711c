/*
 * Builds a Palette on its own Stage and registers it as a service; TearDown goes backwards,
 * unregistering the palette while it still lives, then destroying it before the stage whose
 * pointer it holds.
 */
#pragma once
// The canvas tests' world: a stage-less palette service whose mode a test switches.
#include "support/AppFixture.h"

#include "engine/Services.h"
#include "engine/Stage.h"
#include "look/Palette.h"

#include <memory>

class PaletteFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        stage = std::make_unique<Stage>();
        palette = std::make_unique<Palette>(stage.get());
        Services::add(QStringLiteral("Palette"), palette.get());
    }
    void TearDown() override {
        Services::remove(QStringLiteral("Palette"));
        palette.reset();
        stage.reset();
        AppFixture::TearDown();
    }
    std::unique_ptr<Stage> stage;
    std::unique_ptr<Palette> palette;
};
