/*
 * Plays duels through the screen's own widgets, with cards and a random seed chosen by the test so
 * that a match can be repeated. A test usually writes a deck, opens the duel, starts a match and
 * then answers by hand or by pattern. The share hand-off travels through static fields of
 * ShareScreen, which a static hook on TestScreen copies into the fixture. TearDown resets both, as
 * they outlive the test.
 */
#include "DuelFixture.h"

#include "support/TestScreens.h"

#include "community/ShareScreen.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

using nlohmann::json;

void DuelFixture::SetUp() {
    StageFixture::SetUp();
    // The same pkg folder deck() writes under, so the test's cards take the place of the packaged
    // ones.
    Paths::set_packaged_override(data_path("pkg"));
    // Level and stream match those card() puts on its cards; change them together.
    profile()->set_identity(QStringLiteral("سارة"), QStringLiteral("1AS"), QStringLiteral("science_core"));
    register_test_screens({QStringLiteral("test/Menu"), DuelGame::SHARE_SCREEN});
    // The hook runs for the menu as well, hence the path check. The fields are copied as the
    // screen opens, so later changes to the statics do not alter what the test compares.
    TestScreen::on_ready = [this](TestScreen* screen) {
        if (ScreenRegistry::path_of(screen) != DuelGame::SHARE_SCREEN) return;
        ++share_opened;
        shared_line = ShareScreen::custom_line;
        shared_return = ShareScreen::return_scene;
    };
    stage->show();
    Services::get<BackButtonManager>(QStringLiteral("BackButton"))->change_scene(QStringLiteral("test/Menu"));
    frames(2);
}

void DuelFixture::TearDown() {
    // The hook holds this fixture's address and must not outlive it.
    TestScreen::on_ready = nullptr;
    ShareScreen::custom_line.clear();
    ShareScreen::return_scene.clear();
    StageFixture::TearDown();
}

json DuelFixture::card(const std::string& id, const std::string& module, const std::string& title, int options) {
    json list = json::array();
    // With the default of 3, $1$ is right and $2$ and $3$ are wrong. A wrong answer needs at least
    // 2 options.
    for (int i = 0; i < options; ++i) list.push_back({{"text", "$" + std::to_string(i + 1) + "$"}, {"is_correct", i == 0}});
    json c = {{"id", id},
              {"level", "1AS"},
              {"streams", {"science_core"}},
              {"module", module},
              {"question", "سؤال " + id + " $x^2$"},
              {"options", list},
              {"validation", "mcq"}};
    // An empty title leaves the key out instead of storing an empty text.
    if (!title.empty()) c["module_title"] = title;
    return c;
}

void DuelFixture::deck(const json& cards) {
    ASSERT_TRUE(Files::atomic_write(data_path("pkg/flashcards/ported/ALL.json"), JsonFile::dump_compact(cards)));
}

DuelGame* DuelFixture::open(quint32 seed) {
    // The factory runs later, inside change_scene, so it holds the seed by value. Seeding happens
    // before the screen is handed over, hence before it can be shown. Each open() registers a
    // factory with its own seed.
    ScreenRegistry::instance().add(DuelGame::PATH, [seed] {
        auto* duel = new DuelGame;
        duel->seed_random(seed);
        return duel;
    });
    Services::get<BackButtonManager>(QStringLiteral("BackButton"))->change_scene(DuelGame::PATH);
    frames(2);
    return qobject_cast<DuelGame*>(current());
}

void DuelFixture::start_match(DuelGame* duel, const QString& mode, const QString& name1, const QString& name2) {
    auto* modes = duel->findChild<QComboBox*>(QStringLiteral("ModeList"));
    ASSERT_NE(modes, nullptr);
    // findData gives -1 for an unknown mode, which clears the selection instead of failing here.
    modes->setCurrentIndex(modes->findData(mode));
    // Tests for null, not empty: the default {} leaves the field alone, while QStringLiteral("")
    // types an empty name.
    if (!name1.isNull()) duel->findChild<QLineEdit*>(QStringLiteral("NameField1"))->setText(name1);
    if (!name2.isNull()) duel->findChild<QLineEdit*>(QStringLiteral("NameField2"))->setText(name2);
    press(duel, "StartButton");
}

void DuelFixture::answer(DuelGame* duel, bool right) {
    // Picks by the is_correct property, so the order of the options does not matter. Hidden
    // buttons are passed over, and the loop ends at the first tap because a click may change the
    // buttons being walked.
    for (QAbstractButton* b : duel->findChildren<QAbstractButton*>(QStringLiteral("DuelOption")))
        if (b->isVisible() && b->property("is_correct").toBool() == right) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no option to tap";
}

void DuelFixture::press(QWidget* root, const char* name) {
    auto* b = root->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
    frames(1);
}

QString DuelFixture::label(QWidget* root, const char* name) {
    auto* l = root->findChild<QLabel*>(QString::fromLatin1(name));
    if (!l) return QStringLiteral("<none>");
    QString text = l->text();
    // The page kit opens a text that starts with no Arabic letter with a right-to-left mark.
    if (text.startsWith(QChar(0x200F))) text.remove(0, 1);
    return text;
}

void DuelFixture::time_out(DuelGame* duel) {
    // Two steps, as the pause starts only once the answer time has run out. The small extras carry
    // the clock past each limit instead of landing on it.
    seconds(DuelGame::ANSWER_SECONDS + 0.02);
    seconds(DuelGame::TIMEOUT_PAUSE + 0.05);
}

void DuelFixture::play(DuelGame* duel, const QString& pattern) {
    // The pattern is counted from this call, not from the first question: "WT" called at question
    // 3 gets 3 wrong, lets 4 time out and answers the rest right. The cap of 40 keeps a match that
    // never ends from hanging the test.
    for (int i = 0; duel->_idx < int(duel->_qs.size()) && i < 40; ++i) {
        const QChar step = i < pattern.size() ? pattern.at(i) : QLatin1Char('R');
        const int before = duel->_idx;
        // A time-out moves on by itself after its pause, whereas an answer needs NextButton.
        // Letters other than T and R answer wrong.
        if (step == QLatin1Char('T')) {
            time_out(duel);
        } else {
            answer(duel, step == QLatin1Char('R'));
            press(duel, "NextButton");
        }
        // Stops at a stuck question, which would otherwise be retried until the cap. The waiting
        // phase is exempt, since there the index may rightly stay put.
        if (duel->_idx == before && duel->_phase != QLatin1String("waiting")) {
            ADD_FAILURE() << "question " << before << " did not move on";
            return;
        }
        if (duel->_phase == QLatin1String("waiting")) return;
    }
}

PlayerProfileManager* DuelFixture::profile() const {
    return Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
}

QWidget* DuelFixture::current() const { return stage->current_screen(); }

QString DuelFixture::current_path() const { return ScreenRegistry::path_of(stage->current_screen()); }

void DuelFixture::go_back() {
    Services::get<BackButtonManager>(QStringLiteral("BackButton"))->go_back();
    frames(3);
}
