#pragma once
#include "support/AppFixture.h"

#include "community/DuelGame.h"

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

class QAbstractButton;
class PlayerProfileManager;

// The app's services on a phone-sized stage, a 1AS learner with a deck of the test's own, a menu
// to come back to and a stand-in share screen that records the hand-off it finds when it opens.
class DuelFixture : public StageFixture {
public:
    // A 1AS card of the given topic whose first option is right.
    static nlohmann::json card(const std::string& id, const std::string& module, const std::string& title = {},
                               int options = 3);

protected:
    void SetUp() override;
    void TearDown() override;
    void deck(const nlohmann::json& cards);
    // Opens the duel over the menu, its generator seeded.
    DuelGame* open(quint32 seed = 7);
    // Starts a same-device match in a mode, with names typed in (empty: left as they are).
    void start_match(DuelGame* duel, const QString& mode = QStringLiteral("safe"), const QString& name1 = {},
                     const QString& name2 = {});
    // Taps a right or a wrong option of the question on show.
    static void answer(DuelGame* duel, bool right);
    static void press(QWidget* root, const char* name);
    static QString label(QWidget* root, const char* name);
    void time_out(DuelGame* duel);  // the 40 seconds and the pause after them
    // Plays the rest by a pattern of R (right), W (wrong) and T (time-out), the rest right.
    void play(DuelGame* duel, const QString& pattern);
    PlayerProfileManager* profile() const;
    QWidget* current() const;
    QString current_path() const;
    void go_back();

    // What the share screen found in its hand-off fields when it opened.
    QString shared_line, shared_return;
    int share_opened = 0;
};
