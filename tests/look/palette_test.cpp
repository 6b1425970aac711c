/*
 * Checks how Palette keeps the light or dark mode, stores it in a preferences file and applies it
 * to the stage. A switch through toggle or set_light writes light_mode, emits theme_changed,
 * recolours the stage and has the current screen built anew some frames later. Most tests use the
 * Palette found in Services; the ones about starting up construct another on the same stage, which
 * can learn the mode only from the file.
 */
#include "support/AppFixture.h"

#include "support/TestScreens.h"
#include "engine/ConfigFile.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/Theme.h"
#include "shell/BackButtonManager.h"
#include "look/Palette.h"

#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>

namespace {

class PaletteTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // Gives the navigation a screen to open, so that a rebuild can be seen.
        register_test_screens({"ui/A"});
    }
    Palette* palette() const { return Services::get<Palette>("Palette"); }
    QString prefs() const { return data_path(Palette::PREFS_FILE); }
    // Loads the file from disk at each call, so it shows what was really saved and not what
    // Palette remembers. A file that cannot be loaded gives an invalid QVariant.
    QVariant stored_mode() const {
        ConfigFile file;
        if (!file.load(prefs())) return {};
        return file.get_value("ui", "light_mode");
    }
};

TEST_F(PaletteTest, FirstStartIsLight) {
    EXPECT_TRUE(palette()->is_light());
    EXPECT_EQ(palette()->background_color(), QColor("#F3F7FE"));
    EXPECT_EQ(stage->palette().window().color(), QColor("#F3F7FE"));
    EXPECT_FALSE(QFile::exists(prefs()));  // nothing written until the learner switches
}

TEST_F(PaletteTest, SwitchingWritesAnnouncesAndRebuildsTheScreen) {
    auto* nav = Services::get<BackButtonManager>("BackButton");
    ASSERT_EQ(nav->change_scene("ui/A"), NavStatus::Success);
    frames(2);
    // The rebuild may delete this screen; a QPointer then turns null instead of dangling, so the
    // comparison below stays valid.
    QPointer<QWidget> before = stage->current_screen();
    QSignalSpy changed(palette(), &Palette::theme_changed);

    palette()->toggle();
    // The file, the signal and the stage's colours are all checked before any frame has run, so
    // they must be done when toggle returns. Only the screen may come later.
    EXPECT_EQ(stored_mode(), QVariant(false));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toBool(), false);
    EXPECT_EQ(stage->palette().window().color(), QColor("#0B1629"));
    EXPECT_EQ(stage->palette().windowText().color(), QColor("#F4F6FF"));  // labels' ink in dark mode
    frames(3);
    EXPECT_NE(stage->current_screen(), before.data());
    // The new screen is a different widget but has the same path: the learner stays on the same
    // page.
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), "ui/A");
    EXPECT_EQ(Themes::theme_of(stage), palette()->current_theme());

    frames(3);
    palette()->toggle();
    EXPECT_EQ(stored_mode(), QVariant(true));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(PaletteTest, SettingTheCurrentModeDoesNothing) {
    auto* nav = Services::get<BackButtonManager>("BackButton");
    nav->change_scene("ui/A");
    frames(2);
    QPointer<QWidget> before = stage->current_screen();
    QSignalSpy changed(palette(), &Palette::theme_changed);
    // Light is already the mode at a first start, so this must write no file, emit nothing and
    // leave the screen standing.
    palette()->set_light(true);
    frames(3);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(QFile::exists(prefs()));
    EXPECT_EQ(stage->current_screen(), before.data());
}

TEST_F(PaletteTest, SavingKeepsOtherKeysAndANewStartKeepsTheMode) {
    ConfigFile file;
    file.set_value("ui", "light_mode", true);
    file.set_value("ui", "font_scale", 1.25);
    file.set_value("other", "kept", QString("yes"));
    ASSERT_TRUE(file.save(prefs()));
    // The file was written behind the running Palette's back, so saving has to start from what is
    // on disk; writing only its own key would lose font_scale and the other section.
    palette()->set_light(false);

    ConfigFile after;
    ASSERT_TRUE(after.load(prefs()));
    EXPECT_EQ(after.get_value("ui", "font_scale").toDouble(), 1.25);
    EXPECT_EQ(after.get_value("other", "kept").toString(), "yes");
    EXPECT_EQ(after.get_value("ui", "light_mode"), QVariant(false));

    Palette restarted(stage);
    EXPECT_FALSE(restarted.is_light());
    EXPECT_EQ(restarted.background_color(), QColor("#0B1629"));
}

TEST_F(PaletteTest, AnUnreadableFileGivesLightMode) {
    QFile bad(prefs());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Neither the section header, which is never closed, nor the value is usable, and the start
    // must still end in light mode.
    bad.write("[ui\nlight_mode = maybe\n");
    bad.close();
    Palette restarted(stage);
    EXPECT_TRUE(restarted.is_light());
}

TEST_F(PaletteTest, ColoursFollowTheMode) {
    Palette* p = palette();
    const QColor a("#111111"), b("#EEEEEE");
    // pick takes the dark colour first and the light one second.
    EXPECT_EQ(p->pick(a, b), b);
    EXPECT_EQ(p->surface(), Palette::C_SURFACE_L);
    EXPECT_EQ(p->text_primary(), Palette::C_TEXT_L);
    EXPECT_EQ(p->text_mute(), Palette::C_MUTE_L);
    const StyleBox light_card = p->card_style();
    EXPECT_EQ(light_card.corner_radius[0], 14);
    EXPECT_DOUBLE_EQ(light_card.content_margin[0], 16.0);
    EXPECT_NEAR(light_card.border_color.alphaF(), 0.12, 0.01);
    p->set_light(false);
    EXPECT_EQ(p->pick(a, b), a);
    EXPECT_EQ(p->text_primary(), Palette::C_TEXT);
    EXPECT_NEAR(p->card_style().border_color.alphaF(), 0.07, 0.01);
    const StyleBox highlight = p->card_style(true);
    EXPECT_EQ(highlight.bg_color, Palette::C_SURFACE_HI);
    // rgb() leaves the opacity out, so the hue is compared here and the 0.55 opacity on its own
    // below.
    EXPECT_EQ(highlight.border_color.rgb(), Palette::C_ACCENT.rgb());
    EXPECT_NEAR(highlight.border_color.alphaF(), 0.55, 0.01);
}

TEST_F(PaletteTest, ThemeIsSharedWithinAMode) {
    const auto first = palette()->current_theme();
    EXPECT_EQ(palette()->current_theme(), first);
    palette()->set_light(false);
    EXPECT_NE(palette()->current_theme(), first);
    palette()->set_light(true);
    // Going back to light gives the first theme again, so a theme is kept for each mode and not
    // only for the current one.
    EXPECT_EQ(palette()->current_theme(), first);
}

TEST_F(PaletteTest, ProgressBarsArePillsAndAnimate) {
    palette()->style_progress(nullptr);
    palette()->animate_progress(nullptr, 50);  // nothing, no crash
    QProgressBar bar;
    bar.setRange(0, 100);
    // The second argument asks for the success colour as the fill.
    palette()->style_progress(&bar, true);
    EXPECT_FALSE(bar.isTextVisible());
    EXPECT_EQ(bar.minimumHeight(), 8);
    EXPECT_EQ(Themes::stylebox_override(&bar, "fill")->bg_color, Palette::C_SUCCESS);
    // A radius far beyond half the bar's height makes the ends fully round at whatever height the
    // bar gets.
    EXPECT_EQ(Themes::stylebox_override(&bar, "background")->corner_radius[0], 999);
    palette()->animate_progress(&bar, 80, 0.3);
    seconds(0.15);
    // At half time the curve is at 1 - 0.5³ = 0.875, so the bar stands near 70; an even speed
    // would have it only at about 40.
    EXPECT_GT(bar.value(), 40);  // cubic ease-out is past half way at half time
    EXPECT_LT(bar.value(), 80);
    // 0.35 seconds in all, past the 0.3 asked for, so the bar must rest exactly on its target.
    seconds(0.2);
    EXPECT_EQ(bar.value(), 80);
}

}  // namespace
