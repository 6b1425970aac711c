#pragma once
#include "support/AppFixture.h"
#include "support/FakeAudio.h"
#include "support/FakeResultRoad.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

class DailyFocusMissionGame;
class PlayerProfileManager;
class RoundQuizGame;

// The mission screens on a phone-sized stage over a packaged folder of the test's own (calendars
// and decks), fakes of the services a finish writes to, a menu screen to come back to; time moves
// only by hand.
class MissionGameFixture : public StageFixture {
public:
    // A valid card with four options, the second right.
    static nlohmann::json card(const std::string& id, const std::string& level, const nlohmann::json& extra = {});

protected:
    void SetUp() override;
    void TearDown() override;

    void learner(const QString& year, const QString& stream = {});
    void package(const QString& relative, const nlohmann::json& value);
    void deck(const QString& name, const nlohmann::json& cards) { package("flashcards/" + name + ".json", cards); }
    void write_data(const QString& name, const QByteArray& bytes);
    QByteArray read_data(const QString& name) const;
    nlohmann::json read_json(const QString& name) const;

    // The 4AM calendar (p0, p1 of term 1, p2 of term 2, p3 of term 3) and one 3AS stream
    // calendar (mathematics: limits, derivatives, complex) with their first days.
    void package_calendars();
    // The day offset days from the fixture's day.
    static QString day(int offset = 0);
    static void move_days(int days);

    // Opens a registered screen over the menu, its generator seeded.
    QWidget* open(const QString& path);
    template <class T>
    T* open_as(const QString& path) {
        return qobject_cast<T*>(open(path));
    }
    QWidget* current() const;
    static void answer(RoundQuizGame* quiz, bool right);
    // Waits out the pause and presses the correction's next button.
    static void next(RoundQuizGame* quiz);
    // Plays every question (R right, W wrong, the rest right) and waits for the closing texts.
    static void play(RoundQuizGame* quiz, const QString& pattern = {});
    // The review record of a card with these views and right answers.
    void review(const QString& id, int seen, int correct);
    PlayerProfileManager* profile() const;

    std::unique_ptr<QTemporaryDir> _packaged;
    FakeGamification gamification;
    FakeBadges badges;
    FakeBackend backend;
    FakeAudio audio;
};
