#pragma once
#include "support/AppFixture.h"
#include "support/FakeResultRoad.h"

#include "arcade/ActionArcadeBase.h"
#include "arcade/ShooterTarget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVariantMap>
#include <memory>

class AppLifecycle;
class BackButtonManager;

// A shooter whose rounds and motion a test sets before opening it.
class TestShooter : public ActionArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("test/Shooter");
    static inline std::vector<ArcadeRound> next_rounds;
    static inline QString next_motion = QStringLiteral("side");
    using ActionArcadeBase::ActionArcadeBase;

protected:
    void _configure() override {
        game_id = QStringLiteral("test_shooter");
        chapter_id = QStringLiteral("1as-intervals");
        base_xp = 130;
        motion = next_motion;
        intro_text = QStringLiteral("أطلق على الجواب الصحيح!");
        ach_info = {{QStringLiteral("module_title"), QStringLiteral("المجالات")}};
    }
    std::vector<ArcadeRound> _build_action_rounds() override { return next_rounds; }
};

// A stage with the shooters and the result road's fakes, and the moves of a pupil.
class ShooterFixture : public StageFixture {
protected:
    void SetUp() override;

    // n rounds of four options, the correct one moving from round to round.
    static std::vector<ArcadeRound> rounds(int n, int options = 4);
    void use_fake_profile();
    // Opens a shooter through the navigation, its generator seeded with `seed`.
    ActionArcadeBase* open(const QString& path = TestShooter::PATH);
    static inline quint32 seed = 5;

    // Steps frames until a target of that option can be shot (at most 20 s); null when none came.
    static ShooterTarget* wait_for(ActionArcadeBase* game, int option);
    static ShooterTarget* wait_for(ActionArcadeBase* game, bool right);
    // Taps a target of the round's right option, or of a wrong one, as a finger does.
    static void tap(ActionArcadeBase* game, bool right);
    static void tap(ShooterTarget* target);
    static QString text(QWidget* game, const char* name);
    static BackButtonManager* nav();
    static AppLifecycle* lifecycle();
    // The game's row in a year's list of the built-in catalog.
    static QVariantMap catalog_row(const QString& id, const QString& year = QStringLiteral("1AS"));
    // The current learner is a 4AM pupil, as the 4AM games' tests need.
    static void be_4am_pupil();
    // Every check of a screen's layout, with its moving sprites put aside: they overlap one another
    // and cross the field's edges by design.
    static QStringList layout_faults(QWidget* game, const std::vector<ShooterTarget*>& sprites);
    // The games hub over the current screen; its list's root.
    QWidget* open_games_hub();
    // On the games hub, every game of the table has its card titled as the game; the card of
    // play_id is then played.
    template <class Table>
    void play_from_games_hub(const Table& games, const char* play_id) {
        QWidget* list = open_games_hub();
        for (const auto& settings : games) {
            QWidget* card = list->findChild<QWidget*>(QStringLiteral("Level_%1").arg(settings.game_id));
            ASSERT_NE(card, nullptr) << settings.game_id;
            EXPECT_EQ(text(card, "CardTitle"), QString::fromUtf8(settings.game_title));
        }
        list->findChild<QWidget*>(QStringLiteral("Level_%1").arg(play_id))->findChild<QAbstractButton*>("CardPlay")->click();
        frames(30);
    }

    std::unique_ptr<FakeResultProfile> learner;
    FakeGamification gamification;
    FakeBadges badges;
    FakeBackend backend;
};
