/*
 * Puts an AdaptiveStudyCard on a stage with working back-button navigation and checks what it
 * shows and where it leads. The host factories build a card whenever they run and store it in the
 * shared `card` pointer, so a test saves learner state, calls open(), then reads rows by object
 * name or through snapshot(). A row that does not apply is absent from the card, not blank, which
 * is why many checks look for a null lookup. Changes saved while the card is open reach it in
 * three ways here: enough frames pass, refresh() is called, or a press finds its row out of date.
 */
#include "NextStepFixture.h"
#include "support/LayoutCheck.h"
#include "support/TestScreens.h"

#include "adaptive/AdaptiveStudyCard.h"
#include "adaptive/LearningJourneyStore.h"
#include "adaptive/ProgressionPath.h"
#include "engine/Screen.h"
#include "engine/ScreenRegistry.h"
#include "engine/Stage.h"
#include "learner/review/AdaptiveChainStore.h"
#include "lessons/GuidedStepsScreen.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "shell/BackButtonManager.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using nlohmann::json;

namespace {
const QString HOST = QStringLiteral("ui/CardHost");
const QString SCROLL_HOST = QStringLiteral("ui/CardScrollHost");

class StudyCardTest : public NextStepFixture {
protected:
    void SetUp() override {
        NextStepFixture::SetUp();
        stage = new Stage;
        stage->resize(412, 915);
        // The navigation is built on the stage, so TearDown deletes it before the stage.
        nav = new BackButtonManager(stage);
        Services::add(QStringLiteral("BackButton"), nav);
        register_test_screens({QStringLiteral("ui/Home"), QStringLiteral("ui/AdaptiveSkillScreen")});
        // The factory runs when the navigation needs the screen, not here, so `card` stays null
        // until open() and then points to the card built last.
        ScreenRegistry::instance().add(HOST, [this] {
            auto* screen = new Screen;
            auto* column = new QVBoxLayout(screen);
            card = new AdaptiveStudyCard;
            column->addWidget(card);
            column->addStretch(1);
            return screen;
        });
        // A page taller than the phone, as the hub's pages are.
        ScreenRegistry::instance().add(SCROLL_HOST, [this] {
            auto* screen = new Screen;
            auto* outer = new QVBoxLayout(screen);
            auto* scroll = new QScrollArea;
            scroll->setWidgetResizable(true);
            auto* body = new QWidget;
            auto* column = new QVBoxLayout(body);
            auto* top = new QWidget;
            top->setMinimumHeight(300);
            column->addWidget(top);
            card = new AdaptiveStudyCard;
            column->addWidget(card);
            column->addStretch(1);
            scroll->setWidget(body);
            outer->addWidget(scroll);
            return screen;
        });
        // These fields are static and outlive a test; clearing them keeps one test's hand-over
        // from showing up in the next.
        GuidedStepsScreen::selected_module.clear();
        GuidedStepsScreen::requested_action.clear();
        GuidedStepsScreen::requested_context.clear();
        stage->show();
    }
    void TearDown() override {
        // The service goes before the object it names, so no lookup can return a deleted
        // navigation.
        Services::remove(QStringLiteral("BackButton"));
        delete nav;
        delete stage;
        NextStepFixture::TearDown();
    }
    // A failed ASSERT_EQ returns from this helper alone; the test that called it runs on, so tests
    // that depend on the card check it themselves.
    void open(const QString& path = HOST) {
        ASSERT_EQ(nav->change_scene(path), NavStatus::Success);
        frames(3);
    }
    template <class T = QWidget>
    T* named(const char* name) const {
        return card ? card->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    // A missing row and a row without text both read as an empty string here, so tests for absence
    // use named() instead.
    QString label(const char* name) const {
        auto* l = named<QLabel>(name);
        return l ? l->text() : QString();
    }
    QString button(const char* name) const {
        auto* b = named<KitButton>(name);
        return b ? b->text() : QString();
    }
    void win(int n) {
        // The state is saved first because the key recorded next is asked for afterwards, for the
        // same skill. The ledger must report the entry as added, so a repeat that is not counted
        // fails here; callers pass a new n each time.
        save(state("sk_c", "improving", 0, n));
        EXPECT_EQ(LearningJourneyStore::record_mcq(nullptr, "sk_c", AdaptiveSkillLibrary::key(nullptr, "sk_c"))["added"], true);
    }
    Stage* stage = nullptr;
    BackButtonManager* nav = nullptr;
    // Becomes null by itself when the screen holding the card is destroyed, so named() can test it
    // instead of following a dangling pointer.
    QPointer<AdaptiveStudyCard> card;
};

TEST_F(StudyCardTest, HiddenWithoutSkillsOrModules) {
    learner.selected_year = QStringLiteral("2AS");
    open();
    ASSERT_TRUE(card);
    // isHidden() reads the card's own flag; a check on isVisible() would also pass if just a
    // parent were hidden.
    EXPECT_TRUE(card->isHidden());
    EXPECT_TRUE(card->snapshot().empty());
}

TEST_F(StudyCardTest, TheThirdSmallWinChangesHeadingAndButtonWithinASecond) {
    win(1);
    open();
    EXPECT_EQ(label("StudyCardHeading"), "خطوتك التالية");
    EXPECT_EQ(label("SmallWinsLine"), "هدف اليوم: 1 من 3 خطوات صحيحة");
    EXPECT_EQ(named<QProgressBar>("SmallWinsProgress")->value(), 1);
    EXPECT_EQ(button("AdaptiveAction"), "ابدأ تدريب المهارة");
    EXPECT_EQ(label("StudyCardTitle"), "مهارة ج");  // without its "أكمل تدريب المهارة: "
    // Both wins are saved behind the open card's back, without refresh(). At sixty frames a
    // second, 61 frames run just past one second, so the card has to notice the third win by its
    // own polling.
    win(2);
    win(3);
    frames(61);
    EXPECT_EQ(label("StudyCardHeading"), "أحسنت؛ حققت هدفك اليوم");
    EXPECT_EQ(button("AdaptiveAction"), "المتابعة باختياري");
    EXPECT_EQ(named<QProgressBar>("SmallWinsProgress")->maximum(), 3);
}

TEST_F(StudyCardTest, EveryKindOfCardLaysOutInAScrollingPage) {
    const struct {
        const char* name;
        std::function<void()> given;
    } cases[] = {
        {"the catalog row", [] {}},
        {"a foundation row with its details", [&] { pattern("sk_a"); }},
        {"a review date and a status", [&] { save(state("sk_c", "improving", now + 86400, 1)); }},
    };
    // With both target screens registered the card also gets its path button, and the catalog row
    // gets its action button; the loop requires both for every case.
    ScreenRegistry::instance().add(AdaptiveStudyCard::SKILLS_SCREEN, [] { return new Screen; });
    ScreenRegistry::instance().add(ProgressionPath::SCENE, [] { return new Screen; });
    // The cases run in order within one test, and nothing in the loop clears what an earlier one
    // saved.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.given();
        open(SCROLL_HOST);
        ASSERT_TRUE(card && card->isVisible());
        EXPECT_TRUE(named("AdaptiveAction") && named("StudyCardPath"));
        QWidget* screen = stage->current_screen();
        // The four lists are joined so that one failure prints every layout fault of the screen
        // together.
        const QStringList faults =
            LayoutCheck::short_wrapped_labels(screen) + LayoutCheck::overlaps(screen) + LayoutCheck::cut_off(screen) + LayoutCheck::reading_faults(screen);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
}

TEST_F(StudyCardTest, AnUnreadableLedgerShowsItsOwnLineAndTheRestWorks) {
    save(state("sk_c", "improving", 0, 1));
    // A lone brace is an unfinished JSON document, so the ledger cannot be parsed. The skill state
    // saved above must still give the card its usual heading and a row that opens.
    ASSERT_TRUE(Files::atomic_write(LearningJourneyStore::file_path(AdaptiveChainStore::context()), "{"));
    open();
    EXPECT_EQ(label("SmallWinsLine"), "تعذر قراءة خطواتك المحفوظة؛ لم نستبدلها. يمكنك متابعة التدريب.");
    // Without a readable count there is nothing to measure, so the bar is left out and not shown
    // at zero.
    EXPECT_FALSE(named("SmallWinsProgress"));
    EXPECT_EQ(label("StudyCardHeading"), "خطوتك التالية");
    EXPECT_TRUE(card->request_open());
}

TEST_F(StudyCardTest, OptionalPracticeTurnsIntoRetentionWithinASecondOfItsDate) {
    save(state("sk_c", "improving", now + 30, 1));
    open();
    EXPECT_EQ(card->snapshot()["action"], "optional_practice");
    EXPECT_EQ(button("AdaptiveAction"), "تدريب الآن — اختياري");
    EXPECT_EQ(label("StudyCardStatus"), "حالة المهارة: أدلة أولية — يلزم تحقق جديد");
    EXPECT_EQ(label("StudyCardReview"), "موعد المراجعة (UTC): 2026-09-15 07:00");
    // 30000 ms are the 30 seconds added to `now` above, so the clock reaches the review date. The
    // frames then let the open card change its action without refresh().
    Clock::instance().advance_ms(30000);
    frames(61);
    EXPECT_EQ(card->snapshot()["action"], "retention");
    EXPECT_EQ(button("AdaptiveAction"), "ابدأ التحقق المؤجل");
}

TEST_F(StudyCardTest, DetailsFoldAndStayFoldedAcrossRebuilds) {
    pattern("sk_a");
    open();
    // The foundation row: not assessed, no date.
    EXPECT_EQ(card->snapshot()["action"], "foundation");
    EXPECT_EQ(button("AdaptiveAction"), "راجع القاعدة أولًا");
    EXPECT_FALSE(label("StudyCardReason").isEmpty());
    EXPECT_FALSE(named("StudyCardStatus"));
    EXPECT_FALSE(named("StudyCardReview"));
    // The button names what a press will do, so the text offering to hide the details means that
    // they are showing.
    EXPECT_EQ(button("RecommendationDetails"), "إخفاء تفاصيل التدريب");
    named<KitButton>("RecommendationDetails")->click();
    frames(1);
    EXPECT_EQ(button("RecommendationDetails"), "لماذا هذا التدريب؟");
    EXPECT_FALSE(named("StudyCardReason"));
    // A rebuild must not unfold the details: the choice has to outlast the rows it applies to.
    card->refresh();
    EXPECT_FALSE(card->details_shown());
    EXPECT_FALSE(named("StudyCardReason"));
}

TEST_F(StudyCardTest, RebuildsKeepTheOrderOfTheRowsAndTheColoursOfTheTheme) {
    // The stage owns the palette, so the service is removed at the end of the test, before
    // TearDown deletes the stage. It is registered before open() so that the card's first build
    // can find it.
    auto* palette = new Palette(stage);
    Services::add(QStringLiteral("Palette"), palette);
    win(1);
    pattern("sk_a");
    register_test_screens({ProgressionPath::SCENE, AdaptiveStudyCard::SKILLS_SCREEN});
    open();
    const auto rows = [&] {
        QStringList names;
        // Reads the layout and not the child list, because the layout gives the order on screen.
        // Each item must be a widget: a spacer or nested layout would give a null pointer here.
        QLayout* column = named("StudyCardContent")->layout();
        for (int i = 0; i < column->count(); ++i) names << column->itemAt(i)->widget()->objectName();
        return names;
    };
    const QStringList shown = rows();
    // StudyCardFeedback holds its place even though no press has produced a message yet.
    EXPECT_EQ(shown, (QStringList{"StudyCardHeading", "SmallWinsLine", "SmallWinsProgress", "DailyEncouragement",
                                  "StudyCardTitle", "RecommendationDetails", "StudyCardReason", "StudyCardNote",
                                  "AdaptiveAction", "StudyCardFeedback", "StudyCardPath", "StudyCardSkills"}));
    named<KitButton>("RecommendationDetails")->click();
    frames(1);
    // Folding may remove exactly one row: the twelve names become eleven, the others in their old
    // order. The second click must put the reason back between the details button and the note,
    // not at the end.
    QStringList folded = shown;
    folded.removeOne("StudyCardReason");
    EXPECT_EQ(rows(), folded);
    named<KitButton>("RecommendationDetails")->click();
    frames(1);
    EXPECT_EQ(rows(), shown);
    EXPECT_EQ(LayoutCheck::overlaps(stage->current_screen()), QStringList());

    for (bool light : {false, true}) {
        SCOPED_TRACE(light ? "light" : "dark");
        palette->set_light(light);
        // The colours are read after a rebuild, which must also leave the order of the rows
        // unchanged.
        card->refresh();
        EXPECT_EQ(named<QLabel>("StudyCardHeading")->palette().color(QPalette::WindowText), palette->text_primary());
        EXPECT_EQ(rows(), shown);
    }
    Services::remove(QStringLiteral("Palette"));
}

TEST_F(StudyCardTest, ASecondPressDoesNothingUntilTheNavigationEnds) {
    save(state("sk_c", "improving", 0, 1));
    open();
    const int depth = nav->history_size();
    EXPECT_TRUE(card->request_open());
    EXPECT_TRUE(card->opening());
    // No frame runs between the two presses, so the first navigation is still pending and the
    // second press must be refused.
    EXPECT_FALSE(card->request_open());
    EXPECT_EQ(AdaptiveSkillLibrary::selected_skill_id(), "sk_c");
    frames(3);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), "ui/AdaptiveSkillScreen");
    EXPECT_EQ(nav->history_size(), depth + 1);  // the host suspended once
    // The host was suspended, not destroyed, so `card` still points to it and can be asked.
    EXPECT_FALSE(card->opening());
}

TEST_F(StudyCardTest, AStaleRowIsRebuiltAndNotOpened) {
    save(state("sk_c", "improving", 0, 1));
    open();
    save(state("sk_c", "improving", 0, 2, 99));  // a newer answer: another signature
    // No frame has run since the save, so polling cannot have updated the card. The press itself
    // has to find that the row is out of date, rebuild it and stay on the host; the next press
    // then matches the new row and opens.
    EXPECT_FALSE(card->request_open());
    EXPECT_FALSE(card->opening());
    EXPECT_EQ(label("StudyCardFeedback"), "تحدّثت التوصية. اضغط الزر مجددًا لفتح الاختيار الحالي.");
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), HOST);
    EXPECT_TRUE(card->request_open());
}

TEST_F(StudyCardTest, GuidedRowsHandOverAndPutTheFieldsBackOnRefusal) {
    save_guided(guided("guided_completed"));
    // A marker value: after a refusal the field must hold it again, which shows that the old value
    // was restored and not just cleared.
    GuidedStepsScreen::selected_module = QStringLiteral("before");
    open();
    ASSERT_EQ(card->snapshot()["kind"], "guided_steps");
    EXPECT_EQ(button("AdaptiveAction"), "ابدأ التحقق المستقل");
    // The guided screen is not registered: the change is refused.
    EXPECT_FALSE(card->request_open());
    EXPECT_EQ(GuidedStepsScreen::selected_module, "before");
    EXPECT_EQ(GuidedStepsScreen::requested_action, "");
    EXPECT_EQ(label("StudyCardFeedback"), "تعذر فتح التدريب الآن. حاول مجددًا؛ تقدمك محفوظ.");
    register_test_screens({GuidedStepsScreen::PATH});
    EXPECT_TRUE(card->request_open());
    EXPECT_EQ(GuidedStepsScreen::selected_module, "chain_3as");
    EXPECT_EQ(GuidedStepsScreen::requested_action, "independent");
    EXPECT_EQ(GuidedStepsScreen::requested_context, GuidedStepsStore::key(nullptr, "chain_3as"));
}

TEST_F(StudyCardTest, ThePathAndSkillsButtonsOpenTheirScreensOnceRegistered) {
    save(state("sk_c", "improving", 0, 1));
    open();
    EXPECT_FALSE(named("StudyCardPath"));
    EXPECT_FALSE(named("StudyCardSkills"));
    register_test_screens({ProgressionPath::SCENE, AdaptiveStudyCard::SKILLS_SCREEN});
    // The buttons depend on which screens are registered at build time, so the open card needs a
    // rebuild to gain them.
    card->refresh();
    EXPECT_EQ(button("StudyCardPath"), "مساري نحو الفهم");
    EXPECT_EQ(button("StudyCardSkills"), "اختيار مهارة أخرى");
    named<KitButton>("StudyCardPath")->click();
    frames(3);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), ProgressionPath::SCENE);
    // Going back resumes the same host, so the skills button built earlier is still there to
    // click.
    nav->go_back();
    frames(3);
    named<KitButton>("StudyCardSkills")->click();
    frames(3);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), AdaptiveStudyCard::SKILLS_SCREEN);
}

TEST_F(StudyCardTest, TheCatalogActionScrollsToTheCatalogScreensFilter) {
    // Only initial rows: the catalog row, offered while the catalog screen exists.
    open();
    EXPECT_EQ(card->snapshot()["action"], "catalog");
    EXPECT_FALSE(named("AdaptiveAction"));
    EXPECT_FALSE(named("StudyCardPath"));  // the path screen is not there yet
    QPointer<QScrollArea> scroll;
    QPointer<QWidget> filter;
    ScreenRegistry::instance().add(AdaptiveStudyCard::SKILLS_SCREEN, [&] {
        auto* screen = new Screen;
        auto* outer = new QVBoxLayout(screen);
        scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        card = new AdaptiveStudyCard;
        column->addWidget(card);
        // The gap is far taller than the 915-pixel stage, so the filter starts out of view and the
        // scroll bar has to move to reach it.
        auto* gap = new QWidget;
        gap->setMinimumHeight(3000);
        column->addWidget(gap);
        filter = new QWidget;
        filter->setObjectName(QStringLiteral("filter"));
        filter->setMinimumHeight(40);
        column->addWidget(filter);
        scroll->setWidget(body);
        outer->addWidget(scroll);
        return screen;
    });
    open(AdaptiveStudyCard::SKILLS_SCREEN);
    EXPECT_EQ(button("AdaptiveAction"), "اختر مهارة");
    EXPECT_EQ(label("StudyCardReason"), "لا تتوفر نتائج كافية لترتيب نقاط ضعفك. اختر محورًا من برنامج مستواك وشعبتك.");
    // The skills screen is registered, but the card already stands on it, so no button leads
    // there.
    EXPECT_FALSE(named("StudyCardSkills"));
    const int depth = nav->history_size();
    EXPECT_TRUE(card->request_open());
    // Scrolling is no navigation: the press succeeds, yet opening() stays false and the history
    // keeps its depth. The scroll bar is read before any frame runs, so it must have moved within
    // the call.
    EXPECT_FALSE(card->opening());
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    frames(2);
    EXPECT_EQ(nav->history_size(), depth);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), AdaptiveStudyCard::SKILLS_SCREEN);
}

TEST_F(StudyCardTest, ASuspendedCardDoesNotPollAndAnotherLearnerRebuildsIt) {
    win(1);
    open();
    QPointer<AdaptiveStudyCard> held = card;
    open(QStringLiteral("ui/Home"));
    win(2);
    win(3);
    // Two seconds of frames would cover more than one poll, so the old heading shows that the
    // suspended card did not look.
    frames(120);
    EXPECT_EQ(held->findChild<QLabel*>(QStringLiteral("StudyCardHeading"))->text(), "خطوتك التالية");
    nav->go_back();
    frames(70);
    // Had the host been built again, `card` would point to a new object; the same one shows that
    // the resumed card caught up by itself.
    ASSERT_EQ(card, held);
    EXPECT_EQ(label("StudyCardHeading"), "أحسنت؛ حققت هدفك اليوم");
    // Another learner (year) with no skills: hidden within a second.
    learner.selected_year = QStringLiteral("2AS");
    frames(61);
    EXPECT_TRUE(card->isHidden());
}

}  // namespace
