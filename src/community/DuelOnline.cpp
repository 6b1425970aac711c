// The online duel on the duel screen's frame: create or join by code, the lobby, the seeded
// questions, a push after every answer, the 3-second poll of the duel row and the result once.
#include "community/DuelGame.h"

#include "cloud/BackendService.h"
#include "engine/Clock.h"
#include "engine/FrameClock.h"
#include "engine/Numbers.h"
#include "engine/Services.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/GamePolishUI.h"
#include "look/PageKit.h"
#include "quiz/GameSessionGuard.h"
#include "quiz/QuizLook.h"
#include "shell/SoundCues.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// Stands in for a blank opponent name, both when a game starts and in the result headline.
const QString OPPONENT = QStringLiteral("الخصم");

// Looked up again on each call and may come back null, which is why the callers in this file test
// the pointer before using it.
BackendService* backend() { return Services::get<BackendService>(QStringLiteral("Backend")); }

// A missing key reads as an empty string, because the default QVariant converts to one.
QString text(const QVariantMap& row, const QString& key) { return row.value(key).toString(); }
QString text(const QVariantMap& row, const char* key) { return text(row, QString::fromLatin1(key)); }

// A row's figure, or fallback when it is missing or no number.
qint64 figure(const QVariantMap& row, const QString& key, qint64 fallback) {
    // A missing key and a stored null both take the fallback before any conversion, so a caller
    // can tell "no figure" (-1 for a score in the result) from a real 0.
    const QVariant v = row.value(key);
    if (!v.isValid() || v.isNull()) return fallback;
    return Numbers::whole(v, Numbers::SIGNED, fallback);
}

// Prefixes of the duel row's columns. With own = "host", the own score is read from "host_score"
// and the rival's from "guest_score".
struct Sides {
    QString own, other;
};

// This device is the host when the row's host_id equals its cloud id, and the guest otherwise,
// which includes having no backend. The empty test stops a row without host_id from matching a
// device whose own id is still empty.
Sides sides_of(const QVariantMap& row) {
    BackendService* b = backend();
    const bool host = b && !text(row, "host_id").isEmpty() && text(row, "host_id") == b->cloud_student_id();
    return host ? Sides{QStringLiteral("host"), QStringLiteral("guest")} : Sides{QStringLiteral("guest"), QStringLiteral("host")};
}
}  // namespace

QString DuelGame::_online_code() const { return _online.value(QStringLiteral("code")).toString(); }

// Builds the online half of the start view. The status line is added first and exists in either
// case; without a configured backend it carries the notice and the method ends there, so no create
// or join control appears.
void DuelGame::_add_online_controls(QVBoxLayout* column) {
    auto* status = PageKit::label(QString(), 15, false, QuizLook::mute());
    status->setObjectName(QStringLiteral("StatusLine"));
    status->setAlignment(Qt::AlignCenter);
    status->setWordWrap(true);
    column->addWidget(status);
    // Kept so the create and join handlers and their reply can write progress or an error into it.
    // They test it first, as the view may be gone by then.
    _status_lbl = status;
    BackendService* b = backend();
    if (!b || !b->is_configured()) {
        status->setText(QStringLiteral("🌐 وضع الأونلاين يتطلب تفعيل المزامنة السحابية من صفحة المزامنة."));
        return;
    }
    connect(_add_button(QStringLiteral("🌐 أنشئ مبارزة أونلاين (أعطِ الرمز لصديقك)"), QStringLiteral("CreateDuelButton"), false),
            &QAbstractButton::clicked, this, &DuelGame::_on_create_duel);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("JoinRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* code = new QLineEdit(row);
    code->setObjectName(QStringLiteral("CodeField"));
    code->setPlaceholderText(QStringLiteral("رمز المبارزة (مثل K7M2QP)"));
    code->setMinimumHeight(GamePolishUI::TOUCH_MIN_HEIGHT);
    line->addWidget(code, 1);
    _code_edit = code;
    column->addWidget(row);
    QAbstractButton* join = _add_button(QStringLiteral("انضم ⚔\uFE0F"), QStringLiteral("JoinDuelButton"), true);
    // Beside the field rather than under it.
    column->removeWidget(join);
    // removeWidget only takes the button out of the column's layout; the new parent and the
    // addWidget below place it in the row, where it is then shown and deleted with that row.
    join->setParent(row);
    line->addWidget(join);
    connect(join, &QAbstractButton::clicked, this, &DuelGame::_on_join_duel);
}

// Sends the request and returns. The answer comes back through _on_duel_updated, which acts on it
// only while _request_pending is set.
void DuelGame::_on_create_duel() {
    BackendService* b = backend();
    if (!b || _request_pending) return;  // two presses ask once
    SoundCues::play_sfx(QStringLiteral("click"));
    if (_status_lbl) _status_lbl->setText(QStringLiteral("⏳ جارٍ إنشاء المبارزة..."));
    _request_pending = true;
    // Notes which view asked. If _screen_epoch has changed when the reply arrives, the reply is
    // dropped instead of opening a lobby over another view.
    _request_epoch = _screen_epoch;
    b->create_duel(_topic_key);
}

// Shares the pending flag with _on_create_duel, so a join cannot be sent while a create is
// unanswered, nor the reverse. The typed code is passed on as it stands, without trimming or
// changing case here.
void DuelGame::_on_join_duel() {
    BackendService* b = backend();
    if (!b || _request_pending) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    if (_status_lbl) _status_lbl->setText(QStringLiteral("⏳ جارٍ الانضمام..."));
    _request_pending = true;
    _request_epoch = _screen_epoch;
    b->join_duel(_code_edit ? _code_edit->text() : QString());
}

// Turns the reply to a create or join into a duel. The checks run from "was it asked for" to "may
// the learner act", and _online is filled only after they have passed, so a refused reply leaves
// no half-started duel behind.
void DuelGame::_on_duel_updated(bool success, const QString& message, const QVariantMap& data) {
    // The signal carries every screen's replies: take only the one this start view asked for.
    if (!_request_pending) return;
    // Cleared before the other checks, so that a failed or outdated reply still frees the buttons
    // for another try.
    _request_pending = false;
    if (_request_epoch != _screen_epoch || !_online.isEmpty()) return;  // the learner moved on meanwhile
    if (!success) {
        if (_status_lbl) _status_lbl->setText(QStringLiteral("⚠\uFE0F ") + message);
        return;
    }
    if (_session && !_session->can_act()) return;
    // From here on a non-empty _online means a duel is under way: it supplies the code, seed and
    // topic, blocks a second reply above and lets the poll and _on_duel_state work.
    _online = data;
    _result_shown = false;

    // The host has to wait for a guest, while the one who joins already has an opponent and goes
    // straight to the questions.
    if (text(data, "role") == QLatin1String("host")) _show_lobby();
    else _start_online_game(text(data, "host_name"));
}

// Shows the code to hand over and waits. Nothing on this view starts the game: the poll begun at
// the end does, once _on_duel_state sees a guest in the row.
void DuelGame::_show_lobby() {
    _phase = QStringLiteral("lobby");
    _clear_stack();
    if (!_stack) return;
    const QString code = _online_code();
    _add_label(QStringLiteral("⚔\uFE0F مبارزة أونلاين جاهزة"), 22, true, QuizLook::text(), QStringLiteral("LobbyTitle"));
    _add_label(code, 40, true, PLAYER1, QStringLiteral("LobbyCode"));
    _make_copy_btn();
    _make_share_btn(QStringLiteral("⚔\uFE0F تحدّيتك في مبارزة 1×1 على QalaMiro! رمز المبارزة: %1 — انضم ولنلعب الآن!").arg(code));
    _add_label(QStringLiteral("أرسل الرمز لصديقك. تبدأ المبارزة تلقائياً بمجرّد انضمامه، وتلعبان نفس الأسئلة في نفس الوقت مع ظهور نقاطه لحظياً."),
               15, false, QuizLook::mute(), QStringLiteral("LobbyNote"));
    _add_label(QStringLiteral("⏳ في انتظار انضمام خصمك…"), 16, true, QuizLook::text(), QStringLiteral("LobbyWaiting"));
    connect(_add_button(QStringLiteral("‹ إلغاء"), QStringLiteral("CancelButton"), false), &QAbstractButton::clicked, this,
            &DuelGame::_show_start);
    _stack->addStretch(1);
    _polish_later();
    _start_live_poll();
}

QAbstractButton* DuelGame::_make_copy_btn() {
    QAbstractButton* b = _add_button(QStringLiteral("📋 نسخ الرمز"), QStringLiteral("CopyButton"), false);
    // The handler gets a guarded pointer, which turns null if the button is deleted, so _copy_code
    // can skip the label change.
    QPointer<QAbstractButton> guard(b);
    connect(b, &QAbstractButton::clicked, this, [this, guard] { _copy_code(guard); });
    return b;
}

void DuelGame::_copy_code(QAbstractButton* button) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(_online_code());
    SoundCues::play_sfx(QStringLiteral("click"));
    if (button) button->setText(QStringLiteral("✔ نُسخ الرمز — أرسله لصديقك!"));
}

// The seed and topic come from the stored duel and the pool from this device, so the draw depends
// on _pool as well as on the seed.
std::vector<json> DuelGame::_seeded_questions(qint64 seed, const QString& topic_key) const {
    return seeded_questions(_pool, seed, topic_key);
}

// Entered from two places: the join reply on the guest's side and the first polled row with a
// guest on the host's side. Seed and topic are read from _online, not from the polled row, and a
// missing seed counts as 0.
void DuelGame::_start_online_game(const QString& opponent_name) {
    _qs = _seeded_questions(figure(_online, QStringLiteral("seed"), 0), text(_online, "topic"));
    // Cleared so that a second duel on the same screen does not begin with the counts of the last
    // one.
    _idx = _oscore = _opp_score = _opp_idx = 0;
    _opp_done = false;
    _opp_name_str = opponent_name.trimmed().isEmpty() ? OPPONENT : opponent_name;
    _phase = QStringLiteral("playing");
    _build_game();
    _show_online_turn();
    // For the host the lobby's poll is still running and this call does nothing; for the guest it
    // starts the poll.
    _start_live_poll();
}

void DuelGame::_show_online_turn() {
    _show_options(true);
    if (_turn_lbl) {
        // _idx counts from 0 and the label from 1: with 10 questions, _idx 0 reads "1/10".
        _turn_lbl->setText(QStringLiteral("أنت — السؤال ") + PageKit::ltr(QStringLiteral("%1/%2").arg(_idx + 1).arg(_qs.size())));
        PageKit::set_colour(_turn_lbl, PLAYER1);
    }
    _refresh_score_lbl();
}

// _take_answer judges the press and reports through accepted whether it counts. A press that does
// not count changes no score and sends nothing.
void DuelGame::_on_answer_online(QAbstractButton* button) {
    bool accepted = false;
    const bool correct = _take_answer(button, accepted);
    if (!accepted) return;
    if (correct) ++_oscore;
    _refresh_score_lbl();
    // _idx still points at the question just answered, so _idx + 1 is the number answered: after
    // the third question _idx is 2 and 3 is sent. It is the same scale _on_duel_state uses when it
    // compares the rival's index with the question count.
    _push_live(_oscore, _idx + 1, false);
    if (_next_btn) {
        // On the last of 10 questions _idx is 9 and 10 >= 10 picks the finishing label.
        _next_btn->setText(_idx + 1 >= int(_qs.size()) ? QStringLiteral("سجّل نتيجتي ⚑") : QStringLiteral("التالي ›"));
        _next_btn->show();
    }
}

// The phase changes first, because _on_duel_state reads "waiting" as "this side is done". The push
// then repeats the final score with the finished flag set.
void DuelGame::_finish_online() {
    _phase = QStringLiteral("waiting");
    _push_live(_oscore, int(_qs.size()), true);
    _show_waiting();
}

void DuelGame::_show_waiting() {
    _stop_qtimer();
    _clear_stack();
    if (!_stack) return;
    _add_label(QStringLiteral("✔ أنهيت جولتك — في انتظار خصمك"), 20, true, QuizLook::text(), QStringLiteral("WaitingTitle"));
    _add_label(QStringLiteral("نتيجتي: ") + PageKit::ltr(QStringLiteral("%1 / %2").arg(_oscore).arg(_qs.size())), 18, true, QuizLook::score_gold(),
               QStringLiteral("MyScore"));
    // The cast is unchecked, so _add_label must go on returning a QLabel here.
    _waiting_lbl = static_cast<QLabel*>(_add_label(QString(), 17, false, QuizLook::text(), QStringLiteral("OpponentLine")));
    // Fills the line from the last polled figures, so it is not blank until the next row arrives.
    _refresh_waiting_lbl();
    _add_label(QStringLiteral("الرمز: %1").arg(_online_code()), 17, true, PLAYER1, QStringLiteral("WaitingCode"));
    _make_copy_btn();
    connect(_add_button(QStringLiteral("‹ إلغاء الانتظار"), QStringLiteral("CancelWaitButton"), false),
            &QAbstractButton::clicked, this, &DuelGame::_show_start);
    _stack->addStretch(1);
    _polish_later();
    _start_live_poll();
}

QString DuelGame::_opp_part() const { return QStringLiteral("%1: %2").arg(_opp_name_str).arg(_opp_score); }

// The tick for a finished rival takes the place of the question number, and an index of 0 shows
// neither. A rival who has answered 3 questions gets "(س3)" after the score.
void DuelGame::_refresh_score_lbl() {
    if (!_score_lbl) return;
    QString opponent = _opp_part();
    if (_opp_done) opponent += QStringLiteral(" ✔");
    else if (_opp_idx > 0) opponent += QStringLiteral(" (س%1)").arg(_opp_idx);
    _score_lbl->setText(QStringLiteral("أنا: %1   ⚔   %2").arg(_oscore).arg(opponent));
}

void DuelGame::_refresh_waiting_lbl() {
    if (!_waiting_lbl) return;
    QString line = _opp_part();
    if (_opp_done) line += QStringLiteral(" — أنهى ✔");
    else if (_opp_idx > 0) line += QStringLiteral(" — وصل للسؤال %1").arg(_opp_idx);
    _waiting_lbl->setText(line);
}

// Queues the current totals for one duel. If the last entry is for the same code it is
// overwritten: pushes of 1 and then 2 points that wait behind a slow request leave only the 2.
// Nothing is lost, since each push holds running totals and not increments. A push already sent
// has left the queue and is not touched.
void DuelGame::_push_live(int score, int idx, bool finished) {
    const QString code = _online_code();
    if (!_push_queue.empty() && _push_queue.back().code == code) _push_queue.back() = Push{code, score, idx, finished};
    else _push_queue.push_back(Push{code, score, idx, finished});
    _flush_push();
}

// Sends the oldest waiting push, one at a time, so an earlier total is not sent alongside a later
// one. Its reply calls this method again until the queue is empty.
void DuelGame::_flush_push() {
    BackendService* b = backend();
    if (!b || _push_queue.empty()) return;
    // A push that never answers (no session) stops holding the others once the request's own
    // time-out is long past.
    const qint64 now = Clock::instance().monotonic_ms();
    if (_push_in_flight && now - _push_sent_ms < PUSH_GIVE_UP_MS) return;
    const Push push = _push_queue.front();
    _push_queue.pop_front();
    _push_in_flight = true;
    // Doubles as the mark of this request: the reply compares it with its captured copy and does
    // nothing if a later push has been sent since.
    _push_sent_ms = now;
    // The reply can arrive after the screen is gone, so it checks this pointer before touching a
    // member.
    QPointer<DuelGame> self(this);
    b->push_duel_live(push.code, push.score, push.idx, push.finished,
                      BackendService::State(this, [self, now](bool, const QVariantMap&) {
                          if (!self || self->_push_sent_ms != now) return;  // one given up on
                          self->_push_in_flight = false;
                          self->_flush_push();
                      }));
}

// Safe to call from the lobby, the game and the waiting view alike: while a loop is on, a further
// call returns and no second one runs beside it.
void DuelGame::_start_live_poll() {
    if (_live_poll_on) return;
    _live_poll_on = true;
    ++_poll_loops;
    // The new number belongs to this loop alone. Its callbacks carry it along and stop once
    // _poll_loop has moved on.
    _live_wait(++_poll_loop);
}

void DuelGame::_stop_live_poll() {
    _live_poll_on = false;
    ++_poll_loop;  // a wait of the stopped loop finds itself outdated
}

// One round of the poll: wait, ask the session guard, send any waiting push, request the row, then
// arm the next round with the same number.
void DuelGame::_live_wait(int loop) {
    QPointer<DuelGame> self(this);
    FrameTimer::once(_poll_owner.get(), POLL_SECONDS, [self, loop] {
        if (!self || self->_poll_loop != loop || !self->_session) return;
        // The guard may answer later, so the loop number is checked again inside: the poll can
        // have been stopped or restarted in between.
        self->_session->wait_active([self, loop](bool ok) {
            if (!self || self->_poll_loop != loop) return;
            if (!ok) {
                self->_live_poll_on = false;  // the guard refused: for good
                return;
            }
            if (!self->_live_poll_on || self->_online.isEmpty()) return;
            // Gives a stuck queue another chance. After PUSH_GIVE_UP_MS a silent push no longer
            // blocks, but something has to call _flush_push for the next one to go.
            self->_flush_push();
            if (BackendService* b = backend()) {
                ++self->_polls_sent;
                b->fetch_duel(self->_online_code());
            }
            // Armed without waiting for the fetch to answer, so a lost reply costs one round and
            // does not end the poll.
            self->_live_wait(loop);
        });
    });
}

// Applies a polled row according to the phase: in the lobby it can start the game, during play or
// waiting it updates the rival's figures and may end the duel. Rows are ignored without a duel,
// when empty or once the result is up.
void DuelGame::_on_duel_state(bool success, const QVariantMap& row) {
    if (_online.isEmpty() || row.isEmpty() || _result_shown) return;
    if (text(row, "code").trimmed().toUpper() != _online_code()) return;  // a late reply of another duel
    if (_session && !_session->can_act()) return;
    ++_rows_heard;
    // Either sign of a guest is enough, the status or a filled guest_id. The row that starts the
    // game is not read for scores; the next one is.
    if (_phase == QLatin1String("lobby")) {
        if (text(row, "status") == QLatin1String("active") || !text(row, "guest_id").trimmed().isEmpty())
            _start_online_game(text(row, "guest_name"));
        return;
    }
    if (_phase != QLatin1String("playing") && _phase != QLatin1String("waiting")) return;
    const Sides side = sides_of(row);
    // The bounds keep a negative or huge figure from the row within what an int can hold.
    _opp_score = int(std::clamp<qint64>(figure(row, side.other + QStringLiteral("_score"), 0), 0, 1 << 20));
    _opp_idx = int(std::clamp<qint64>(figure(row, side.other + QStringLiteral("_idx"), 0), 0, 1 << 20));
    // Without the empty test, a duel with no questions would count the rival as done at once,
    // since 0 >= 0.
    _opp_done = !_qs.empty() && _opp_idx >= int(_qs.size());
    // A blank name in the row leaves the name already shown in place.
    if (const QString name = text(row, side.other + QStringLiteral("_name")); !name.trimmed().isEmpty())
        _opp_name_str = name;
    const bool own_done = _phase == QLatin1String("waiting");
    // A "done" status ends the duel even if this side is still playing. Otherwise both sides must
    // have finished: own_done by phase, the rival by index. The poll stops before the result is
    // built, so no further round is armed.
    if (text(row, "status") == QLatin1String("done") || (own_done && _opp_done)) {
        _stop_live_poll();
        return _show_online_result(row);
    }
    if (own_done) _refresh_waiting_lbl();
    else _refresh_score_lbl();
}

void DuelGame::_show_online_result(const QVariantMap& row) {
    if (_result_shown) return;
    // Set before anything is drawn, so a row still on its way is turned down by _on_duel_state and
    // the XP is not awarded twice.
    _result_shown = true;
    _stop_qtimer();
    const Sides side = sides_of(row);
    // The row can lag behind this device's own count (its last push still under way): the device
    // knows its own score.
    const qint64 own = std::max<qint64>(figure(row, side.own + QStringLiteral("_score"), -1), _oscore);
    const qint64 other = figure(row, side.other + QStringLiteral("_score"), -1);
    const PlayerProfileManager* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
    QString own_name = profile ? profile->student_name().trimmed() : QString();
    if (own_name.isEmpty()) own_name = QStringLiteral("أنا");
    QString other_name = text(row, side.other + QStringLiteral("_name"));
    if (other_name.trimmed().isEmpty()) other_name = OPPONENT;

    _clear_stack();
    if (!_stack) return;
    const bool win = own > other, loss = own < other;
    _add_label(win    ? QStringLiteral("🏆 فزت بالمبارزة!")
               : loss ? QStringLiteral("😤 فاز %1 — ثأر!").arg(other_name)
                      : QStringLiteral("🤝 تعادل!"),
               24, true, QuizLook::text(), QStringLiteral("Headline"));
    _add_label(QStringLiteral("%1 %2  —  %3 %4").arg(own_name).arg(own).arg(other).arg(other_name), 19, true,
               QuizLook::score_gold(), QStringLiteral("ResultScore"));
    // A win gives 30, a draw 15 and a loss 10: 7 against 5 earns 30, 5 against 5 earns 15.
    const int xp = win ? 30 : loss ? 10 : 15;
    _award_xp(xp);
    _add_label(QStringLiteral("+%1 XP").arg(xp), 15, false, QuizLook::mute(), QStringLiteral("XpLine"));
    // The three sentences share one placeholder order, own score, rival's score, rival's name,
    // because a single chain of arg calls below fills whichever was chosen.
    const QString sentence =
        win    ? QStringLiteral("🏆 فزت %1–%2 على %3 في مبارزة 1×1 على QalaMiro! من يجرؤ على تحدّي؟")
        : loss ? QStringLiteral("⚔\uFE0F خسرت %1–%2 أمام %3 في مبارزة 1×1 على QalaMiro — أريد الثأر!")
               : QStringLiteral("🤝 تعادلت %1–%2 مع %3 في مبارزة 1×1 على QalaMiro! من يحسمها؟");
    _make_share_btn(sentence.arg(own).arg(other).arg(other_name));
    connect(_add_button(QStringLiteral("⚔\uFE0F مبارزة جديدة"), QStringLiteral("NewDuelButton"), true), &QAbstractButton::clicked,
            this, &DuelGame::_show_start);
    connect(_add_button(QStringLiteral("‹ القائمة الرئيسية"), QStringLiteral("MenuButton"), false), &QAbstractButton::clicked,
            this, &DuelGame::_on_back);
    _stack->addStretch(1);
    _polish_later();
    // A loss and a draw share the "correct" sound; only a win has its own.
    SoundCues::play_sfx(win ? QStringLiteral("win") : QStringLiteral("correct"));
}
