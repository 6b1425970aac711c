/*
 * Runs one practice on a topic through the daily mission's flow. ready() picks the cards once and
 * starts the base class only when there are enough of them; the overrides then name the game, turn
 * those same cards into rounds and replace the bonus. A full run is recorded twice, in the plan
 * and in the encouragement log.
 */
#include "missions/DreamPracticeGame.h"

#include "engine/Clock.h"
#include "engine/FrameClock.h"
#include "learner/progress/ContentFilter.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/SpacedRepetition.h"
#include "engine/Services.h"
#include "look/PageKit.h"
#include "missions/DreamStudyPlan.h"
#include "missions/StudyEncouragement.h"
#include "quiz/QuizLook.h"
#include "shell/BackButtonManager.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <nlohmann/json.hpp>

using nlohmann::json;

DreamPracticeGame::DreamPracticeGame(QWidget* parent) : DailyFocusMissionGame(parent) {
    setObjectName(QStringLiteral("DreamPracticeGame"));
}

QString DreamPracticeGame::_school_stream() { return QStringLiteral("dream_selected_topic"); }

void DreamPracticeGame::ready() {
    const json pool = DreamStudyPlan::pool();
    const json records = _records_of(pool);
    const json state = DreamStudyPlan::state();
    const auto topic = state.find("topic");
    // A missing topic or one of the wrong type becomes empty, for which select_cards() returns
    // nothing, so the screen leaves again.
    _topic = topic != state.end() && topic->is_string() ? QString::fromStdString(topic->get<std::string>()) : QString();
    // Must be set before the base ready() below: _build_rounds() dereferences _chosen, and
    // _configure() uses _topic.
    _chosen = std::make_shared<const json>(DreamStudyPlan::select_cards(pool, _topic, Clock::instance().today(), records));
    if (_chosen->size() < std::size_t(DreamStudyPlan::TOPIC_SIZE)) {
        _leave_when_free();
        return;
    }
    DailyFocusMissionGame::ready();
    // Done after the base ready(), so these texts replace the ones it gave.
    if (_header_label) _header_label->setText(QStringLiteral("خطوة اليوم — 4 أسئلة"));
    if (_back_button) _back_button->setText(QStringLiteral("العودة إلى خطتي"));
}

// Back once the change that opened this screen is over: a way back asked during it is refused.
void DreamPracticeGame::_leave_when_free() {
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    // Tries again on the next frame for as long as a change is running. Without the navigation
    // service it goes straight to _go_back().
    if (nav && nav->is_navigating()) {
        FrameClock::instance().next_frame(this, [this] { _leave_when_free(); });
        return;
    }
    _go_back();
}

void DreamPracticeGame::_configure() {
    // The base runs first so that the values set here win. The year is lowered in the id: 4AM
    // gives "dream_practice_4am".
    DailyFocusMissionGame::_configure();
    game_id = QStringLiteral("dream_practice_") + academic_year.toLower();
    chapter_id = _topic;
    base_xp = BASE_XP;
}

RoundQuizGame::Rounds DreamPracticeGame::_build_rounds() {
    // Emptied first, so building the rounds again does not keep marks from an earlier build.
    _mistake_ids.clear();
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    for (const json& card : *_chosen) {
        const QString id = QString::fromStdString(FlashcardManager::card_id(card));
        if (!srs || id.isEmpty() || !srs->has_record(id)) continue;
        const json record = srs->get_record(id);
        // More showings than correct answers means at least one miss: seen 3 and correct 2 marks
        // the card, 3 and 3 does not.
        if (record.value("seen", 0.0) > record.value("correct", 0.0)) _mistake_ids.insert(id);
    }
    return _cards_to_rounds(*_chosen);
}

int DreamPracticeGame::_bonus_xp(int) { return 0; }

void DreamPracticeGame::_on_finished() {
    _clear_round_extras();
    // Only a practice with the full number of rounds marks the day and enters the log.
    if (_rounds.size() != DreamStudyPlan::TOPIC_SIZE) return;
    const QString today = Clock::instance().today();
    DreamStudyPlan::finish(today);
    StudyEncouragement::record_completion(academic_year, today, _correct_count, int(_rounds.size()));
    _defer_closing_texts();
}

void DreamPracticeGame::_append_mission_message() {
    DailyFocusMissionGame::_append_mission_message();
    // Appended after the base has written its message, so the bridge text closes the result.
    if (_result) _result->setText(_result->text() + QStringLiteral("\n\n") + DreamStudyPlan::bridge());
}

void DreamPracticeGame::_show_achievement_toast(const QVariantMap& badge) {
    // Looks at direct children only, so a deeper widget of the same name is not taken by mistake.
    auto* root = findChild<QWidget*>(QStringLiteral("Root"), Qt::FindDirectChildrenOnly);
    auto* column = root ? qobject_cast<QBoxLayout*>(root->layout()) : nullptr;
    if (!column) return;
    QString title = badge.value(QStringLiteral("title")).toString();
    if (title.isEmpty()) title = QStringLiteral("خطوة جديدة");
    QLabel* line = PageKit::label(QStringLiteral("وسام جديد: ") + title, _spx(14), true, QuizLook::text(), root);
    line->setObjectName(QStringLiteral("BadgeLine"));
    line->setLayoutDirection(Qt::RightToLeft);
    line->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    line->setWordWrap(true);
    // The badge goes just above the scroll area, or at the end of the column when the area is
    // absent or not in it.
    const int at = _scroll ? column->indexOf(_scroll) : -1;
    column->insertWidget(at < 0 ? column->count() : at, line);
    // The page may be taken down before the timer fires; the guarded pointer is then null and
    // nothing is deleted twice.
    QPointer<QLabel> held(line);
    FrameTimer::once(this, BADGE_STAY, [held] {
        if (held) held->deleteLater();
    });
}
