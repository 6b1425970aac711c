// Virtual classes, their member rankings, teachers' assignments and the pupils' results.
#include "cloud/BackendService.h"

#include "engine/JsonVariant.h"
#include "learner/progress/PlayerProfileManager.h"
#include "cloud/BackendRows.h"
#include "cloud/RestResult.h"

#include <QPointer>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
const QString NO_SESSION = QStringLiteral("تعذّر توثيق الجلسة");
// Asks the server to send no row back, so whatever a caller needs afterwards must be kept on this
// side.
const QStringList MINIMAL = {QStringLiteral("Prefer: return=minimal")};
// Used with on_conflict: a row whose key already exists is overwritten instead of being refused.
const QStringList UPSERT = {QStringLiteral("Prefer: resolution=merge-duplicates,return=minimal")};

// Gives a typed code one spelling, " ab12 " becoming "AB12", so that joining, listing and
// assigning compare the same text.
QString class_code(const QString& code) { return code.trimmed().toUpper(); }
}  // namespace

// The short form leaves out the reply; its caller learns the outcome from the class_updated
// signal.
void BackendService::create_class(const QString& class_title) { create_class(class_title, Record{}); }

void BackendService::create_class(const QString& class_title, Record reply) {
    // The service may be destroyed while a request is under way. The callbacks hold this weak
    // pointer and test it before they touch the service.
    QPointer<BackendService> self(this);
    _ensure_session([self, class_title, reply](bool ok) {
        if (!self) return;
        if (!ok) {
            emit self->class_updated(false, NO_SESSION, {});
            return reply(false, NO_SESSION, {});
        }
        PlayerProfileManager* profile = _profile();
        // The code is made here and captured for the callback, because the minimal answer does not
        // carry it.
        const QString code = _gen_code();
        const QString name = class_title.trimmed();
        const json row = {
            {"code", BackendRows::text(code)},
            {"name", BackendRows::text(name)},
            {"teacher_id", BackendRows::text(self->cloud_student_id())},
            {"teacher_name", BackendRows::text(profile ? profile->student_name() : QString())},
            {"created_at", BackendRows::text(_now_iso())},
        };
        self->_rest(QStringLiteral("POST"), QStringLiteral("classes"), BackendRows::one_row(row), MINIMAL,
                    [self, code, name, reply](const RestResult& result) {
                        if (!self) return;
                        const QString message =
                            result.ok ? QStringLiteral("تم إنشاء القسم ✔") : _friendly_error(result);
                        // The data is filled only on success; a failed creation hands out an empty
                        // map, never a code the server did not accept.
                        const QVariantMap data =
                            result.ok ? QVariantMap{{"code", code}, {"name", name}} : QVariantMap{};
                        // The signal goes out before the reply, with the same three values.
                        emit self->class_updated(result.ok, message, data);
                        reply(result.ok, message, data);
                    });
    });
}

void BackendService::join_class(const QString& code) { join_class(code, Record{}); }

// The profile is pushed first, so the join procedure finds the row it copies the member from.
// The class code is kept in the profile only once the procedure has answered yes.
void BackendService::join_class(const QString& code, Record reply) {
    QPointer<BackendService> self(this);
    _ensure_session([self, code, reply](bool ok) {
        if (!self) return;
        // Sends each failure of the join to both the signal and the reply, so neither listener is
        // left waiting.
        auto fail = [self, reply](const QString& message) {
            emit self->class_updated(false, message, {});
            reply(false, message, {});
        };
        if (!ok) return fail(NO_SESSION);
        const QString c = class_code(code);
        if (c.isEmpty()) return fail(QStringLiteral("أدخل رمز القسم"));
        // Remembered now, before the two requests, to be compared with the signed-in learner when
        // the last answer arrives.
        const QString me = self->cloud_student_id();
        self->push_profile(BackendReply<bool>(self.data(), [self, c, me, fail, reply](bool pushed) {
            if (!pushed) return fail(QStringLiteral("تعذّر مزامنة ملفك قبل الانضمام"));
            // Calls a server procedure by name, with the code as its one argument, instead of
            // writing the member row from here.
            self->_rest(QStringLiteral("POST"), QStringLiteral("rpc/ql_join_class"),
                        BackendRows::object({{"p_code", BackendRows::text(c)}}), {},
                        [self, c, me, fail, reply](const RestResult& result) {
                            if (!self) return;
                            if (!result.ok) return fail(_friendly_error(result));
                            PlayerProfileManager* profile = _profile();
                            // Another sign-in meanwhile: this join is not that learner's.
                            if (!profile || self->cloud_student_id() != me) return fail(_friendly_error({}));
                            // The title comes from the server's answer; a blank one is replaced by
                            // a general word, so the message never shows empty quotes.
                            QString name = BackendRows::text_of(BackendRows::object_of(result), "name");
                            if (name.trimmed().isEmpty()) name = QStringLiteral("القسم");
                            profile->set_class_code(c);
                            // Saved before the signal and the reply, so whoever reacts to them
                            // finds the class already in the stored profile.
                            profile->save_progress();
                            const QString message = QStringLiteral("انضممت إلى «%1» ✔").arg(name);
                            const QVariantMap data = {{"code", c}, {"name", name}};
                            emit self->class_updated(true, message, data);
                            reply(true, message, data);
                        });
        }));
    });
}

void BackendService::update_class_xp() { update_class_xp(BackendReply<>{}); }

// The reply carries no outcome. It is called after the request, whether that worked or not, and
// also when there is no session, profile or class, so it means only that the update is over.
void BackendService::update_class_xp(BackendReply<> reply) {
    QPointer<BackendService> self(this);
    _ensure_session([self, reply](bool ok) {
        if (!self) return;
        PlayerProfileManager* profile = _profile();
        if (!ok || !profile || profile->class_code().trimmed().isEmpty()) return reply();
        // The stream as stored, not the effective one: the class lists what the pupil chose.
        const json row = {
            {"name", BackendRows::text(profile->student_name())},
            {"stream", BackendRows::text(profile->stream())},
            {"year", BackendRows::text(profile->selected_year())},
            {"xp", profile->xp_this_week()},
            {"total_xp", profile->student_xp()},
            {"streak", profile->current_streak()},
            {"updated_at", BackendRows::text(_now_iso())},
        };
        // Both filters are needed to narrow the PATCH to this learner's row in this class; with
        // the class alone it would address every member. PATCH creates nothing, so a learner
        // without a member row stays without one. The code goes in as the profile holds it, and
        // join_class stores it already trimmed and in capitals.
        const QString path = QStringLiteral("class_members?class_code=eq.") + _query_value(profile->class_code()) +
                             QStringLiteral("&student_id=eq.") + _query_value(self->cloud_student_id());
        self->_rest(QStringLiteral("PATCH"), path, BackendRows::object(row), MINIMAL, [self, reply](const RestResult&) {
            if (self) reply();
        });
    });
}

void BackendService::fetch_class_members(const QString& code) { fetch_class_members(code, Rows{}); }

// The ranking goes by xp, which update_class_xp fills from xp_this_week(), not by total_xp: a
// member with 50 this week stands above one with 20 and a larger total. At most the first 100 are
// returned.
void BackendService::fetch_class_members(const QString& code, Rows reply) {
    _rows(QStringLiteral("GET"),
          QStringLiteral("class_members?class_code=eq.") + _query_value(class_code(code)) +
              QStringLiteral("&order=xp.desc&limit=100&select=name,xp,total_xp,streak,year,stream,student_id"),
          {}, [this](bool ok, const QVariantList& rows) { emit class_members_loaded(ok, rows); }, reply);
}

void BackendService::create_assignment(const QString& class_code_text, const QString& title,
                                       const QString& source_file, const QVariantList& card_ids) {
    create_assignment(class_code_text, title, source_file, card_ids, Message{});
}

void BackendService::create_assignment(const QString& class_code_text, const QString& title,
                                       const QString& source_file, const QVariantList& card_ids, Message reply) {
    QPointer<BackendService> self(this);
    _ensure_session([self, class_code_text, title, source_file, card_ids, reply](bool ok) {
        if (!self) return;
        // Success and failure share this path, so the signal and the reply always agree.
        auto report = [self, reply](bool success, const QString& message) {
            emit self->assignment_saved(success, message);
            reply(success, message);
        };
        if (!ok) return report(false, NO_SESSION);
        // Checked after the session, so a learner with neither a session nor cards hears about the
        // session first. Nothing is sent for an empty choice.
        if (card_ids.isEmpty()) return report(false, QStringLiteral("اختر بطاقات الواجب أولاً"));
        // The id is generated here, not by the server. card_count is taken from the same list as
        // card_ids, so the two agree when the row is written.
        const json row = {
            {"id", BackendRows::text(QStringLiteral("asg_") + _gen_token(10))},
            {"class_code", BackendRows::text(class_code(class_code_text))},
            {"title", BackendRows::text(title.trimmed())},
            {"source_file", BackendRows::text(source_file)},
            {"card_ids", json(JsonVariant::from_variant(card_ids))},
            {"card_count", card_ids.size()},
            {"teacher_id", BackendRows::text(self->cloud_student_id())},
            {"created_at", BackendRows::text(_now_iso())},
        };
        self->_rest(QStringLiteral("POST"), QStringLiteral("assignments"), BackendRows::one_row(row), MINIMAL,
                    [self, report](const RestResult& result) {
                        if (!self) return;
                        // Only success and a message are reported; the new id is not handed back,
                        // and a caller who needs it has to read the list through
                        // fetch_assignments.
                        report(result.ok, result.ok ? QStringLiteral("تم إنشاء الواجب ✔") : _friendly_error(result));
                    });
    });
}

void BackendService::fetch_assignments(const QString& code) { fetch_assignments(code, Rows{}); }

// The newest assignment comes first. Rows include card_ids, so the cards can be opened without a
// second request.
void BackendService::fetch_assignments(const QString& code, Rows reply) {
    _rows(QStringLiteral("GET"),
          QStringLiteral("assignments?class_code=eq.") + _query_value(class_code(code)) +
              QStringLiteral("&order=created_at.desc&select=id,title,source_file,card_ids,card_count,created_at"),
          {}, [this](bool ok, const QVariantList& rows) { emit assignments_loaded(ok, rows); }, reply);
}

void BackendService::submit_assignment_result(const QString& assignment_id, int score, int total) {
    // With the empty reply the outcome goes unheard, since submitting a result emits no signal.
    submit_assignment_result(assignment_id, score, total, BackendReply<bool>{});
}

// Every attempt replaces the learner's previous result: the latest counts, not the best.
void BackendService::submit_assignment_result(const QString& assignment_id, int score, int total,
                                              BackendReply<bool> reply) {
    QPointer<BackendService> self(this);
    _ensure_session([self, assignment_id, score, total, reply](bool ok) {
        if (!self) return;
        PlayerProfileManager* profile = _profile();
        // Only a missing session stops the submission. A missing profile does not: the result is
        // then sent with an empty name, as student_id is what identifies it.
        if (!ok) return reply(false);
        const json row = {
            {"assignment_id", BackendRows::text(assignment_id)},
            {"student_id", BackendRows::text(self->cloud_student_id())},
            {"name", BackendRows::text(profile ? profile->student_name() : QString())},
            {"score", score},
            {"total", total},
            {"done_at", BackendRows::text(_now_iso())},
        };
        // The pair of assignment and student is the key for the overwrite: a pupil who sends 6 of
        // 10 and then 4 of 10 is left with one row that reads 4 of 10.
        self->_rest(QStringLiteral("POST"), QStringLiteral("assignment_results?on_conflict=assignment_id,student_id"),
                    BackendRows::one_row(row), UPSERT, [self, reply](const RestResult& result) {
                        if (self) reply(result.ok);
                    });
    });
}

// Goes straight to the request without _ensure_session, and has no signal of its own. The reply
// receives rows alone, with no flag to tell a failed request apart.
void BackendService::fetch_assignment_results(const QString& assignment_id, BackendReply<const QVariantList&> reply) {
    QPointer<BackendService> self(this);
    // Sorted by the bare score, not by its share of the total: 8 of 20 comes before 7 of 7.
    _rest(QStringLiteral("GET"),
          QStringLiteral("assignment_results?assignment_id=eq.") + _query_value(assignment_id) +
              QStringLiteral("&order=score.desc&select=name,score,total"),
          [self, reply](const RestResult& result) {
              if (self) reply(BackendRows::rows(result));
          });
}
