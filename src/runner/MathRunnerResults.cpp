// The runner screen's end of a run: recording it once (profile, gamification, the challenge's store,
// the style collection), the two result views with their next-goal card, the practice of missed
// topics, and the wardrobe of colour styles.
#include "runner/MathRunnerGame.h"

#include "engine/Services.h"
#include "learner/progress/GamificationManager.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/kit/KitButton.h"
#include "runner/RunnerView.h"
#include "runner/RunnerWorld.h"
#include "shell/SoundCues.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {
// Looked up by name on every call. The result can be null, so both callers here test it before
// using it.
PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }

// The wardrobe's still preview: its own world, drawn by a view that fills the area.
class RunnerPreview : public QWidget {
public:
    // The view is given a pointer to this object's own scene, so the world and its view must stay
    // together. The size set below only holds until the first resizeEvent().
    RunnerPreview() {
        setObjectName(QStringLiteral("RunnerWardrobePreview"));
        // Mouse input passes through both the frame and the view, so a press or drag on the
        // picture reaches whatever lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        world.reduced = true;
        world.set_adventure(1);
        view = new RunnerView(&world.scene, this);
        view->setObjectName(QStringLiteral("RunnerWardrobeView"));
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->resize(360, 170);
        // Continuous drawing is off for a still picture, which is why _wardrobe_preview() asks for
        // a redraw after each change of style.
        view->set_continuous(false);
    }
    MathRunnerWorld world;
    RunnerView* view = nullptr;

protected:
    // No layout manages the view, so it has to be fitted by hand whenever the frame changes size.
    void resizeEvent(QResizeEvent*) override { view->setGeometry(rect()); }
};

// Accepts only a stored boolean. QVariant::toBool() alone would also turn the number 1 or the text
// "true" into true; here both give false, as does a missing value.
bool stored_true(const QVariant& value) { return value.typeId() == QMetaType::Bool && value.toBool(); }
}  // namespace

// --- recording -----------------------------------------------------------------------------------

void MathRunnerGame::_finish() {
    // Calls that come before the model is FINISHED do nothing. Recording is left to the chosen
    // view, which calls _record_run() first, so the labels can show the stored outcome.
    if (model.phase != MathRunnerModel::FINISHED) return;
    if (_competitive) _challenge_results();
    else _adventure_results();
}

// Commits the run to the style collection at most once while the flag stays set. The flag goes up
// before the commit, so a failed save is not tried again when the results are rebuilt.
void MathRunnerGame::_collect_once() {
    if (_collection_applied) return;
    _collection_applied = true;
    // The key names this one run: instance 7 with serial 2 gives "7:2".
    const auto done = collection.commit(model, QStringLiteral("%1:%2").arg(_instance).arg(_collection_serial));
    _collection_result.clear();
    // No outcome leaves the map empty, and _next_goal() then prints no collection line. That
    // differs from an outcome whose "saved" is false, which prints a failure message.
    if (!done) return;
    _collection_result = {{QStringLiteral("saved"), done->saved},
                          {QStringLiteral("unlocked"), done->unlocked},
                          {QStringLiteral("previous_chain"), done->previous_chain},
                          {QStringLiteral("chain_improved"), done->chain_improved}};
}

namespace {
// Asks for 3 XP per correct answer, so 5 correct ask for 15, and returns what the manager reports,
// or 0 without a manager. Adventure and challenge pass the same game id for a year, so they share
// one reward; the challenge view tells the player so.
qint64 award_run_xp(int correct, const QString& game) {
    auto* gamification = Services::get<GamificationManager>(QStringLiteral("Gamification"));
    if (!gamification) return 0;
    return gamification->award_xp_once(3 * correct, QStringLiteral("game_completed"), QStringLiteral("math_runner"), game);
}
}  // namespace

// Stores a finished run once. model.finished_committed guards both branches, so a second call
// leaves _result and _xp as the first one set them, and the view can be built again without
// recording again.
void MathRunnerGame::_record_run() {
    if (model.phase != MathRunnerModel::FINISHED) return;
    if (_competitive) {
        if (!model.finished_committed) {
            const auto done = challenge.finish(model);
            model.finished_committed = true;
            _result.clear();
            // finish() returns nothing when the run did not close all its questions. _result then
            // stays empty, which withholds the XP below and makes _challenge_results() ask the
            // player to complete the questions.
            if (done)
                _result = {{QStringLiteral("score"), done->score},
                           {QStringLiteral("previous_best"), done->previous_best},
                           {QStringLiteral("best_score"), done->best_score},
                           {QStringLiteral("new_record"), done->new_record},
                           {QStringLiteral("saved"), done->saved},
                           {QStringLiteral("had_ghost"), done->had_ghost},
                           {QStringLiteral("save_failed"), done->save_failed}};
            // The test is for an outcome, not for a successful save: a run whose record could not
            // be written still earns its XP.
            if (!_result.isEmpty()) _xp = int(award_run_xp(model.correct, MathRunnerModel::game_id(_year)));
            SoundCues::play_sfx(QStringLiteral("win"));
        }
    } else {
        const int total = int(model.questions.size());
        const QString stage_key = MathRunnerModel::stage_id(_year, model.reflex_mode, model.stage_number);
        if (!model.finished_committed) {
            // Raised before the profile and XP calls, so no second pass through here can record
            // the same run twice.
            model.finished_committed = true;
            const QString game = MathRunnerModel::game_id(_year);
            if (PlayerProfileManager* p = profile()) {
                // The run is recorded under the game and again under the stage. Only the stage's
                // answer is kept, so the best score, stars and new-record line on the results view
                // belong to this stage.
                p->record_game_result(game, model.correct, total, model.score());
                _result = p->record_game_result(stage_key, model.correct, total, model.score());
                // Read after both results are recorded, because the whole map is written back
                // below and an older copy could undo what those calls changed.
                QVariantMap progress = p->game_progress();
                QVariantMap entry = progress.value(stage_key).toMap();
                // Once passed, a stage stays passed.
                entry[QStringLiteral("passed")] = stored_true(entry.value(QStringLiteral("passed"))) || model.passed();
                // QVariantMap hands out copies, so the changed entry must be put back into the
                // map, and the map back into the profile, before saving.
                progress[stage_key] = entry;
                p->set_game_progress(progress);
                p->save_progress();
            }
            // Outside the profile test: the XP is requested even when there is no profile to
            // record the result in.
            _xp = int(award_run_xp(model.correct, game));
            SoundCues::play_sfx(QStringLiteral("win"));
        }
    }
    // Runs for both kinds of run and on repeated calls too; its own flag, not finished_committed,
    // keeps it to one commit.
    _collect_once();
}

// Builds the results of an island stage. Recording comes first because the labels below read
// _result and _xp, and the next-goal card reads _collection_result.
void MathRunnerGame::_adventure_results() {
    _record_run();
    const int total = int(model.questions.size());
    const bool passed = model.passed();
    const int number = model.stage_number;
    QVBoxLayout* body = nullptr;
    // Two layouts come back: the content goes into body, while the primary button is later added
    // to column, outside the body.
    QVBoxLayout* column = _shell(true, &body);
    body->addWidget(_banner());
    QLabel* headline = _label(passed ? QStringLiteral("فتحت كنز %1!").arg(MathRunnerModel::adventure_name(number))
                                     : QStringLiteral("حاول مجددًا؛ أنت تتقدّم."),
                              24);
    headline->setObjectName(QStringLiteral("RunnerHeadline"));
    body->addWidget(headline);
    body->addWidget(
        _label(QStringLiteral("%1 من %2 إجابات صحيحة • %3 عملات").arg(model.correct).arg(total).arg(model.coins), 18));
    _next_goal(body);
    body->addWidget(_label(QStringLiteral("أفضل سلسلة: %1 • أهداف إضافية: %2 من %3")
                               .arg(model.best_streak)
                               .arg(model.challenges_completed)
                               .arg(total),
                           16));
    body->addWidget(_label(QStringLiteral("نقاط المهارة الإضافية: %1").arg(model.bonus_points), 16));
    body->addWidget(_label(QStringLiteral("عملات الحركات الناجحة: %1").arg(model.skill_coins), 14));
    body->addWidget(_label(quest.progress(model), 18));
    // An entry may be present with its flag still false, so the true flags are counted rather than
    // the size of the container.
    const int recovered = int(std::count_if(quest.recovered.begin(), quest.recovered.end(), [](const auto& g) { return g.second; }));
    body->addWidget(
        _label(QStringLiteral("نقاط المهمة والتعويض: %1 • بوابات تعويض: %2").arg(model.quest_bonus).arg(recovered), 16));
    // Only companions 0 and 1 have a line of their own; any other value adds nothing.
    if (model.companion == 0)
        body->addWidget(_label(QStringLiteral("رفيق الدرع: امتص %1 اصطدامًا").arg(model.shields_used), 14));
    else if (model.companion == 1)
        body->addWidget(_label(QStringLiteral("رفيق المغناطيس: جذب %1 عملات بعيدة").arg(model.magnet_coins), 14));
    QStringList badges;
    // The badges are independent, so a run with every answer right, no hits and a streak of 3
    // earns all three. The test on total keeps an empty deck, 0 of 0, from counting as full
    // accuracy.
    if (total > 0 && model.correct == total) badges << QStringLiteral("عين الصقر: دقة كاملة");
    if (model.hits == 0) badges << QStringLiteral("خطوات خفيفة: دون اصطدام");
    if (model.best_streak >= 3) badges << QStringLiteral("شرارة متصلة: سلسلة ذكية");
    if (!badges.isEmpty()) {
        QLabel* line = _label(QStringLiteral("أوسمة الرحلة: ") + badges.join(QStringLiteral(" • ")), 16);
        line->setObjectName(QStringLiteral("RunnerBadges"));
        body->addWidget(line);
    }
    // A key that is absent from _result reads as 0 here, and as false in the new-record test
    // further down.
    QLabel* best = _label(QStringLiteral("أفضل نتيجة: %1   •   نجومك: %2")
                              .arg(_result.value(QStringLiteral("best_score")).toLongLong())
                              .arg(_result.value(QStringLiteral("stars")).toInt()),
                          16);
    best->setObjectName(QStringLiteral("RunnerBest"));
    body->addWidget(best);
    QLabel* xp = _label(QStringLiteral("+%1 XP").arg(_xp), 22);
    xp->setObjectName(QStringLiteral("RunnerXp"));
    // Forced left to right so that the plus sign and "XP" keep their places around the number in a
    // right-to-left screen.
    xp->setLayoutDirection(Qt::LeftToRight);
    body->addWidget(xp);
    body->addWidget(_label(QStringLiteral("مكافأة XP متاحة مرة يوميًا لهذا المسار. يمكنك مواصلة التدريب دون حد."), 14));
    body->addWidget(_label(
        QStringLiteral("شرط النجاح: %1 من %2 • نقاطك: %3").arg(model.pass_target()).arg(total).arg(model.score()), 16));
    if (_result.value(QStringLiteral("new_record")).toBool()) {
        QLabel* record = _label(QStringLiteral("رقم قياسي جديد!"), 18);
        record->setObjectName(QStringLiteral("RunnerNewRecord"));
        body->addWidget(record);
    }

    // The stage number is captured by value, so the button repeats the stage these results
    // describe even if the model has moved on by the time it is pressed.
    auto retry = [this, number] { _begin_stage(number); };
    KitButton* primary = nullptr;
    // Stage 3 is the last. Passing stage 1 or 2 makes "next island" the primary button and retry a
    // secondary one; passing 2, for example, leads to 3. A failed stage, or a passed stage 3,
    // makes retry itself the primary button.
    if (passed && number < 3) {
        primary = _button(QStringLiteral("إلى الجزيرة التالية"), [this, number] { _begin_stage(number + 1); }, true);
        KitButton* again = _button(QStringLiteral("إعادة المحاولة مباشرة"), retry);
        again->setObjectName(QStringLiteral("RunnerRetry"));
        body->addWidget(again);
    } else {
        if (passed) body->addWidget(_label(QStringLiteral("أصبحت مستكشف الجزر الثلاث! هل تكسر رقمك القياسي؟"), 18));
        primary = _button(QStringLiteral("إعادة المحاولة مباشرة"), retry, true);
    }
    _result_exits(column, body, QStringLiteral("خريطة المغامرة"), primary);
}

// The shared ending of both results views. Call it last, since the stretch it adds closes the
// body. primary must not be null; it goes into the outer column, apart from the other buttons.
void MathRunnerGame::_result_exits(QVBoxLayout* column, QVBoxLayout* body, const QString& lobby_text, KitButton* primary) {
    KitButton* lobby = _button(lobby_text, [this] { _lobby(); });
    lobby->setObjectName(QStringLiteral("RunnerMap"));
    body->addWidget(lobby);
    KitButton* games = _button(QStringLiteral("العودة إلى الألعاب"), [this] { _leave_home(); });
    games->setObjectName(QStringLiteral("RunnerGames"));
    body->addWidget(games);
    body->addStretch(1);
    // The name is given here, so the primary button is found as RunnerPrimary whatever it does. A
    // retry button is called RunnerRetry only when it is the secondary one.
    primary->setObjectName(QStringLiteral("RunnerPrimary"));
    column->addWidget(primary);
}

// Builds the results of the six-question challenge. As in the adventure view, recording must come
// before anything reads _result.
void MathRunnerGame::_challenge_results() {
    _record_run();
    QVBoxLayout* body = nullptr;
    QVBoxLayout* column = _shell(true, &body);
    QLabel* headline = _label(QStringLiteral("رقمك يحكي رحلتك!"), 26);
    headline->setObjectName(QStringLiteral("RunnerHeadline"));
    body->addWidget(headline);
    // Taken from the live model and not from _result, so a score is shown even if finish()
    // returned nothing or the save failed.
    QLabel* score = _label(QStringLiteral("%1 نقطة").arg(challenge.score(model)), 30);
    score->setObjectName(QStringLiteral("RunnerScore"));
    body->addWidget(score);
    body->addWidget(_label(QStringLiteral("%1 من ٦ صحيحة • أفضل سلسلة %2").arg(model.correct).arg(model.best_streak), 18));
    QVBoxLayout* parts = nullptr;
    QWidget* panel = _panel(&parts);
    panel->setObjectName(QStringLiteral("RunnerScorePanel"));
    // The three parts add up to the score above. With 5 correct, 210 for control and a best streak
    // of 4, that is 5000 + 210 + 60 = 5270.
    parts->addWidget(_label(QStringLiteral("الدقة: %1").arg(1000 * model.correct), 18));
    // The 300 is six questions at movement()'s ceiling of 50 each: 5 coins at 4 points and 2
    // dodges at 15.
    parts->addWidget(_label(QStringLiteral("التحكّم: %1 من 300").arg(challenge.movement_total(model)), 16));
    parts->addWidget(_label(QStringLiteral("السلسلة: %1 من 100").arg(MathRunnerChallenge::chain(model.best_streak)), 16));
    body->addWidget(panel);

    auto verdict = [&](const QString& text, double size) {
        QLabel* line = _label(text, size);
        line->setObjectName(QStringLiteral("RunnerVerdict"));
        body->addWidget(line);
    };
    // Both read as 0 when _result is empty, so the empty case has to be tested first, before they
    // are compared.
    const int got = _result.value(QStringLiteral("score")).toInt();
    const int best = _result.value(QStringLiteral("best_score")).toInt();
    if (_result.isEmpty()) {
        verdict(QStringLiteral("أكمل الأسئلة الستة لتسجيل أفضل محاولة."), 16);
    } else if (_result.value(QStringLiteral("save_failed")).toBool()) {
        verdict(QStringLiteral("تعذّر حفظ التسجيل. نتيجتك ظاهرة هنا، ولم يُسجّل ظل جديد."), 16);
    } else if (_result.value(QStringLiteral("new_record")).toBool()) {
        // Without an earlier record there is no improvement to quote, so a first record gets its
        // own message. With one, 5400 against a previous 5270 reads as 130 points better.
        if (_result.value(QStringLiteral("had_ghost")).toBool()) {
            verdict(QStringLiteral("رقم قياسي جديد!"), 22);
            body->addWidget(_label(QStringLiteral("تحسّنت بـ%1 نقطة. تسابق مع هذا التسجيل في المحاولة التالية!")
                                       .arg(got - _result.value(QStringLiteral("previous_best")).toInt()),
                                   16));
        } else {
            verdict(QStringLiteral("ظلّك الأول جاهز!"), 22);
            body->addWidget(_label(QStringLiteral("تم حفظ أدائك الفعلي. أعد التحدّي وواجه أفضل نسخة منك."), 16));
        }
    } else {
        // Reached only when the score did not beat the stored best, so best - got is never
        // negative: 5100 against 5270 reports 170 points missing, and equal scores report a tie.
        verdict(got == best ? QStringLiteral("عادلت أفضل تسجيل!")
                            : QStringLiteral("ينقصك %1 نقطة لمعادلة أفضل تسجيل.").arg(best - got),
                18);
        body->addWidget(_label(QStringLiteral("أفضل تسجيل %1؛ التعادل يحتفظ بالظل السابق.").arg(best), 14));
    }
    _next_goal(body);
    body->addWidget(_label(QStringLiteral("٦ أسئلة وشروط ثابتة لهذا الاختيار. الترتيب محلي فقط، ومستقل عن نجوم الجزر وفتحها."), 14));
    body->addWidget(_label(QStringLiteral("الظل مرجع لحركاتك ونقاطك عند الموضع نفسه؛ وقت القراءة لا يدخل المقارنة."), 14));
    QLabel* xp = _label(QStringLiteral("+%1 XP • نفس المكافأة اليومية للمغامرة، وليست مكافأة إضافية.").arg(_xp), 14);
    xp->setObjectName(QStringLiteral("RunnerXp"));
    body->addWidget(xp);
    _result_exits(column, body, QStringLiteral("غيّر المواضيع أو عد للمغامرة"),
                  _button(QStringLiteral("أعد التحدّي نفسه"), [this] { _begin_challenge(); }, true));
}

// --- the next-goal card and the practice of missed topics ------------------------------------------

void MathRunnerGame::_next_goal(QVBoxLayout* body) {
    // Both results views call this after _record_run(), so _collection_result already describes
    // the run that just ended.
    QVBoxLayout* card = nullptr;
    QWidget* panel = _panel(&card);
    panel->setObjectName(QStringLiteral("RunnerNextGoal"));
    card->addWidget(_label(QStringLiteral("خطوتك التالية"), 20));
    if (!_collection_result.isEmpty()) {
        const QStringList unlocked = _collection_result.value(QStringLiteral("unlocked")).toStringList();
        QLabel* line = nullptr;
        // At most one collection line is shown, by priority: a failed save, then newly unlocked
        // styles, then a longer chain. Unlocks are not announced when the save failed. If none
        // applies, line stays null and no label is added.
        if (!_collection_result.value(QStringLiteral("saved")).toBool()) {
            line = _label(QStringLiteral("تعذّر حفظ تقدّم الألوان. نتيجة اللعب مستقلة ولم تتغيّر."), 14);
        } else if (!unlocked.isEmpty()) {
            QStringList titles;
            for (const QString& style : unlocked) titles << MathRunnerCollection::title(style);
            line = _label(QStringLiteral("فتحت: ") + titles.join(QStringLiteral(" • ")), 17);
        } else if (_collection_result.value(QStringLiteral("chain_improved")).toBool()) {
            line = _label(QStringLiteral("حسّنت سلسلة رحلاتك المكتملة إلى %1!").arg(model.best_streak), 16);
        }
        if (line) {
            line->setObjectName(QStringLiteral("RunnerCollectionLine"));
            card->addWidget(line);
        }
    }
    const int total = int(model.questions.size());
    QString accuracy;
    // The goal is one more correct answer than was reached, so 4 of 6 suggests 5 of 6. Hits are
    // only mentioned once accuracy is complete.
    if (model.correct < total)
        accuracy = QStringLiteral("هدف قريب: %1 من %2 صحيحة. اقرأ التصحيح، ثم جرّب مجددًا بلا استعجال.")
                       .arg(std::min(model.correct + 1, total))
                       .arg(total);
    else if (model.hits > 0)
        accuracy = QStringLiteral("دقّة كاملة! حافظ عليها وجرّب إنهاء الرحلة باصطدام أقل.");
    else
        accuracy = QStringLiteral("دقّة كاملة ومسار نظيف! قارن تحكّمك بأفضل محاولة أو جرّب موضوعًا آخر.");
    card->addWidget(_label(accuracy, 16));
    if (!_missed_topics.empty()) {
        // The missed topics are indexes into this list, so it must be fetched for the same year
        // and mode as the run. value() gives an empty string for an index outside the list.
        const QStringList& names = MathRunnerModel::topics_for(_year, model.reflex_mode);
        QStringList missed;
        // Two topics at most are named, to keep the line short, but the practice button below
        // takes all the missed ones.
        for (std::size_t i = 0; i < std::min<std::size_t>(2, _missed_topics.size()); ++i)
            missed << names.value(_missed_topics[i]);
        QLabel* review = _label(QStringLiteral("راجع: ") + missed.join(QStringLiteral(" • ")), 14);
        review->setObjectName(QStringLiteral("RunnerReview"));
        card->addWidget(review);
        KitButton* practice = _button(QStringLiteral("تدريب هادئ على هذه المواضيع"), [this] { _practice_missed(); });
        practice->setObjectName(QStringLiteral("RunnerPractice"));
        card->addWidget(practice);
    }
    const MathRunnerCollection::Goal goal = collection.goal();
    card->addWidget(_label(goal.text, 14));
    // A goal without a style has only its text: no progress figures and no challenge offer.
    if (!goal.style.isEmpty()) {
        card->addWidget(_label(QStringLiteral("تقدّم الهدف: %1 من %2").arg(goal.current).arg(goal.target), 14));
        // The challenge is offered only when the run just finished was shorter than the goal's
        // limit: a 5-question run gets the button for royal but not for aurora, and a 6-question
        // run gets it for neither.
        if ((goal.style == QLatin1String("aurora") && total < 3) || (goal.style == QLatin1String("royal") && total < 6)) {
            KitButton* six = _button(QStringLiteral("جرّب تحدّي الستة — سجل مستقل"), [this] { _begin_challenge(); });
            six->setObjectName(QStringLiteral("RunnerTrySix"));
            card->addWidget(six);
        }
    }
    KitButton* wardrobe = _button(_wardrobe_button_text(false), [this] { _wardrobe(); });
    wardrobe->setObjectName(QStringLiteral("RunnerWardrobeButton"));
    card->addWidget(wardrobe);
    body->addWidget(panel);
}

// Starts a run on all the missed topics, at stage 1 whichever stage they were missed in. The _run_
// fields are set before _begin_stage() so that the new run starts with them.
void MathRunnerGame::_practice_missed() {
    if (_missed_topics.empty()) return;
    _run_topics = _missed_topics;
    _run_topic = -1;
    _run_normal = false;
    _begin_stage(1);
}

// --- the wardrobe --------------------------------------------------------------------------------

QString MathRunnerGame::_wardrobe_button_text(bool lobby) const {
    // The two invisible characters isolate the fraction as left-to-right text; without them, 2/4
    // could be shown reversed inside the Arabic line. The lobby's version adds a word meaning
    // "open".
    const QString count = QStringLiteral("خزانة الألوان • \u2066%1/4\u2069").arg(collection.count_unlocked());
    return lobby ? count + QStringLiteral(" مفتوحة") : count;
}

// Builds the screen where a style is viewed and chosen. It creates the labels and buttons empty or
// with default text, then lets _wardrobe_preview() fill them, so the wording for each state is
// kept in one place.
void MathRunnerGame::_wardrobe() {
    // With the phase no longer FINISHED, a late call to _finish() or _record_run() returns at
    // once.
    model.phase = MathRunnerModel::MENU;
    QVBoxLayout* body = nullptr;
    QVBoxLayout* column = _shell(true, &body);
    // _wardrobe_preview() and _wardrobe_equip() return at once unless this is set, so it must be
    // true before the first preview at the end of this method.
    _wardrobe_open = true;
    // 1.
    body->addWidget(_label(QStringLiteral("لون رحلتك. لا تغيّر قوتك."), 24));
    QLabel* count = _label(
        QStringLiteral("%1 من ٤ ألوان مفتوحة • بلا شراء أو أفضلية في المنافسة").arg(collection.count_unlocked()), 14);
    count->setObjectName(QStringLiteral("RunnerWardrobeCount"));
    body->addWidget(count);
    // 2.
    _wardrobe_select = _selector(48);
    _wardrobe_select->setObjectName(QStringLiteral("RunnerWardrobeSelect"));
    // Rows are added in the order of IDS, so a row number is also an index into IDS. The preview
    // and equip methods rely on that; sorting or filtering the rows would make them pick the wrong
    // style.
    for (const QString& style : MathRunnerCollection::IDS)
        _wardrobe_select->addItem(MathRunnerCollection::title(style) +
                                  (MathRunnerCollection::unlocked(style, collection.data) ? QStringLiteral(" • مفتوح")
                                                                                          : QStringLiteral(" • مقفل")));
    // indexOf() returns -1 when the stored selection is not a known style; the first style is then
    // shown instead.
    const int chosen = std::max(0, int(MathRunnerCollection::IDS.indexOf(collection.data.selected)));
    _wardrobe_select->setCurrentIndex(chosen);
    body->addWidget(_wardrobe_select);
    // 3. A still picture, cheaper with the battery saver.
    auto* preview = new RunnerPreview;
    preview->setMinimumHeight(px(170));
    // Without a profile the preview is drawn at full resolution.
    preview->view->set_half_resolution(profile() && profile()->battery_saver());
    // Both pointers lead into the preview widget, and the world is one of its members, so they are
    // valid only as long as that widget lives.
    _wardrobe_world = &preview->world;
    _wardrobe_viewport = preview->view;
    body->addWidget(preview);
    // 4.
    _wardrobe_title = _label(QString(), 20);
    // The three labels start out empty; the call to _wardrobe_preview() at the end gives them
    // their first text.
    _wardrobe_title->setObjectName(QStringLiteral("RunnerWardrobeTitle"));
    _wardrobe_rule = _label(QString(), 16);
    _wardrobe_rule->setObjectName(QStringLiteral("RunnerWardrobeRule"));
    _wardrobe_notice = _label(QString(), 14);
    _wardrobe_notice->setObjectName(QStringLiteral("RunnerWardrobeNotice"));
    for (QLabel* label : {_wardrobe_title, _wardrobe_rule, _wardrobe_notice}) body->addWidget(label);
    // 5.-7.
    body->addWidget(_label(QStringLiteral("العوائق والعملات والبوابات تحتفظ بألوانها المهمة. المظهر لا يغيّر الأسئلة أو "
                                          "الحركة أو نقاط التحدّي."),
                           14));
    const MathRunnerCollection::Goal goal = collection.goal();
    body->addWidget(_label(goal.text, 16));
    body->addWidget(_label(QStringLiteral("تقدّم الهدف: %1 من %2").arg(goal.current).arg(goal.target), 14));
    QString file_line;
    // An unreadable file takes priority over a restored backup, and with neither there is no line
    // at all.
    if (collection.load_warning)
        file_line = QStringLiteral("تعذّرت قراءة ملف الألوان؛ استُخدمت البداية الافتراضية. سجلات التحدّي والمغامرة منفصلة.");
    else if (collection.recovered)
        file_line = QStringLiteral("استُرجع تقدّم الألوان من النسخة الاحتياطية.");
    if (!file_line.isEmpty()) {
        QLabel* line = _label(file_line, 14);
        line->setObjectName(QStringLiteral("RunnerWardrobeFile"));
        body->addWidget(line);
    }
    // 8.-9.
    KitButton* back = _button(QStringLiteral("العودة إلى اختيار الرحلة"), [this] { _lobby(); });
    back->setObjectName(QStringLiteral("RunnerWardrobeBack"));
    body->addWidget(back);
    body->addStretch(1);
    _wardrobe_use = _button(QStringLiteral("استخدم هذا المظهر"), [this] { _wardrobe_equip(); }, true);
    _wardrobe_use->setObjectName(QStringLiteral("RunnerWardrobeUse"));
    column->addWidget(_wardrobe_use);
    // The callback remembers which screen it was made for. If _nonce has changed since, a late
    // signal from the old list is ignored and does not touch a newer screen.
    const int built_under = _nonce;
    // activated() is sent for the user's choices but not for setCurrentIndex(), so the opening
    // style has to be previewed by a direct call below.
    connect(_wardrobe_select, qOverload<int>(&QComboBox::activated), this, [this, built_under](int index) {
        if (built_under == _nonce && _can_act()) _wardrobe_preview(index);
    });
    // 10.
    _wardrobe_preview(chosen);
}

// Shows a style without choosing or saving it, so locked styles can be viewed too. An index
// outside IDS, such as the -1 of an empty list, is ignored.
void MathRunnerGame::_wardrobe_preview(int index) {
    if (!_wardrobe_open || index < 0 || index >= MathRunnerCollection::IDS.size()) return;
    const QString& style = MathRunnerCollection::IDS[index];
    // The world takes the new style before the redraw is requested, since the view draws that
    // world's scene.
    _wardrobe_world->set_cosmetic(style);
    _wardrobe_world->update_world(nullptr);
    _wardrobe_viewport->request_redraw();
    _wardrobe_title->setText(MathRunnerCollection::title(style));
    _wardrobe_rule->setText(MathRunnerCollection::rule(style));
    // Three states follow from these two flags, and "in use" is tested first. The button works
    // only for a style that is open and not already in use.
    const bool in_use = style == collection.data.selected;
    const bool open = MathRunnerCollection::unlocked(style, collection.data);
    _wardrobe_notice->setText(in_use ? QStringLiteral("المظهر المستخدم حاليًا")
                              : open ? QStringLiteral("مفتوح — يمكنك استخدامه الآن")
                                     : QStringLiteral("معاينة فقط؛ أكمل الهدف لفتحه."));
    _wardrobe_use->setText(in_use ? QStringLiteral("المظهر المستخدم")
                           : open ? QStringLiteral("استخدم هذا المظهر")
                                  : QStringLiteral("مقفل — أكمل الهدف"));
    _wardrobe_use->setEnabled(open && !in_use);
}

// Acts on the row currently chosen in the list, which is the one being previewed, since each
// choice there also updates the preview.
void MathRunnerGame::_wardrobe_equip() {
    if (!_wardrobe_open) return;
    const int index = _wardrobe_select->currentIndex();
    if (index < 0 || index >= MathRunnerCollection::IDS.size()) return;
    if (collection.equip(MathRunnerCollection::IDS[index])) {
        // Previewing again compares the style with the new selection, so the notice changes to "in
        // use" and the button is disabled.
        _wardrobe_preview(index);
        SoundCues::play_sfx(QStringLiteral("click"));
    } else {
        // Only the notice changes after a failed save; the button stays enabled, so the player can
        // try again.
        _wardrobe_notice->setText(QStringLiteral("تعذّر حفظ الاختيار؛ المظهر المستخدم لم يتغيّر."));
    }
}
