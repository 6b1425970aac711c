// What an answer writes, the finish with its result text, the study advice of the quiz and the
// badge notice. Services of other subsystems are reached by name and operation, so any may be absent.
#include "quiz/RoundQuizGame.h"

#include "engine/FrameClock.h"
#include "engine/JsonVariant.h"
#include "engine/MetaCall.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Clock.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "learner/progress/AchievementManager.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/SpacedRepetition.h"
#include "look/PageKit.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "quiz/StudyMotivation.h"
#include "look/Palette.h"
#include "quiz/GameSessionGuard.h"
#include "quiz/QuestionFingerprint.h"
#include "quiz/QuizEffects.h"
#include "quiz/QuizLook.h"
#include "quiz/QuizRound.h"
#include "quiz/StudyAdvice.h"
#include "quiz/StudyAdviceStore.h"
#include "shell/SoundCues.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// The object name by which _study_publish recognises a card it has already placed.
const QString kResultCard = QStringLiteral("StudyAdviceResult");
const QString kCardScreen = QStringLiteral("ui/StudyAdviceCard");

// Looked up afresh on each call, so a service that is registered or removed during the quiz is
// noticed.
QObject* service(const char* name) { return Services::find(QString::fromLatin1(name)); }
QBoxLayout* box_of(QWidget* w) { return w ? qobject_cast<QBoxLayout*>(w->layout()) : nullptr; }
}  // namespace

// Appends one event to _study_answers, or nothing when the learner context is no longer the one
// from the start, so one learner's answers are never mixed into another's. Cards without an id are
// left out as well, since the events are matched by id later.
void RoundQuizGame::_study_capture(const QVariantMap& round, bool correct, bool skipped) {
    if (_study_owner.isEmpty() || AdaptiveChainStore::context(this) != _study_owner) return;
    const QString id = QuizRound::text(round, "id");
    if (id.isEmpty()) return;
    // A level on the card itself wins over the quiz's academic_year, even when it is empty. The
    // answer counts only if that level is the year selected in the profile.
    const QString level = round.contains(QStringLiteral("level")) ? QuizRound::text(round, "level") : academic_year;
    if (level != Services::read_text(service("Profile"), "selected_year")) return;
    const QString fingerprint = QuestionFingerprint::of(QuizRound::text(round, "prompt"));
    // Asked before this answer's own review write, so a card met for the first time is not familiar.
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    // Familiar means either that the same prompt text was among the fingerprints in
    // _study_prior_seen or that the card id already has a review record.
    const bool familiar = _study_prior_seen.contains(fingerprint) || (srs && srs->has_record(id));
    // A skip is stored as not correct and skipped, so a reader looking for real mistakes must test
    // both fields, as _corrected_here does.
    _study_answers << QVariantMap{
        {QStringLiteral("id"), id},
        {QStringLiteral("module"), QuizRound::text(round, "module")},
        {QStringLiteral("topic"), QuizRound::text(round, "module_title")},
        {QStringLiteral("fingerprint"), fingerprint},
        {QStringLiteral("correct"), correct && !skipped},
        {QStringLiteral("assisted"), _study_assisted.contains(id)},
        {QStringLiteral("skipped"), skipped},
        {QStringLiteral("familiar"), familiar},
        {QStringLiteral("stage"), round.value(QStringLiteral("advice_stage")).toInt()},
        {QStringLiteral("options_count"), int(QuizRound::options(round).size())},
    };
}

// Updates the review record, reports a corrected mistake and tells the badge service. Each part is
// left out when its service is absent; without the review service no correction can be detected
// either.
void RoundQuizGame::_learning_writes(const QVariantMap& round, bool correct) {
    const QString id = QuizRound::text(round, "id");
    bool corrected = false;
    if (auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"))) {
        // Read before the write: more views than right answers until now.
        if (correct && !id.isEmpty() && srs->has_record(id)) {
            const json record = srs->get_record(id);
            // A record with seen 4 and correct 3 holds an earlier miss, so a right answer now
            // counts as a correction; 3 and 3 does not. Missing fields read as 0 and give no
            // correction.
            corrected = record.value("seen", 0.0) > record.value("correct", 0.0);
        }
        srs->record_result(id, correct);
    }
    if (corrected)
        if (QObject* gamification = service("Gamification"))
            MetaCall::call(gamification, "record_event",
                           {QStringLiteral("mistake_corrected"), QuizRound::text(round, "module_title"), id});
    if (QObject* badges = service("Achievements")) MetaCall::call(badges, "record_answer", {round, correct});
}

// Compares whole numbers by cross-multiplying, so the limits are exact: 9 of 10 gives 90 >= 90 and
// three stars, 8 of 9 gives 80 against 81 and only two, 5 of 9 gives 50 against 54 and one. A
// total of 0 is treated as 1.
int RoundQuizGame::stars_for(int correct, int total) {
    total = std::max(1, total);
    if (10 * correct >= 9 * total) return 3;
    if (10 * correct >= 6 * total) return 2;
    return 1;
}

// A base of 100 with 2 of 3 right gives 67, and with 1 of 8 right 12.5 becomes 13. Converting the
// base to double first keeps the division from cutting off the fraction.
int RoundQuizGame::earned_xp(int base, int correct, int total) {
    total = std::max(1, total);
    return int(std::lround(double(base) * correct / total));  // halves away from zero
}

QString RoundQuizGame::result_text(int stars, int correct, int rounds, int best_combo, int xp, bool new_record) {
    static const QString praise[] = {QStringLiteral("واصل التدرّب!"), QStringLiteral("جيّد جداً!"), QStringLiteral("ممتاز!")};
    // The clamp keeps the index into the three praise texts valid whatever the caller passes.
    stars = std::clamp(stars, 1, 3);
    QString signs;
    for (int i = 0; i < 3; ++i) signs += i < stars ? QStringLiteral("⭐") : QStringLiteral("☆");
    QStringList lines{signs + QStringLiteral("  ") + praise[stars - 1],
                      QStringLiteral("إجابات صحيحة: ") + PageKit::ltr(QStringLiteral("%1 / %2").arg(correct).arg(rounds)),
                      QStringLiteral("أطول سلسلة: ") + PageKit::ltr(QStringLiteral("×%1").arg(best_combo)),
                      PageKit::ltr(QStringLiteral("+%1 XP").arg(xp))};
    if (new_record) lines << QStringLiteral("🏆 رقم قياسي جديد!");
    return lines.join(QLatin1Char('\n'));
}

// Closes the quiz in a fixed order: lock, clear the question, award XP, run the subclass hook,
// store the record, notify the badges, show the result, publish the advice, emit the signal. A
// call while the guard refuses changes nothing, so a later call can still finish the quiz.
void RoundQuizGame::_finish() {
    if (_finished || !can_act()) return;
    // Set before any hook or service is called, so a call that comes back into _finish from one of
    // them returns at the first test.
    _finished = true;
    _locked = true;
    // Makes a reveal continuation that is still waiting find a changed number and stop, instead of
    // adding lines to the finished screen.
    ++_showing;
    if (_btn_fifty) _btn_fifty->setEnabled(false);
    if (_btn_skip) _btn_skip->setEnabled(false);
    if (_progress) _progress->setText(QStringLiteral("اكتمل!"));
    _clear_question();

    const int rounds = int(_rounds.size());
    // When every round was skipped, rounds is 0 and total 1: the calculations stay defined and
    // give no earned XP and one star, while the result text still shows 0 / 0.
    const int total = std::max(1, rounds);
    const int earned = earned_xp(base_xp, _correct_count, total);
    // The hook sees only the XP earned by correct answers; the run bonus is added after it. With a
    // base of 100, 7 of 10 right, nothing from the hook and a run bonus of 15, the award is 70 + 0
    // + 15 = 85.
    const int xp = earned + _bonus_xp(earned) + _combo_bonus;
    // The daily review is reported under its own reason, without a game id and with its number of
    // rounds as the count; other quizzes count as one game.
    const bool review = game_id == QLatin1String("review_today");
    // The profile is given the XP directly only when there is no gamification service, so this
    // method makes just one of the two awards.
    if (QObject* gamification = service("Gamification")) {
        MetaCall::call(gamification, "award_learning_xp",
                       {xp, review ? QStringLiteral("review_completed") : QStringLiteral("game_completed"), chapter_id,
                        review ? QString() : game_id, false, review ? rounds : 1});
    } else if (QObject* profile = service("Profile")) {
        MetaCall::call(profile, "add_xp", {xp});
    }
    // The hook runs once the XP is awarded but before the record, the result text and the signal
    // exist.
    _on_finished();
    if (_progress_bar) {
        if (Palette* p = QuizLook::palette()) {
            p->style_progress(_progress_bar, true);
            p->animate_progress(_progress_bar, rounds);
        } else {
            // Clamped because the bar's maximum follows the remaining rounds but never falls below
            // 1.
            _progress_bar->setValue(std::min(_progress_bar->maximum(), rounds));
        }
    }
    const int stars = stars_for(_correct_count, total);
    bool new_record = false;
    if (!game_id.isEmpty()) {
        if (QObject* profile = service("Profile")) {
            const QVariant record =
                MetaCall::value(profile, "record_game_result", {game_id, _correct_count, total, xp});
            // Without a profile, or with an answer that is not a map, this stays false and the
            // result carries no record line.
            new_record = record.toMap().value(QStringLiteral("new_record")).toBool();
        }
        // The weekly leaderboard score runs on its own; nothing waits for it or reports it.
        if (QObject* backend = service("Backend"))
            if (MetaCall::value(backend, "is_configured", {}).toBool())
                MetaCall::call(backend, "submit_game_score", {game_id, xp});
    }
    if (QObject* badges = service("Achievements")) {
        MetaCall::call(badges, "note_combo", {_best_combo});
        // Skipped rounds don't count against a flawless quiz: 10 rounds with 2 skipped and 8 right
        // qualifies. Testing total > 1 rules out a quiz of one round and also one left with none,
        // where 0 equals 0.
        if (_correct_count == rounds && total > 1) MetaCall::call(badges, "note_flawless");
        MetaCall::call(badges, "note_game_played", {game_id, chapter_id});
    }
    if (_result) {
        _result->setText(result_text(stars, _correct_count, rounds, _best_combo, xp, new_record));
        _result->show();
    }
    if (new_record) SoundCues::play_sfx(QStringLiteral("win"));
    // Two or three stars bring three bursts; _confetti itself drops them under reduced motion.
    if (stars >= 2) {
        _confetti(QPointF(width() * 0.5, height() * 0.4));
        _confetti(QPointF(width() * 0.3, height() * 0.45));
        _confetti(QPointF(width() * 0.7, height() * 0.45));
    }
    _study_publish();
    // Emitted last, so a receiver finds the quiz finished and its result on screen, and nothing
    // here touches the screen after the receivers have run.
    emit exercise_completed(game_id, xp);
}

void RoundQuizGame::_clear_question() {
    if (_prompt) {
        _prompt->clear();
        _prompt->hide();
    }
    if (_prompt_math) {
        _prompt_math->set_source(QString());
        _prompt_math->hide();
        // The typeset prompt lies two levels deep, in an inset inside a card. The card is hidden
        // too, or its empty frame would stay on screen. A changed nesting of the prompt must be
        // matched here.
        if (QWidget* inset = _prompt_math->parentWidget())
            if (QWidget* card = inset->parentWidget()) card->hide();
    }
    _clear_options();
}

// Turns the captured events into advice rows, saves them and shows them on a card below the
// result. It needs the same learner as at the start and a result label with a parent. A second
// call finds the card among the parent's direct children and returns before saving again.
void RoundQuizGame::_study_publish() {
    if (_study_owner.isEmpty() || AdaptiveChainStore::context(this) != _study_owner || !_result) return;
    QWidget* parent = _result->parentWidget();
    if (!parent || parent->findChild<QWidget*>(kResultCard, Qt::FindDirectChildrenOnly)) return;
    const json events = JsonVariant::from_variant(_study_answers);
    const json rows = StudyAdvice::summarize(events, Clock::instance().unix_seconds());
    QStringList exposures;
    // One fingerprint per event, skipped questions and repeats included, since a question that was
    // shown counts as an exposure however it was answered.
    for (const QVariant& event : _study_answers)
        exposures << event.toMap().value(QStringLiteral("fingerprint")).toString();
    // Loaded before the save below; afterwards the store could hand back this quiz's own rows, and
    // the card would have no earlier state to compare with.
    const json previous = StudyAdviceStore::load_rows(this);
    // Nothing is written for a quiz without rows, its exposures included.
    const bool saved = _study_evidence_safe && (rows.empty() || StudyAdviceStore::save(this, _study_owner, rows, exposures));
    QWidget* card = ScreenRegistry::instance().instantiate(kCardScreen);
    if (!card) return;
    card->setObjectName(kResultCard);
    // The card is filled through properties by name, so this code needs no knowledge of its class.
    // All of them are set before the card is shown.
    card->setProperty("rows", JsonVariant::to_variant(rows));
    card->setProperty("previous_rows", previous.value("ok", false) ? JsonVariant::to_variant(previous.value("rows", json::array()))
                                                                   : QVariantList());
    card->setProperty("result_mode", true);
    // True also when there were no rows to write; false when _study_evidence_safe is off or the
    // store reports failure.
    card->setProperty("save_ok", saved);
    card->setParent(parent);
    if (auto* column = qobject_cast<QBoxLayout*>(parent->layout())) {
        // If the result label is not directly in this layout, indexOf gives -1 and the card goes
        // to the end.
        const int at = column->indexOf(_result);
        column->insertWidget(at < 0 ? column->count() : at + 1, card);
    }
    // Needed because setParent hides a widget.
    card->show();
}

// Forwards to the virtual method, so a subclass can replace the notice. _connect_badge_toast also
// names this slot in a string, so a rename or a changed parameter must be repeated there, where
// the compiler won't notice.
void RoundQuizGame::_on_achievement_unlocked(const QVariantMap& badge) { _show_achievement_toast(badge); }

// May be called repeatedly: the same service is connected once, and a replaced one is connected
// anew, because _toast_source empties itself when the old object is destroyed.
void RoundQuizGame::_connect_badge_toast() {
    QObject* badges = service("Achievements");
    if (!badges || _toast_source == badges) return;
    _toast_source = badges;
    if (auto* manager = qobject_cast<AchievementManager*>(badges))
        connect(manager, &AchievementManager::achievement_unlocked, this, &RoundQuizGame::_on_achievement_unlocked,
                Qt::UniqueConnection);
    else
        MetaCall::connect_signal(badges, "achievement_unlocked", this, "_on_achievement_unlocked(QVariantMap)");
}

void RoundQuizGame::_show_achievement_toast(const QVariantMap& badge) { BadgeToast::show(this, badge); }

// Tells whether this card was answered wrongly earlier in this quiz. It expects _study_capture to
// have stored the current answer already. With the events A wrong, B right, A right, the loop
// looks at the first two and finds A's miss.
bool RoundQuizGame::_corrected_here(const QString& id) const {
    // Every event but the latest, this answer's own, is earlier.
    for (int i = 0; i + 1 < _study_answers.size(); ++i) {
        const QVariantMap event = _study_answers.at(i).toMap();
        if (event.value(QStringLiteral("id")).toString() == id && !event.value(QStringLiteral("correct")).toBool() &&
            !event.value(QStringLiteral("skipped")).toBool())
            return true;
    }
    return false;
}

// Replaces the options with the verdict and an encouragement, then leaves the worked solution to
// _reveal_rest, which starts at step -1 once the layout has settled.
void RoundQuizGame::_reveal(const QVariantMap& round, bool correct) {
    QBoxLayout* column = box_of(_options);
    if (!column) return;
    _clear_options();
    const double unit = StudyUiMetrics::scale_for(this);
    QLabel* verdict = PageKit::label(correct ? QStringLiteral("✔ أحسنت! راجع طريقة الحل")
                                             : QStringLiteral("↺ فرصة للتعلّم — لنراجع الحل"),
                                     18, true, correct ? Palette::C_SUCCESS : Palette::C_ERROR, _options);
    verdict->setObjectName(QStringLiteral("RevealVerdict"));
    column->addWidget(verdict);

    const QString id = QuizRound::text(round, "id");
    // Looks only at misses within this quiz, unlike _learning_writes, which judges by the
    // long-term review record.
    const bool corrected = correct && !id.isEmpty() && _corrected_here(id);
    QLabel* encouragement = PageKit::label(
        StudyMotivation::answer(correct, _study_assisted.contains(id), corrected, _index), int(std::lround(16 * unit)),
        false, QuizLook::text(), _options);
    encouragement->setObjectName(QStringLiteral("LearningEncouragement"));
    encouragement->setWordWrap(true);
    encouragement->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->addWidget(encouragement);

    // Two frames for the layout to settle; the quiz, its guard or the line may be gone by then.
    const int showing = _showing;
    // The callbacks run after this method has returned, so they hold weak pointers to the widgets
    // and their own copy of the round.
    QPointer<RoundQuizGame> self(this);
    QPointer<QLabel> line(encouragement);
    FrameClock::instance().next_frame(this, [self, line, round, correct, showing] {
        if (!self) return;
        FrameClock::instance().next_frame(self, [self, line, round, correct, showing] {
            if (!self || !line || !self->isVisible() || !self->can_act() || self->_showing != showing) return;
            // A wrapped label inside the reveal keeps the height of all its lines.
            line->setMinimumHeight(line->heightForWidth(line->width()));
            if (self->_scroll) self->_scroll->ensureWidgetVisible(line);
            self->_reveal_rest(round, correct, -1, showing);
        });
    });
}

// Built through the virtual _make_math, so a subclass's typesetting applies to the reveal too. The
// line is shown explicitly because setParent hides it.
MathTeXLabel* RoundQuizGame::_reveal_line(const QString& src) {
    MathTeXLabel* line = _make_math(src, 18);
    line->halign = QStringLiteral("right");  // a line of pure maths too starts where the reading does
    line->setParent(_options);
    if (QBoxLayout* column = box_of(_options)) column->addWidget(line);
    line->show();
    return line;
}

// step -1 adds the right answer and the idea; then each step fades in after the one before.
void RoundQuizGame::_reveal_rest(const QVariantMap& round, bool correct, int step, int showing) {
    if (!box_of(_options)) return;
    const QStringList steps = QuizRound::steps(round);
    if (step < 0) {
        const int right = QuizRound::correct(round);
        const QStringList options = QuizRound::options(round);
        // The right answer is spelled out only after a wrong one, and only if its index lies
        // within the options.
        if (!correct && right >= 0 && right < options.size())
            _reveal_line(QStringLiteral("الإجابة الصحيحة: ") + options.at(right))->setObjectName(QStringLiteral("RevealAnswer"));
        if (const QString hint = QuizRound::text(round, "hint"); !hint.isEmpty())
            _reveal_line(QStringLiteral("الفكرة: ") + hint)->setObjectName(QStringLiteral("RevealHint"));
        step = 0;
    }
    // With two steps, the call with -1 adds step 0, a timed call adds step 1, and the call with 2
    // falls through to the summary and the next button. A round without steps gets there in the
    // first call.
    if (step < steps.size()) {
        auto* line = static_cast<MathTeXLabel*>(_reveal_line(steps.at(step)));
        line->setObjectName(QStringLiteral("RevealStep%1").arg(step));
        // The line fades in through its own ink, so it keeps its place and paints no picture of itself.
        const QColor ink = QuizLook::text();
        QPointer<MathTeXLabel> held(line);
        auto fade = [held, ink](double o) {
            QColor c = ink;
            c.setAlphaF(float(o));
            if (held) held->set_color(c);
        };
        // The line is already shown at this point, so it is made transparent at once; otherwise it
        // could flash in full ink before the tween's first value.
        fade(0.0);
        Tween::create(line)->method(line, fade, 0.0, 1.0, STEP_FADE);
        QPointer<RoundQuizGame> self(this);
        // The pause of 0.45 is longer than the fade of 0.25, so a line is meant to be fully
        // visible before the next one appears.
        FrameTimer::once(this, STEP_PAUSE, [self, round, correct, step, showing] {
            if (!self || !self->_session || self->_showing != showing) return;
            QPointer<GameSessionGuard> guard = self->_session;
            // The guard may answer late, so everything is tested again inside: another round, a
            // finished quiz or a vanished guard ends the chain of steps.
            guard->wait_active([self, guard, round, correct, step, showing](bool active) {
                if (!active || !self || !guard || self->_showing != showing || self->_finished) return;
                self->_reveal_rest(round, correct, step + 1, showing);
            });
        });
        return;
    }
    if (const QString summary = QuizRound::text(round, "summary"); !summary.isEmpty())
        _reveal_line(summary)->setObjectName(QStringLiteral("RevealSummary"));
    _add_next_button();
}

void RoundQuizGame::_add_next_button() {
    QBoxLayout* column = box_of(_options);
    if (!column) return;
    // The index is fixed when the button is made and handed to _continue_round as the round it
    // expects to leave, so a late tap can be told apart from one for the current round.
    const int index = _index;
    // With 10 rounds, index 9 gives 10 >= 10 and the finishing text. A skipped round has already
    // left _rounds, so it doesn't delay this.
    const bool last = _index + 1 >= _rounds.size();
    auto* next = new KitButton(last ? QStringLiteral("إنهاء ⏎") : QStringLiteral("التالي ⏎"), _options);
    next->setObjectName(QStringLiteral("NextButton"));
    next->setFocusPolicy(Qt::NoFocus);
    if (Palette* p = QuizLook::palette()) p->apply_cta(next);
    else PremiumUI::button(next, 1.0, true);
    next->setFont(PageKit::font(17, true));
    column->addWidget(next);
    connect(next, &QAbstractButton::clicked, this, [this, index] { _continue_round(index); });
    if (_scroll) {
        QPointer<QScrollArea> scroll = _scroll;
        QPointer<KitButton> target(next);
        // Deferred because the new button has no final position until the layout has run; either
        // widget may be gone by then.
        FrameClock::instance().call_deferred(this, [scroll, target] {
            if (scroll && target) scroll->ensureWidgetVisible(target);
        });
    }
}
