#include "support/AppFixture.h"
#include "support/FakeServices.h"

#include "engine/Clock.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/SpacedRepetition.h"
#include "home/StudentDashboard.h"

#include <QLabel>
#include <QTimeZone>

namespace {

using Dash = StudentDashboard;

// 2026-09-15 08:00 in Algiers, the fixture's clock.
const QDate kToday(2026, 9, 15);
// Gives Unix seconds for a local time in September 2026. Algiers is one hour ahead of UTC, so
// local(16, 0, 30) is 23:30 UTC on the 15th; a chart that split days at UTC midnight would put it
// on the wrong day.
double local(int day, int hour, int minute = 0) {
    return double(QDateTime(QDate(2026, 9, day), QTime(hour, minute), QTimeZone("Africa/Algiers")).toSecsSinceEpoch());
}

class DashboardTest : public StageFixture {
protected:
    // The base set-up comes first because it provides the Profile service used here. The year 1AS
    // decides which cards the chapter and weak lists may show.
    void SetUp() override {
        StageFixture::SetUp();
        profile()->set_identity(QStringLiteral("أمينة"), QStringLiteral("1AS"), QStringLiteral("science_core"));
    }
    static PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>("Profile"); }
    static SpacedRepetitionManager* srs() { return Services::get<SpacedRepetitionManager>("SRS"); }
    // Builds the screen from the records present now, so a test writes its records before calling
    // this.
    Dash* open() {
        auto* screen = new Dash;
        stage->add_screen(screen);
        stage->set_current_screen(screen);
        return screen;
    }
    // Searches inside the named card, because the label name "Value" is shared by the figure
    // cards.
    static QString figure(Dash* s, const char* name) {
        return s->findChild<QWidget*>(name)->findChild<QLabel*>("Value")->text();
    }
    static QStringList texts(QWidget* w) {
        QStringList out;
        for (auto* l : w->findChildren<QLabel*>()) out << l->text();
        return out;
    }
    // The charts expose their numbers as a dynamic property, so they can be checked without
    // reading any drawing.
    static QList<int> series(Dash* s, const char* chart) { return s->findChild<QWidget*>(chart)->property("series").value<QList<int>>(); }
};

// The fixture's clock: Algiers time, where UTC midnight and noon fall within the local day.
class DashboardSeries : public AppFixture {};

TEST_F(DashboardSeries, DueDaysRunFromLocalMidnight) {
    struct Case {
        const char* name;
        double due;
        int day;  // -1: not on the chart
    } cases[] = {
        {"overdue by three days", local(12, 9), 0},
        {"later today", local(15, 23, 30), 0},
        {"just after midnight", local(16, 0, 30), 1},
        {"tomorrow morning", local(16, 9), 1},
        {"the last day shown", local(28, 23), 13},
        {"the day after the chart", local(29, 0, 10), -1},
        {"twenty days ahead", local(15, 8) + 20 * 86400.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a single due time, so at most one day of the result may hold a 1.
        const QVector<int> s = Dash::due_series({c.due}, kToday);
        ASSERT_EQ(s.size(), Dash::DAYS);
        // A day of -1 matches no index, so such a case requires all days to be 0. The 28th is 13
        // days after the 15th and takes the last place; the 29th would be index 14 and falls off.
        // Overdue cards are gathered in day 0.
        for (int i = 0; i < Dash::DAYS; ++i) EXPECT_EQ(s[i], i == c.day ? 1 : 0) << "day " << i;
    }
}

TEST_F(DashboardSeries, XpRunsFromThirteenDaysAgoToToday) {
    // Fourteen days ending on the 15th begin on the 2nd. The 99 points of the 1st must drop out,
    // which the sum shows: 12 + 5 + 30 = 47. The 10th is eight days after the 2nd, hence index 8.
    const QVariantMap days{{"2026-09-15", 30}, {"2026-09-02", 12}, {"2026-09-01", 99}, {"2026-09-10", 5}};
    const QVector<int> s = Dash::xp_series(days, kToday);
    ASSERT_EQ(s.size(), 14);
    EXPECT_EQ(s.first(), 12);
    EXPECT_EQ(s.last(), 30);
    EXPECT_EQ(s[8], 5);
    EXPECT_EQ(std::accumulate(s.begin(), s.end(), 0), 47);
    // Labels are day and month without leading zeros, and start from the first day given.
    const QStringList labels = Dash::day_labels(kToday.addDays(-13));
    EXPECT_EQ(labels.first(), QStringLiteral("2/9"));
    EXPECT_EQ(labels.last(), QStringLiteral("15/9"));
}

TEST(DashboardText, ShortQuestionsAndBands) {
    const QString sixty(60, QChar(0x0628));
    struct Case {
        QString in, out;
    } shorten[] = {
        {sixty, sixty},
        {sixty + "x", QString(59, QChar(0x0628)) + "…"},
        {"  سطر\nثانٍ \r\n", "سطر ثانٍ"},
    };
    // Sixty characters are still kept whole. Sixty-one are cut to 59 plus the ellipsis, so the
    // result is again 60 long. Line breaks and runs of blanks become one space, and the ends are
    // trimmed.
    for (const Case& c : shorten) EXPECT_EQ(Dash::short_question(c.in), c.out) << c.in.toStdString();
    struct Band {
        double ratio;
        const char* band;
        const char* percent;
    } bands[] = {{1.0, "green", "100"}, {0.8, "green", "80"}, {0.79, "amber", "79"}, {0.5, "amber", "50"},
                 {0.49, "red", "49"},   {0.125, "red", "13"}, {0.0, "red", "0"}};
    // Both limits belong to the better band: 0.8 is green and 0.5 is amber. Percentages are
    // rounded, so 0.125 reads 13.
    for (const Band& b : bands) {
        EXPECT_EQ(Dash::band(b.ratio), QString::fromLatin1(b.band)) << b.ratio;
        EXPECT_EQ(Dash::percent_text(b.ratio), QString::fromLatin1(b.percent)) << b.ratio;
    }
}

// A weak card's question in plain text: its formula isolated left to right, the sentence's
// punctuation and the ellipsis of a cut outside the isolate, and a limit without an underscore.
TEST_F(DashboardTest, QuestionsKeepTheirPunctuationOutsideTheFormula) {
    // The Unicode marks that open a left-to-right isolate and close it again. They are invisible,
    // so the expected texts spell them out.
    const QString lri(QChar(0x2066)), pdi(QChar(0x2069));
    EXPECT_EQ(Dash::short_question(QString::fromUtf16(u"احسب $\\lim_{x\\to 0}\\frac{\\sin x}{x}$.")),
              QString::fromUtf16(u"احسب ") + lri + "lim(x→ 0) (sin  x)/x" + pdi + ".");
    const QString arabic(50, QChar(0x0628));
    // The plain text would be 50 + 1 + 13 + 1 = 65 characters, so the cut falls inside the
    // formula. The isolate must still be closed before the ellipsis; left open, it would reach to
    // the end of the paragraph.
    const QString cut = Dash::short_question(arabic + " $x+1=2+3+4+5+6$.");
    EXPECT_EQ(cut, arabic + ' ' + lri + "x+1=2+3" + pdi + QStringLiteral("…"));
    // A formula with brackets stays whole in its isolate, its brackets with it: "PGCD(a;b)=1", never
    // "PGCD(a;b(" with the closing one mirrored outside.
    const struct {
        const char16_t* in;
        const char16_t* out;
    } formulas[] = {
        {u"إذا كان $a$ يقسم $bc$ و $PGCD(a;b)=1$ فإن:", u"إذا كان\u2066 a \u2069يقسم\u2066 bc \u2069و\u2066 PGCD(a;b)=1 \u2069فإن:"},
        {u"إذا كان العدد $b$ قاسمًا للعدد $a$ فإن $PGCD(a;b)$ يساوي:",
         u"إذا كان العدد\u2066 b \u2069قاسمًا للعدد\u2066 a \u2069فإن\u2066 PGCD(a;b) \u2069يساوي:"},
    };
    for (const auto& f : formulas) EXPECT_EQ(Dash::short_question(QString::fromUtf16(f.in)), QString::fromUtf16(f.out));
}

TEST_F(DashboardTest, WithoutRecordsEveryBlockShowsItsEmptyState) {
    Dash* screen = open();
    EXPECT_EQ(figure(screen, "FigureCards"), "0");
    EXPECT_EQ(figure(screen, "FigureDue"), "0");
    EXPECT_TRUE(texts(screen->findChild<QWidget*>("AccuracyBlock")).contains(
        QStringLiteral("لا توجد بيانات بعد — أجب عن بعض البطاقات لرؤية دقّتك.")));
    EXPECT_TRUE(texts(screen->findChild<QWidget*>("WeakList")).contains(QStringLiteral("ممتاز! لا توجد بطاقات ضعيفة حاليًا. ")));
    const QList<int> due = series(screen, "DueChart");
    ASSERT_EQ(due.size(), 14);
    EXPECT_GT(due[0], 0);  // every multiple-choice card without a record is due now
    // Starts after the first entry: with no records nothing is scheduled ahead, so all later days
    // must be empty.
    EXPECT_EQ(std::accumulate(due.begin() + 1, due.end(), 0), 0);
    EXPECT_EQ(screen->findChild<QLabel*>("Subtitle")->text(), QStringLiteral("أمينة • 1AS"));
}

TEST_F(DashboardTest, ChaptersAndWeakCardsKeepToTheLearnersYear) {
    // Two wrong answers and one right one give 3 seen and 1 correct, shown as 33%, which is below
    // 0.5 and therefore red.
    srs()->record_result("1AS_M1_002", false);
    srs()->record_result("1AS_M1_002", false);
    srs()->record_result("1AS_M1_002", true);
    // The same error type twice, so that it shows up as the card's recurring reason.
    srs()->record_error_type("1AS_M1_002", "sign");
    srs()->record_error_type("1AS_M1_002", "sign");
    srs()->record_result("3AS_M1_001", false);  // another year: counted as a record only
    Dash* screen = open();
    // This figure counts records of any year, so the 3AS card is included here but not in the rows
    // below.
    EXPECT_EQ(figure(screen, "FigureCards"), "2");
    const auto rows = Dash::accuracy_rows();
    // Fatal on purpose: the lines below index the first row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, QStringLiteral("الأعداد والحساب الحرفي"));
    EXPECT_EQ(rows[0].seen, 3);
    EXPECT_EQ(rows[0].correct, 1);
    const QLabel* accuracy = screen->findChild<QWidget*>("AccuracyBlock")->findChild<QLabel*>("AccuracyFigure");
    EXPECT_EQ(accuracy->text(), QStringLiteral("33%  (1/3)"));
    EXPECT_EQ(accuracy->property("band").toString(), "red");
    const auto weak = Dash::weak_rows();
    ASSERT_EQ(weak.size(), 1u);
    EXPECT_EQ(weak[0].card_id, "1AS_M1_002");
    EXPECT_EQ(weak[0].reason, QStringLiteral("خطأ في الإشارة"));
    const QString shown = screen->findChild<QWidget*>("WeakList")->findChild<QLabel*>("WeakQuestion")->text();
    // The label joins the question and its reason with a line break, so both must come from the
    // same row.
    EXPECT_EQ(shown, weak[0].question + QStringLiteral("\nالسبب المتكرر: خطأ في الإشارة"));
}

TEST_F(DashboardTest, TheAdaptiveCardTakesTheNextStepOnlyForAnAdaptiveSkill) {
    struct Case {
        const char* kind;
        bool card_exists, card_shown;
    } cases[] = {{"adaptive_skill", true, true}, {"adaptive_skill", false, false}, {"guided_steps", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.card_exists ? " with the card" : " without the card"));
        // Registered before the screen opens, and local to this pass of the loop.
        FakeStudyBridge bridge(nlohmann::json{
            {"kind", c.kind}, {"title", "تدرّب على المشتقة"}, {"reason", "موعد مراجعة"}, {"actionable", true}, {"priority", 90}});
        Services::add("AdaptiveStudyBridge", &bridge);
        // Puts an empty widget in the place of the adaptive card's screen. Without an entry under
        // this path the dashboard has to fall back to plain text, even for an adaptive skill.
        if (c.card_exists) ScreenRegistry::instance().add("ui/AdaptiveStudyCard", [] { return new QWidget; });
        Dash* screen = open();
        EXPECT_EQ(screen->findChild<QWidget*>("AdaptiveDashboardCard") != nullptr, c.card_shown);
        const QLabel* text = screen->findChild<QLabel*>("NextStepText");
        // Exactly one of the two forms is shown: the adaptive card or the text, not both and not
        // neither.
        EXPECT_EQ(text != nullptr, !c.card_shown);
        if (text) EXPECT_EQ(text->text(), QStringLiteral("تدرّب على المشتقة. موعد مراجعة هذه توصية اختيارية؛ القرار لك."));
        // The screen goes first, while the bridge it was built with still exists. The registry
        // entry must go as well, or the second case would find the card left by the first.
        delete screen;
        ScreenRegistry::instance().remove("ui/AdaptiveStudyCard");
        Services::remove("AdaptiveStudyBridge");
    }
}

}  // namespace
