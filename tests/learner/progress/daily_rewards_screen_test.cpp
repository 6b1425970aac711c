/*
 * Drives the daily rewards screen through its widgets and compares the seven tiles, the button,
 * the status line and the XP paid with the profile's run of claims. A test first builds that run
 * by claiming through the profile and moving the shared clock, and only then opens the screen,
 * which has to show the state it finds. The last test checks the rule for a single tile without
 * any stage.
 */
#include "support/AppFixture.h"

#include "engine/Clock.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/progress/DailyRewardsScreen.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The helpers find widgets by object name, so RewardTile0 to RewardTile6, ClaimButton, StatusLine
// and Amount are names the screen has to keep.
class DailyRewardsTest : public StageFixture {
protected:
    // Looked up on each call and not stored, because the first test sets the fixture up anew for
    // every case and another removes the service.
    PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }
    // The cast comes before the multiplication because 25 days in milliseconds, 2,160,000,000, no
    // longer fit a 32-bit int.
    static void next_day(int days = 1) { Clock::instance().advance_ms(qint64(days) * 86400 * 1000); }
    DailyRewardsScreen* open() {
        auto* screen = new DailyRewardsScreen;
        stage->add_screen(screen);
        stage->set_current_screen(screen);
        return screen;
    }
    // Packs the tiles into seven letters, so a run of three claims with the fourth waiting reads
    // DDDT---. Any state other than done or today becomes a dash.
    static QString states(DailyRewardsScreen* s) {
        QStringList out;
        for (int i = 0; i < 7; ++i) {
            const QWidget* tile = s->findChild<QWidget*>(QStringLiteral("RewardTile%1").arg(i));
            const QString state = tile->property("tile_state").toString();
            out << (state == "done" ? "D" : state == "today" ? "T" : "-");
        }
        return out.join(QString());
    }
    static QPushButton* claim(DailyRewardsScreen* s) { return s->findChild<QPushButton*>(QStringLiteral("ClaimButton")); }
    static QString status(DailyRewardsScreen* s) { return s->findChild<QLabel*>(QStringLiteral("StatusLine"))->text(); }
    // Claims on `days` consecutive days, then moves on by `gap` days.
    void claim_run(int days, int gap) {
        for (int i = 0; i < days; ++i) {
            profile()->claim_daily_reward();
            next_day();
        }
        next_day(gap - 1);
    }
};

TEST_F(DailyRewardsTest, TilesAndTheOfferFollowTheCycle) {
    struct Case {
        const char* name;
        int claimed_days, gap;
        const char* before;
        const char* offer;
        const char* after;
        int amount;
    } cases[] = {
        {"first visit", 0, 1, "T------", "🎁  استلم \u206610 XP\u2069", "D------", 10},
        {"fourth day of a run", 3, 1, "DDDT---", "🎁  استلم \u206625 XP\u2069", "DDDD---", 25},
        {"after a missed day", 3, 2, "T------", "🎁  استلم \u206610 XP\u2069", "D------", 10},
        {"the day after day 7", 7, 1, "T------", "🎁  استلم \u206610 XP\u2069", "D------", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives every row a fresh profile and clock. Tearing down first keeps the calls paired
        // with the SetUp and TearDown that the test framework runs around the body.
        TearDown();
        SetUp();
        claim_run(c.claimed_days, c.gap);
        DailyRewardsScreen* screen = open();
        EXPECT_EQ(states(screen), QString::fromLatin1(c.before));
        EXPECT_EQ(claim(screen)->text(), QString::fromUtf8(c.offer));
        EXPECT_TRUE(claim(screen)->isEnabled());
        EXPECT_EQ(status(screen), QStringLiteral("مكافأتك بانتظارك اليوم!"));
        // Read just before the click, because claim_run has already been paid for the earlier
        // days.
        const int xp = profile()->student_xp();
        claim(screen)->click();
        EXPECT_EQ(states(screen), QString::fromLatin1(c.after));
        EXPECT_EQ(profile()->student_xp(), xp + c.amount);
        EXPECT_FALSE(claim(screen)->isEnabled());
        EXPECT_EQ(claim(screen)->text(), QStringLiteral("✅  تم الاستلام اليوم"));
        EXPECT_EQ(status(screen), QStringLiteral("🎉 \u2066+%1 XP!\u2069 أحسنت — واصل غدًا!").arg(c.amount));
    }
}

// Six claims lead to the seventh day and its 60 XP. Claiming it leaves all seven tiles done; the
// new cycle starts only on the next day.
TEST_F(DailyRewardsTest, AfterDaySevenEveryTileIsDoneUntilTomorrow) {
    claim_run(6, 1);
    DailyRewardsScreen* screen = open();
    EXPECT_EQ(states(screen), QStringLiteral("DDDDDDT"));
    EXPECT_EQ(claim(screen)->text(), QStringLiteral("🎁  استلم \u206660 XP\u2069"));
    claim(screen)->click();
    EXPECT_EQ(states(screen), QStringLiteral("DDDDDDD"));
}

// The claim is made through the profile before the screen exists, so the screen has to learn of it
// when it opens.
TEST_F(DailyRewardsTest, ReopeningOnTheDayOfAClaimShowsItClaimed) {
    profile()->claim_daily_reward();
    DailyRewardsScreen* screen = open();
    EXPECT_EQ(states(screen), QStringLiteral("D------"));
    EXPECT_FALSE(claim(screen)->isEnabled());
    EXPECT_EQ(status(screen), QStringLiteral("أحسنت! عُد غدًا لاستلام مكافأة أكبر."));
    const int xp = profile()->student_xp();
    claim(screen)->click();  // disabled: nothing is paid twice
    EXPECT_EQ(profile()->student_xp(), xp);
}

TEST_F(DailyRewardsTest, WithoutTheProfileTheCycleStartsAndPressingDoesNothing) {
    Services::remove(QStringLiteral("Profile"));
    DailyRewardsScreen* screen = open();
    EXPECT_EQ(states(screen), QStringLiteral("T------"));
    EXPECT_EQ(claim(screen)->text(), QStringLiteral("🎁  استلم \u206610 XP\u2069"));
    claim(screen)->click();
    EXPECT_EQ(states(screen), QStringLiteral("T------"));
    // Nothing was claimed, so the button must not lock as it does after a payment.
    EXPECT_TRUE(claim(screen)->isEnabled());
    QStringList amounts;
    for (int i = 0; i < 7; ++i)
        amounts << screen->findChild<QWidget*>(QStringLiteral("RewardTile%1").arg(i))->findChild<QLabel*>("Amount")->text();
    EXPECT_EQ(amounts.join(' '), QStringLiteral("+10 +15 +20 +25 +30 +40 +60"));
}

// Tiles before today are done and tiles after it lie ahead, whatever can_claim says. The flag only
// decides today's own tile: index 0 on day 0 is today while it can be claimed and done afterwards.
TEST(DailyRewardTiles, StateOfATile) {
    struct Case {
        int index, today;
        bool can_claim;
        const char* state;
    } cases[] = {{0, 0, true, "today"}, {0, 0, false, "done"}, {1, 0, false, "future"},
                 {2, 3, true, "done"},  {6, 6, false, "done"}, {5, 3, true, "future"}};
    for (const Case& c : cases)
        EXPECT_EQ(DailyRewardsScreen::tile_state(c.index, c.today, c.can_claim), QString::fromLatin1(c.state))
            << c.index << " " << c.today << " " << c.can_claim;
}

}  // namespace
