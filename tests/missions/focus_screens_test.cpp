// The focus module screen, the mastery map and the daily journey over small decks and records.
#include "MissionGameFixture.h"
#include "support/LayoutCheck.h"

#include "engine/Clock.h"
#include "engine/JsonFile.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/Theme.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/SpacedRepetition.h"
#include "look/Palette.h"
#include "missions/DailyFocusMissionGame.h"
#include "missions/FocusDiagnosticStore.h"
#include "missions/FocusJourneyTracker.h"
#include "missions/FocusMasteryScreen.h"
#include "missions/FocusModuleScreen.h"
#include "missions/FocusModules.h"
#include "missions/FocusQuizGame.h"
#include "missions/StudyJourneyScreen.h"
#include "shell/BackButtonManager.h"

#include <QFile>

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>

using nlohmann::json;

namespace {
// Paths that SetUp registers with bare Screen objects and TearDown removes, so a test can have
// them in the registry without building the real chain and skills screens.
const QString CHAIN = QStringLiteral("ui/AdaptiveChainScreen");
const QString SKILLS = QStringLiteral("ui/AdaptiveSkillsScreen");

// Picks the buttons by their object name but returns their "module" property, in the order
// findChildren meets them. Comparing the result with a list therefore checks the property, the
// number of buttons and their order together.
QStringList module_ids(const QWidget* screen) {
    QStringList ids;
    for (auto* b : screen->findChildren<QAbstractButton*>())
        if (b->objectName().startsWith(QStringLiteral("Module_"))) ids << b->property("module").toString();
    return ids;
}

QString text(const QWidget* root, const QString& name) {
    if (auto* l = root->findChild<QLabel*>(name)) {
        QString shown = l->text();
        // One leading mark is dropped, and from labels alone; a button's text comes back as it
        // stands.
        return shown.startsWith(QChar(0x200F)) ? shown.mid(1) : shown;  // the labels' right-to-left mark
    }
    if (auto* b = root->findChild<QAbstractButton*>(name)) return b->text();
    return QStringLiteral("<none>");
}

// Without a "fill" override the result is an invalid QColor, which differs from any valid colour,
// so a bar that was never coloured fails the comparison rather than crashing.
QColor fill(const QProgressBar* bar) {
    const StyleBox* box = Themes::stylebox_override(bar, QStringLiteral("fill"));
    return box ? box->bg_color : QColor();
}

// Ids run from module-0 to module-(n-1): focus_cards("M1", 20) makes M1-0 to M1-19. The review()
// and reasons() calls in the tests name cards by this pattern, so changing it would detach the
// records from their decks.
json focus_cards(const std::string& module, int n) {
    json cards = json::array();
    for (int i = 0; i < n; ++i)
        cards.push_back(MissionGameFixture::card(module + "-" + std::to_string(i), "3AS", {{"module", module}}));
    return cards;
}
}  // namespace

// Registers the screens under test and starts each test as a 3AS mathematics learner. The helpers
// below write the diagnostic report, the day's journey and the review records that the screens
// show; a test prepares these first and then opens the screen.
class FocusScreensTest : public MissionGameFixture {
protected:
    void SetUp() override {
        MissionGameFixture::SetUp();
        auto& screens = ScreenRegistry::instance();
        screens.add(FocusModuleScreen::PATH, [] { return new FocusModuleScreen; });
        screens.add(FocusMasteryScreen::PATH, [] { return new FocusMasteryScreen; });
        screens.add(StudyJourneyScreen::PATH, [] { return new StudyJourneyScreen; });
        for (const QString& path : {CHAIN, SKILLS}) screens.add(path, [] { return new Screen; });
        learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    }
    void TearDown() override {
        // The registry is shared by the whole process, so the bare screens are taken out before
        // the base teardown and cannot answer for these paths in a later test.
        for (const QString& path : {CHAIN, SKILLS}) ScreenRegistry::instance().remove(path);
        MissionGameFixture::TearDown();
    }
    // Waits out an animated change.
    void settle() {
        // A press starts a screen change that takes several frames, so current_path() is read
        // after these forty. What the press stores at once, such as the quiz selection, can be
        // read before.
        for (int i = 0; i < 40; ++i) frames(1);
    }
    QString current_path() const { return ScreenRegistry::path_of(current()); }
    // The back key, past the debounce of the one before.
    void back() {
        Clock::instance().advance_ms(BackButtonManager::DEBOUNCE_MS + 1);
        Services::get<BackButtonManager>(QStringLiteral("BackButton"))->go_back();
        settle();
    }
    // Each list is compared with an empty one instead of being tested with isEmpty(), so that a
    // failure carries the faults found and not just a false.
    static void expect_sound(const QWidget* root) {
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(root), QStringList());
        EXPECT_EQ(LayoutCheck::overlaps(root), QStringList());
        EXPECT_EQ(LayoutCheck::cut_off(root), QStringList());
        EXPECT_EQ(LayoutCheck::reading_faults(root), QStringList());
    }
    // A valid report of the current learner with the M3 row given.
    void save_report(const json& m3) {
        // The owner comes from the learner set at this moment and goes both into the report and
        // into the save call. Call learner() first when the report is meant for someone else.
        const QString owner = AdaptiveChainStore::context(stage);
        const json report = {{"schema", 2}, {"owner", owner.toStdString()}, {"completed", true},
                             {"updated_at", 1789000000}, {"modules", {{"M3", m3}}}};
        // A failed ASSERT leaves this helper only; the calling test runs on and then fails on what
        // its screen shows.
        ASSERT_TRUE(FocusDiagnosticStore::save(stage, owner, report));
    }
    // Three of four right: both basic questions, but one of the two applied ones. That split gives
    // the verdict of encouraging basics with application still to be consolidated, which
    // DiagnosticVerdictsBelongToTheirLearner expects word for word.
    static json m3_row() {
        json ids = json::array();
        for (int i = 1; i <= 4; ++i) ids.push_back("m3-" + std::to_string(i));
        return FocusDiagnosticStore::classify({{"total", 4}, {"correct", 3}, {"basic_total", 2}, {"basic_correct", 2},
                                               {"applied_total", 2}, {"applied_correct", 1}, {"question_ids", ids}});
    }
    // Writes the whole record of today in one go, replacing what an earlier call or an opened
    // screen left there. The values are not checked, so a test can also pass damaged ones such as
    // {"mastery": "many"}.
    void journey(qint64 seconds, const json& kinds = json::object(), const json& modules = json::object(), int sessions = 2) {
        write_data(QString::fromLatin1(FocusJourneyTracker::SAVE_PATH),
                   JsonFile::dump_compact(json{{"day", day().toStdString()}, {"seconds", seconds}, {"sessions", sessions},
                                           {"kinds", kinds}, {"modules", modules}}));
    }
    // Review records of a card: seen views, right answers and error reasons in order.
    void reasons(const QString& id, const std::vector<std::pair<QString, int>>& counts) {
        auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
        // A card without a record first gets one wrong answer, which counts as a view and lowers
        // the module's accuracy. A card already reviewed gets no extra view, so call review()
        // before this when exact figures matter.
        if (!srs->has_record(id)) srs->record_result(id, false);
        for (const auto& [reason, n] : counts)
            for (int i = 0; i < n; ++i) srs->record_error_type(id, reason);
    }
};

TEST_F(FocusScreensTest, ModulesByYearAndStream) {
    const QStringList science = {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8"};
    const QStringList middle = {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "M10", "M11", "M12"};
    // skills stands for both the skills and the chain button, diagnostic for both the diagnostic
    // and the mastery button. The two flags differ for 3AS lettres_philo, which has the diagnostic
    // pair but not the skills pair. The 2AS row expects the modules and the title of 4AM.
    const struct Case {
        const char* year;
        const char* stream;
        QStringList modules;
        bool skills;
        bool diagnostic;
        const char* title;
    } cases[] = {
        {"3AS", "experimental_sciences", science + QStringList{"MR"}, true, true, "🎯 وضع التركيز — 3AS"},
        {"3AS", "technical_math", science + QStringList{"M9", "MR"}, true, true, "🎯 وضع التركيز — 3AS"},
        {"3AS", "lettres_philo", {"MR"}, false, true, "🎯 وضع التركيز — 3AS"},
        {"1AS", "science_core", {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8"}, false, false, "🎯 وضع التركيز — 1AS"},
        {"4AM", "", middle, false, false, "🎯 وضع التركيز — 4AM"},
        {"2AS", "mathematics", middle, false, false, "🎯 وضع التركيز — 4AM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + c.stream);
        learner(QString::fromLatin1(c.year), QString::fromLatin1(c.stream));
        auto* screen = open_as<FocusModuleScreen>(FocusModuleScreen::PATH);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(module_ids(screen), c.modules);
        EXPECT_EQ(text(screen, "FocusTitle"), QString::fromUtf8(c.title));
        // This button names the learner's own year, not the level whose modules are shown: for 2AS
        // the title says 4AM while the button says 2AS.
        EXPECT_EQ(text(screen, "ProgramSkillsButton"), QStringLiteral("مهارات حسب البرنامج — ") + QString::fromLatin1(c.year));
        EXPECT_EQ(screen->findChild<QAbstractButton*>("SkillsButton") != nullptr, c.skills);
        EXPECT_EQ(screen->findChild<QAbstractButton*>("ChainButton") != nullptr, c.skills);
        EXPECT_EQ(screen->findChild<QAbstractButton*>("DiagnosticButton") != nullptr, c.diagnostic);
        EXPECT_EQ(screen->findChild<QAbstractButton*>("MasteryButton") != nullptr, c.diagnostic);
        // The expected title is taken from the first module of the shown level, so 2AS is compared
        // with the 4AM list. Where M1 is not open, as for lettres_philo, the button must be
        // missing altogether.
        EXPECT_EQ(text(screen, "Module_M1"), c.modules.first() == "M1" ? QStringLiteral("M1  ·  ") + FocusModules::for_level(FocusModules::shown_level(c.year)).first().title
                                                                       : QStringLiteral("<none>"));
        expect_sound(screen);
        back();
    }
    learner(QStringLiteral("3AS"), QStringLiteral("technical_math"));
    EXPECT_EQ(text(open(FocusModuleScreen::PATH), "Module_M9"), QStringLiteral("M9  ·  الحساب في Z — رياضيات وتقني رياضي"));
}

TEST_F(FocusScreensTest, DiagnosticVerdictsBelongToTheirLearner) {
    save_report(m3_row());
    auto* screen = open_as<FocusModuleScreen>(FocusModuleScreen::PATH);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(text(screen, "Module_M3"),
              QStringLiteral("M3  ·  الاشتقاقية ودراسة الدوال  —  أساسيات مشجعة؛ يحتاج التطبيق إلى تثبيت"));
    // The report has no M2 row, so the title stands alone, without a dash and a verdict.
    EXPECT_EQ(text(screen, "Module_M2"), QStringLiteral("M2  ·  النهايات والاستمرارية"));
    EXPECT_EQ(text(screen, "DiagnosticButton"), QStringLiteral("🧭 إعادة الاختبار التشخيصي"));
    expect_sound(screen);

    // Another stream is another learner context: the report is not theirs.
    learner(QStringLiteral("3AS"), QStringLiteral("technical_math"));
    screen = open_as<FocusModuleScreen>(FocusModuleScreen::PATH);
    EXPECT_EQ(text(screen, "Module_M3"), QStringLiteral("M3  ·  الاشتقاقية ودراسة الدوال"));
    EXPECT_EQ(text(screen, "DiagnosticButton"), QStringLiteral("🧭 ابدأ الاختبار التشخيصي الذكي"));

    // A damaged file reads as no report.
    learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    // The path depends on the current learner, so the switch back to mathematics has to come
    // first. Otherwise the loop would damage the technical_math file and the good report would go
    // unread.
    const QString path = FocusDiagnosticStore::path_of(AdaptiveChainStore::context(stage));
    // Three kinds of damage: JSON cut off in the middle, valid JSON that is an array and not an
    // object, and 40000 bytes that do not parse at all.
    for (const QByteArray& bytes : {QByteArray("{\"schema\":2,\"modules\":"), QByteArray("[]"), QByteArray(40000, '{')}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // QFile buffers its writes; closing puts the bytes on disk before the screen opens and
        // reads them.
        file.close();
        screen = open_as<FocusModuleScreen>(FocusModuleScreen::PATH);
        EXPECT_EQ(text(screen, "DiagnosticButton"), QStringLiteral("🧭 ابدأ الاختبار التشخيصي الذكي"));
        EXPECT_EQ(text(screen, "Module_M3"), QStringLiteral("M3  ·  الاشتقاقية ودراسة الدوال"));
    }

    // Calls the lookup directly for rows the store would not write. M3 has a label and returns it;
    // M4 is a row without a label, M5 is no object and M6 is absent, and all three give an empty
    // string, as does a report that is an array.
    const json report = {{"modules", {{"M3", {{"label", "x"}}}, {"M4", {{"total", 2}}}, {"M5", "broken"}}}};
    EXPECT_EQ(FocusModuleScreen::_diagnostic_status(report, "M3"), QStringLiteral("x"));
    for (const char* module : {"M4", "M5", "M6"}) EXPECT_EQ(FocusModuleScreen::_diagnostic_status(report, module), QString());
    EXPECT_EQ(FocusModuleScreen::_diagnostic_status(json::array(), "M3"), QString());
}

TEST_F(FocusScreensTest, ModuleButtonsHandTheQuizItsModule) {
    const struct Case {
        const char* year;
        const char* button;
        const char* level;
        const char* title;
    } cases[] = {
        {"3AS", "Module_MR", "3AS", "مسار BAC الكبير — مراجعة مركبة"},
        {"2AS", "Module_M2", "4AM", "مبرهنة طالس وتطبيقاتها"},
        {"1AS", "Module_M5", "1AS", "الحساب المثلثي"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        learner(QString::fromLatin1(c.year), QStringLiteral("mathematics"));
        QWidget* screen = open(FocusModuleScreen::PATH);
        screen->findChild<QAbstractButton*>(QString::fromLatin1(c.button))->click();
        // Read before settle(): the level, module and title must be in place as soon as the button
        // is pressed, ahead of the quiz screen that uses them. The 2AS learner hands over 4AM, the
        // level whose modules are shown.
        EXPECT_EQ(FocusQuizGame::selected_level(), QString::fromLatin1(c.level));
        // mid(7) cuts off "Module_", so "Module_MR" leaves "MR".
        EXPECT_EQ(FocusQuizGame::selected_module(), QString::fromLatin1(c.button).mid(7));
        EXPECT_EQ(FocusQuizGame::selected_title(), QString::fromUtf8(c.title));
        settle();
        EXPECT_EQ(current_path(), FocusQuizGame::PATH);
        back();
    }
}

TEST_F(FocusScreensTest, ASecondPressDuringTheChangeKeepsTheFirstModule) {
    QWidget* screen = open(FocusModuleScreen::PATH);
    screen->findChild<QAbstractButton*>("Module_M2")->click();
    // No frame runs between the presses, so the change begun by M2 is still under way and the old
    // screen can still be pressed. If a later press were taken, the quiz would carry M5, or the
    // mastery map would open in its place.
    screen->findChild<QAbstractButton*>("Module_M5")->click();
    screen->findChild<QAbstractButton*>("MasteryButton")->click();
    // Back pressed while the change runs does not strand the choice either.
    back();
    EXPECT_EQ(current_path(), FocusQuizGame::PATH);
    EXPECT_EQ(FocusQuizGame::selected_module(), QStringLiteral("M2"));
    EXPECT_EQ(FocusQuizGame::selected_title(), QStringLiteral("النهايات والاستمرارية"));
}

TEST_F(FocusScreensTest, ModuleStatistics) {
    deck("3AS_FOCUS_M1", focus_cards("M1", 20));
    // 4 practised cards, 10 views and 8 right in all.
    review("M1-0", 4, 4);
    review("M1-1", 2, 2);
    review("M1-2", 2, 1);
    review("M1-3", 2, 1);
    FocusModules::Stats s = FocusModules::module_stats("M1");
    // Accuracy is right answers over views, 8 / 10 = 0.8, and coverage is practised cards over the
    // deck, 4 / 20 = 0.2. The mastery of 0.62 fits 0.7 × 0.8 + 0.3 × 0.2.
    EXPECT_DOUBLE_EQ(s.accuracy, 0.8);
    EXPECT_DOUBLE_EQ(s.coverage, 0.2);
    EXPECT_NEAR(s.mastery, 0.62, 1e-12);

    deck("3AS_FOCUS_M2", focus_cards("M2", 6));
    review("M2-0", 3, 3);
    s = FocusModules::module_stats("M2");
    // One card of six, always right: 0.7 × 1 + 0.3 × 1/6 = 0.75. MasteryMapCards expects the
    // success colour for these same records, so the sum must not land a hair below.
    EXPECT_EQ(s.mastery, 0.75);  // exactly, in double
    // On paper these weights give 0.75 here too, but rounding in double ends just under it. The
    // pair of checks pins the order of the arithmetic: rewriting the formula in an equivalent form
    // can break one of them.
    EXPECT_LT(FocusModules::mastery_of(0.75, 0.75), 0.75);
    EXPECT_TRUE(s.top_error.isEmpty());

    // Ties keep the reason met first; a count of 0 or no number never wins.
    deck("3AS_FOCUS_M4", focus_cards("M4", 3));
    reasons("M4-0", {{"calculation", 3}});
    reasons("M4-1", {{"sign", 3}});
    EXPECT_EQ(FocusModules::module_stats("M4").top_error, QStringLiteral("calculation"));
    // Counts are added up over the module's cards: sign now has 3 from M4-1 and 1 from M4-2, and 4
    // beats the 3 of calculation, although calculation was met first.
    reasons("M4-2", {{"sign", 1}});
    EXPECT_EQ(FocusModules::module_stats("M4").top_error, QStringLiteral("sign"));

    // An empty or missing deck counts as one card: all zero.
    deck("3AS_FOCUS_M5", json::array());
    // M5 has an empty deck and M6 none. Dividing by a count of zero would give NaN, which is
    // unequal to 0.0 and would fail here.
    for (const char* module : {"M5", "M6"}) {
        s = FocusModules::module_stats(module);
        EXPECT_EQ(s.mastery, 0.0);
        EXPECT_EQ(s.coverage, 0.0);
        EXPECT_TRUE(s.top_error.isEmpty());
    }
}

TEST_F(FocusScreensTest, MasteryMapCards) {
    deck("3AS_FOCUS_M1", focus_cards("M1", 20));
    review("M1-0", 4, 4);
    review("M1-1", 2, 2);
    review("M1-2", 2, 1);
    review("M1-3", 2, 1);
    // M1-2 was reviewed above, so this adds a reason but no view. On an unseen card it would add a
    // wrong answer, and the accuracy would drop from 8/10 to 8/11.
    reasons("M1-2", {{"sign", 1}});
    deck("3AS_FOCUS_M2", focus_cards("M2", 6));
    review("M2-0", 3, 3);
    auto* map = open_as<FocusMasteryScreen>(FocusMasteryScreen::PATH);
    ASSERT_NE(map, nullptr);
    QWidget* m1 = map->findChild<QWidget*>("Card_M1");
    QWidget* m2 = map->findChild<QWidget*>("Card_M2");
    ASSERT_TRUE(m1 && m2);
    EXPECT_EQ(text(m1, "CardTitle"), QStringLiteral("M1 · المتتاليات العددية"));
    EXPECT_EQ(text(m1, "CardFigures"), QStringLiteral("الإتقان 62% · التغطية 20% · الدقة 80%"));
    EXPECT_EQ(text(m1, "CardError"), QStringLiteral("أكثر خطأ متكرر: خطأ في الإشارة"));
    EXPECT_EQ(m1->findChild<QProgressBar*>()->value(), 62);
    // 62% keeps the primary colour while the 75% of M2 takes the success colour, so the change
    // lies above 62 and no higher than 75.
    EXPECT_EQ(fill(m1->findChild<QProgressBar*>()), Palette::C_PRIMARY);
    EXPECT_EQ(fill(m2->findChild<QProgressBar*>()), Palette::C_SUCCESS);
    // M2 has no error reason on record, so its card leaves the line out instead of showing an
    // empty one.
    EXPECT_EQ(text(m2, "CardError"), QStringLiteral("<none>"));
    EXPECT_NE(map->findChild<QWidget*>("Card_M9"), nullptr);
    // M3 alone carries the chain rule: never practised reads as not assessed.
    QWidget* m3 = map->findChild<QWidget*>("Card_M3");
    EXPECT_EQ(text(m3, "ChainStatus"), QStringLiteral("التقدم في قاعدة السلسلة: لم تُقيَّم بعد"));
    EXPECT_EQ(m1->findChild<QLabel*>("ChainStatus"), nullptr);
    // Searched over the whole map, this shows that the chain button is not repeated on the other
    // cards.
    EXPECT_EQ(map->findChildren<QAbstractButton*>("ChainButton").size(), 1);
    expect_sound(map);

    m1->findChild<QAbstractButton*>("RemedialButton")->click();
    settle();
    EXPECT_EQ(current_path(), FocusQuizGame::PATH);
    EXPECT_EQ(FocusQuizGame::selected_level(), QStringLiteral("3AS"));
    EXPECT_EQ(FocusQuizGame::selected_module(), QStringLiteral("M1"));
    EXPECT_EQ(FocusQuizGame::selected_title(), QStringLiteral("المتتاليات العددية"));
}

TEST_F(FocusScreensTest, MasteryMapByStreamAndChainState) {
    // The map has one card fewer than the module screen has buttons for the same stream: 8 against
    // 9 for experimental_sciences, 9 against 10 for technical_math.
    for (const auto& [stream, cards] : {std::pair{"experimental_sciences", 8}, {"mathematics", 9}, {"technical_math", 9}}) {
        SCOPED_TRACE(stream);
        learner(QStringLiteral("3AS"), QString::fromLatin1(stream));
        QWidget* map = open(FocusMasteryScreen::PATH);
        int shown = 0;
        for (auto* w : map->findChildren<QWidget*>())
            if (w->objectName().startsWith(QStringLiteral("Card_"))) ++shown;
        EXPECT_EQ(shown, cards);
    }
    // An unreadable chain-rule state leaves the line out; the button stays.
    learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    const QString key = AdaptiveChainStore::context(stage);
    // section(..., -2) keeps the last two parts of the path, so a/b/c.json becomes b/c.json, the
    // relative name that write_data is given here.
    write_data(AdaptiveChainStore::state_path(key).section(QLatin1Char('/'), -2), "{broken");
    QWidget* map = open(FocusMasteryScreen::PATH);
    EXPECT_EQ(map->findChild<QLabel*>("ChainStatus"), nullptr);
    EXPECT_NE(map->findChild<QAbstractButton*>("ChainButton"), nullptr);
}

TEST_F(FocusScreensTest, TheMapCountsOneMasterySessionADay) {
    journey(120, {{"focus", 1}}, json::object(), 1);
    open(FocusMasteryScreen::PATH);
    open(FocusMasteryScreen::PATH);
    json day = FocusJourneyTracker::load_today();
    // The first opening adds the mastery entry and raises sessions from 1 to 2; the second finds
    // the entry and changes nothing. The studied seconds stay as they were, because looking at the
    // map is not study time.
    EXPECT_EQ(day["kinds"]["mastery"], 1);
    EXPECT_EQ(day["sessions"], 2);
    EXPECT_EQ(day["seconds"], 120);
    // A damaged count is no count: the opening is counted.
    journey(0, {{"mastery", "many"}});
    open(FocusMasteryScreen::PATH);
    EXPECT_EQ(FocusJourneyTracker::load_today()["kinds"]["mastery"], 1);
}

TEST_F(FocusScreensTest, JourneyProgress) {
    // Minutes are rounded down: 899 seconds read as 14, and 900 is the first value that reaches
    // the goal. rest stands for both signs of a reached goal, the success colour and the rest
    // label.
    const struct Case {
        qint64 seconds;
        const char* status;
        bool rest;
    } cases[] = {{899, "درست 14 من 15 دقيقة · 2 جلسات", false},
                 {900, "درست 15 من 15 دقيقة · 2 جلسات", true},
                 {3600, "درست 60 من 15 دقيقة · 2 جلسات", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        journey(c.seconds);
        QWidget* screen = open(StudyJourneyScreen::PATH);
        auto* bar = screen->findChild<QProgressBar*>("JourneyBar");
        // The bar stops at its full 900 while the text goes on counting: 3600 seconds fill the bar
        // and still read as 60 minutes.
        EXPECT_EQ(bar->value(), std::min<qint64>(c.seconds, 900));
        EXPECT_EQ(fill(bar), c.rest ? Palette::C_SUCCESS : Palette::C_PRIMARY);
        EXPECT_EQ(text(screen, "JourneyStatus"), QString::fromUtf8(c.status));
        EXPECT_EQ(screen->findChild<QLabel*>("JourneyRest") != nullptr, c.rest);
        expect_sound(screen);
    }
    // A damaged day reads as nothing studied.
    write_data(QString::fromLatin1(FocusJourneyTracker::SAVE_PATH),
               JsonFile::dump_compact(json{{"day", day().toStdString()}, {"seconds", "lots"}, {"sessions", -4}, {"kinds", 3}}));
    // Seconds given as text and a negative session count both show as 0, and a kinds value that is
    // no object does not keep the screen from opening.
    QWidget* screen = open(StudyJourneyScreen::PATH);
    EXPECT_EQ(text(screen, "JourneyStatus"), QStringLiteral("درست 0 من 15 دقيقة · 0 جلسات"));
}

TEST_F(FocusScreensTest, WeakestModule) {
    for (int m = 1; m <= 9; ++m) {
        const std::string id = "M" + std::to_string(m);
        deck(QString::fromStdString("3AS_FOCUS_" + id), focus_cards(id, 2));
    }
    // No records: every score is 0, M1 first.
    EXPECT_EQ(StudyJourneyScreen::_weakest_module(), QStringLiteral("M1"));
    for (int m = 1; m <= 9; ++m) review(QStringLiteral("M%1-0").arg(m), 2, 2);
    // review() adds to what is there: after two right answers, two wrong ones leave M4 and M6 at 2
    // of 4, while the other modules stay at 2 of 2.
    review("M4-0", 2, 0);  // M4 and M6 tie lowest: the earlier wins
    review("M6-0", 2, 0);
    EXPECT_EQ(StudyJourneyScreen::_weakest_module(), QStringLiteral("M4"));
    // M9 is the weakest only where the stream opens it.
    review("M9-0", 30, 0);
    EXPECT_EQ(StudyJourneyScreen::_weakest_module(), QStringLiteral("M9"));
    learner(QStringLiteral("3AS"), QStringLiteral("experimental_sciences"));
    EXPECT_EQ(StudyJourneyScreen::_weakest_module(), QStringLiteral("M4"));
    // No module open at all: M1.
    learner(QStringLiteral("3AS"), QStringLiteral("lettres_philo"));
    EXPECT_EQ(StudyJourneyScreen::_weakest_module(), QStringLiteral("M1"));
}

TEST_F(FocusScreensTest, JourneySteps) {
    deck("3AS_FOCUS_M1", focus_cards("M1", 2));
    deck("3AS_FOCUS_M2", focus_cards("M2", 2));
    review("M1-0", 2, 2);  // M2 is the weakest
    // A focus session in M1 marks no step: step 2 asks for the weakest module, which is M2 here.
    // M3 and those after it have no deck and score 0 as well, so M2 wins as the earliest.
    journey(300, {{"focus", 1}}, {{"M1", 1}});
    QWidget* screen = open(StudyJourneyScreen::PATH);
    for (const char* step : {"Step1", "Step2", "Step3", "Step4"}) {
        SCOPED_TRACE(step);
        QWidget* pane = screen->findChild<QWidget*>(step);
        ASSERT_NE(pane, nullptr);
        EXPECT_FALSE(pane->property("done").toBool());
        EXPECT_EQ(text(pane, "StepButton"), QStringLiteral("ابدأ"));
    }
    EXPECT_EQ(text(screen->findChild<QWidget*>("Step2"), "StepTitle"), QStringLiteral("2. ركّز على أضعف محور: النهايات والاستمرارية"));

    // Today's mission, the weakest module, the map and a finished MR quiz mark all four.
    write_data(DailyFocusMissionGame::save_name(), JsonFile::dump_compact(json{{"day", day().toStdString()}}));
    journey(600, {{"focus", 1}, {"mastery", 1}, {"bac", 1}}, {{"M2", 1}, {"MR", 1}});
    screen = open(StudyJourneyScreen::PATH);
    for (const char* step : {"Step1", "Step2", "Step3", "Step4"}) {
        SCOPED_TRACE(step);
        QWidget* pane = screen->findChild<QWidget*>(step);
        EXPECT_TRUE(pane->property("done").toBool());
        EXPECT_TRUE(text(pane, "StepTitle").startsWith(QStringLiteral("✅ ")));
        EXPECT_EQ(text(pane, "StepButton"), QStringLiteral("أعد النشاط"));
    }
    expect_sound(screen);

    // Steps stay available: the Bac challenge opens the MR quiz.
    screen->findChild<QWidget*>("Step4")->findChild<QAbstractButton*>("StepButton")->click();
    settle();
    EXPECT_EQ(current_path(), FocusQuizGame::PATH);
    EXPECT_EQ(FocusQuizGame::selected_module(), QStringLiteral("MR"));
    // The title belongs to the caller: the module screen opens the same MR quiz under a longer
    // one.
    EXPECT_EQ(FocusQuizGame::selected_title(), QStringLiteral("مسار BAC الكبير"));
}

TEST_F(FocusScreensTest, StepFourNeedsAFinishedBacQuiz) {
    // The quiz alone: the chapter self-assessment page is the lessons' own.
    Services::remove(QStringLiteral("ChapterConfidence"));
    deck("3AS_FOCUS_MR", focus_cards("MR", 2));
    QWidget* screen = open(StudyJourneyScreen::PATH);
    EXPECT_FALSE(screen->findChild<QWidget*>("Step4")->property("done").toBool());
    screen->findChild<QWidget*>("Step4")->findChild<QAbstractButton*>("StepButton")->click();
    settle();
    auto* quiz = qobject_cast<FocusQuizGame*>(current());
    ASSERT_NE(quiz, nullptr);
    // A fixed seed makes the quiz's random choices the same on each run.
    quiz->seed_random(7);
    // Left before the end: nothing counts.
    answer(quiz, true);
    back();
    // One answer was given and the quiz left, so the step must still be open; being started or
    // partly answered is not enough.
    EXPECT_FALSE(open(StudyJourneyScreen::PATH)->findChild<QWidget*>("Step4")->property("done").toBool());
    open(StudyJourneyScreen::PATH)->findChild<QWidget*>("Step4")->findChild<QAbstractButton*>("StepButton")->click();
    settle();
    quiz = qobject_cast<FocusQuizGame*>(current());
    ASSERT_NE(quiz, nullptr);
    // The deck holds two cards; the limit of four rounds keeps a quiz that never finishes from
    // hanging the test, and the ASSERT after the loop reports it.
    for (int round = 0; round < 4 && !quiz->_finished; ++round) {
        answer(quiz, true);
        QAbstractButton* next = nullptr;
        // The next button appears some time after the answer. The loop looks for it, waits half a
        // second and looks again, for ten seconds at most, and leaves the pointer null if it never
        // comes.
        for (int i = 0; i < 20 && !(next = quiz->findChild<QAbstractButton*>(QStringLiteral("NextButton"))); ++i) seconds(0.5);
        ASSERT_NE(next, nullptr);
        next->click();
        frames(2);
    }
    ASSERT_TRUE(quiz->_finished);
    back();
    EXPECT_TRUE(open(StudyJourneyScreen::PATH)->findChild<QWidget*>("Step4")->property("done").toBool());
}

TEST_F(FocusScreensTest, WithoutACurriculumEveryModuleIsOpen) {
    // With the curriculum in place this stream opens MR alone, as ModulesByYearAndStream shows.
    // The full list, with M9 and the skills buttons, can therefore come only from the missing
    // service.
    learner(QStringLiteral("3AS"), QStringLiteral("lettres_philo"));
    Services::remove(QStringLiteral("Curriculum"));
    QWidget* screen = open(FocusModuleScreen::PATH);
    EXPECT_EQ(module_ids(screen), QStringList({"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "MR"}));
    EXPECT_NE(screen->findChild<QAbstractButton*>("SkillsButton"), nullptr);
    EXPECT_NE(screen->findChild<QAbstractButton*>("ChainButton"), nullptr);
}

TEST_F(FocusScreensTest, LaysOutOnASmallPhoneInBothModes) {
    // The data brings out the optional parts, which make the pages longest: an error line on the
    // map, a verdict on the M3 button, and the rest label on the journey, which 900 seconds just
    // reach.
    deck("3AS_FOCUS_M1", focus_cards("M1", 4));
    review("M1-0", 3, 1);
    reasons("M1-0", {{"concept", 2}});
    save_report(m3_row());
    journey(900, {{"mastery", 1}}, {{"MR", 1}});
    stage->resize(360, 800);
    for (const bool light : {true, false}) {
        // The mode is set before the screens are opened, so each one is built in the mode it is
        // checked in.
        Services::get<Palette>(QStringLiteral("Palette"))->set_light(light);
        for (const QString& path : {FocusModuleScreen::PATH, FocusMasteryScreen::PATH, StudyJourneyScreen::PATH}) {
            SCOPED_TRACE((path + (light ? " light" : " dark")).toStdString());
            expect_sound(open(path));
        }
    }
}
