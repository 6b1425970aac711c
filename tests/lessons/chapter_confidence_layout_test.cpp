/*
 * Opens the chapter prompt over the real home screen on each of its three pages, at two phone
 * sizes and in both modes, and measures whether its contents fit. The fixture's show() sizes the
 * stage, switches the palette and brings up the wanted page; the test runs the twelve combinations
 * through it. The rounds share one learner and one data folder, so a round has to close its prompt
 * and delete the stored answer before the next one asks. Frames are run after each change so that
 * layouts settle before they are measured.
 */
#include "support/AppFixture.h"
#include "support/LayoutCheck.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "lessons/ChapterConfidence.h"
#include "lessons/ChapterConfidenceStore.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "quiz/StudyAdviceStore.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// First is the question itself, Guidance is what follows a pressed choice, and Plan is the topic
// plan built from saved advice.
enum class Page { First, Guidance, Plan };

// The prompt over the real home screen, as a pupil meets it, in both modes and at phone sizes.
class ChapterConfidenceLayoutTest : public StageFixture {
protected:
    // The screens must be registered before change_scene() can find the home screen by its path.
    // The stage has to be shown, because isVisible() is false for children of a hidden window and
    // the button check below would then skip them.
    void SetUp() override {
        StageFixture::SetUp();
        Startup::register_screens();
        Services::get<PlayerProfileManager>("Profile")->set_identity("Amina", "3AS", "mathematics");
        stage->show();
        ASSERT_EQ(Services::get<BackButtonManager>("BackButton")->change_scene("ui/MainMenu"), NavStatus::Success);
        frames(3);
    }

    // Returns null when the prompt refuses to open, so the caller must check before using it.
    ChapterConfidence* show(Page page, QSize size, bool dark) {
        stage->resize(size);
        Services::get<Palette>("Palette")->set_light(!dark);  // rebuilds the home screen in that mode
        frames(3);
        // Fetched after the palette switch, since a pointer taken earlier would belong to the home
        // screen that was rebuilt.
        QWidget* home = stage->current_screen();
        const QString title = "الاشتقاقية ودراسة تغيرات دالة";
        ChapterConfidence* prompt = nullptr;
        if (page == Page::Plan) {
            const json row = {{"module", "M3"}, {"topic", "المشتقة والمماس"}, {"total", 6}, {"independent", 6},
                              {"correct", 2}, {"wrong", 4}, {"basic_wrong", 2}, {"fresh", 4}, {"fresh_correct", 1},
                              {"assisted", 0}, {"skipped", 0}, {"limited", 0},
                              {"updated_at", Clock::instance().unix_seconds()}};
            // ASSERT macros work only in functions returning void, so a failed save is reported
            // with EXPECT and the plan is still opened.
            EXPECT_TRUE(StudyAdviceStore::save(home, ChapterConfidenceStore::owner_key(home), json::array({row})));
            prompt = ChapterConfidence::open_plan(home, "3AS", "M3", title);
        } else {
            prompt = ChapterConfidence::ask(home, "3AS", "M3", title);
            // Guidance has no opener of its own: pressing the first choice stores a rating and
            // turns the page.
            if (prompt && page == Page::Guidance) prompt->findChild<QAbstractButton*>("ConfidenceChoice0")->click();
        }
        frames(3);
        return prompt;
    }
};

TEST_F(ChapterConfidenceLayoutTest, EveryPageFitsAndScrollsAtPhoneSizesInBothModes) {
    for (Page page : {Page::First, Page::Guidance, Page::Plan})
        for (QSize size : {QSize(412, 915), QSize(360, 640)})
            for (bool dark : {false, true}) {
                SCOPED_TRACE(testing::Message() << "page " << int(page) << " at " << size.width() << "x"
                                                << size.height() << (dark ? " dark" : " light"));
                ChapterConfidence* prompt = show(page, size, dark);
                ASSERT_NE(prompt, nullptr);
                EXPECT_EQ(prompt->guidance_shown(), page == Page::Guidance);
                // The panel's rectangle is moved into stage coordinates first. Touching the
                // stage's edge still counts as contained.
                EXPECT_TRUE(stage->rect().contains(QRect(prompt->panel()->mapTo(stage, QPoint()), prompt->panel()->size())));
                EXPECT_EQ(LayoutCheck::short_wrapped_labels(prompt), QStringList());
                EXPECT_EQ(LayoutCheck::overlaps(prompt), QStringList());
                EXPECT_EQ(LayoutCheck::cut_off(prompt), QStringList());
                EXPECT_EQ(LayoutCheck::reading_faults(prompt), QStringList());
                // Wrapped button texts get the height they need too.
                for (auto* button : prompt->findChildren<KitButton*>())
                    if (button->isVisible())
                        EXPECT_GE(button->height(), button->heightForWidth(button->width())) << button->objectName().toStdString();
                // What does not fit scrolls, and the last control can be scrolled to.
                QScrollArea* scroll = prompt->scroll_view();
                EXPECT_EQ(scroll->widget()->width(), scroll->viewport()->width());
                // The scroll range is exactly the overflow: content 900 high in a viewport of 600
                // gives 300, and content that fits gives 0.
                EXPECT_EQ(scroll->verticalScrollBar()->maximum(),
                          std::max(0, scroll->widget()->height() - scroll->viewport()->height()));
                // The Guidance round leaves a rating behind, and ask() returns null for an
                // answered chapter, so without the removal below the next round would get no
                // prompt.
                prompt->close_prompt();
                frames(2);
                // The next round asks again.
                QFile::remove(ChapterConfidenceStore::path_for(ChapterConfidenceStore::owner_key(stage), "3AS", "M3"));
            }
}

}  // namespace
