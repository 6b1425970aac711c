// Online duels through `Backend` against the loopback backend: A hosts, B joins, T stands by.
#include "support/LearnersFixture.h"

#include <QSignalSpy>

namespace {

// Drives the duel calls of a learner's backend and checks each outcome twice where it can: in the
// reply handed to the callback, and in the row left in the duels table. Rows are seeded and read
// back through sql, apart from the calls under test, so a reply cannot vouch for itself. Tests
// that rename a column, replace a procedure or disable a trigger undo it before they check the
// backend's reply, because a failed ASSERT would otherwise leave the changed schema to the next
// test.
const QString REFUSED = QStringLiteral("تعذّر إكمال العملية. حاول لاحقًا.");

// Start and Live hold plain values although the callbacks pass references, so a test can unpack
// and use them after the callback has returned.
class DuelTest : public LearnersFixture {
protected:
    using Start = std::tuple<bool, QString, QVariantMap>;
    using Live = std::tuple<bool, QVariantMap>;

    // The generic lambda lets wait_for choose the type of reply; the explicit template arguments
    // must therefore match the callback signature of join_duel.
    Start join(Learner& who, const QString& code) {
        return wait_for<bool, const QString&, const QVariantMap&>(
            [&](auto reply) { as(who)->join_duel(code, reply); });
    }
    // The caller does not say which side the learner plays: score and idx are that learner's own,
    // and the stored row decides whether they land in the host or the guest columns.
    Live push(Learner& who, const QString& code, int score, int idx, bool finished) {
        return wait_for<bool, const QVariantMap&>(
            [&](auto reply) { as(who)->push_duel_live(code, score, idx, finished, reply); });
    }
    // A's duel DUEL01, with B as its guest when active.
    void seed_duel(const QString& status, int host_idx = 0, const QString& guest = QStringLiteral("{B}")) {
        // The two-argument arg fills %1 and %2 in one pass, and the second call then fills %3.
        // With "active" and 4 the values end in 'active', '{B}', 4; with "open" the guest becomes
        // an unquoted null and the guest argument is ignored. The names in braces are left in the
        // text for sql to replace.
        ASSERT_TRUE(sql(QStringLiteral("insert into duels (code, seed, host_id, host_name, status, guest_id, host_idx) "
                                       "values ('DUEL01', 99, '{A}', 'Amina', '%1', %2, %3)")
                            .arg(status, status == QLatin1String("open") ? QStringLiteral("null")
                                                                         : QLatin1Char('\'') + guest + QLatin1Char('\''))
                            .arg(host_idx))
                        .ok);
    }
    // The cast to text lets ids, indexes and statuses be compared as strings, such as "10" for an
    // index. The column name is pasted into the statement, as a bound parameter cannot stand for a
    // column.
    QString duel_column(const char* column) {
        return sql(QStringLiteral("select %1::text from duels where code = 'DUEL01'").arg(QLatin1String(column))).value();
    }
};

TEST_F(DuelTest, CreateInsertsAnOpenDuelAndReportsItsCode) {
    const auto [ok, message, data] = wait_for<bool, const QString&, const QVariantMap&>(
        [&](auto reply) { as(A)->create_duel(QStringLiteral("limits"), reply); });
    ASSERT_TRUE(ok) << message.toStdString();
    // The code is chosen during the call, so the test takes it from the reply and uses it to find
    // the row.
    const QString code = data.value(QStringLiteral("code")).toString();
    EXPECT_EQ(message, code);
    EXPECT_EQ(code.size(), 6);
    EXPECT_EQ(data.value(QStringLiteral("role")).toString(), QStringLiteral("host"));
    EXPECT_EQ(data.value(QStringLiteral("host_name")).toString(), QStringLiteral("أمينة"));
    const PgResult row =
        sql(QStringLiteral("select seed::text, topic, status, host_id::text, year from duels where code = $1"), {code});
    ASSERT_EQ(row.rows.size(), 1u);
    // Both sides are turned into decimal text, and the reply is read as 64 bits, so a seed beyond
    // the range of int would still compare correctly.
    EXPECT_EQ(row.value(0, 0), QString::number(data.value(QStringLiteral("seed")).toLongLong()));
    EXPECT_EQ(row.value(0, 1), QStringLiteral("limits"));
    EXPECT_EQ(row.value(0, 2), QStringLiteral("open"));
    EXPECT_EQ(row.value(0, 3), A.id);
    EXPECT_EQ(row.value(0, 4), QStringLiteral("1AS"));
}

TEST_F(DuelTest, ATableWithoutTopicIsTriedOnceMoreWithoutIt) {
    // With the column renamed, an insert that names topic is answered with 400, which is what sets
    // off the second attempt.
    ASSERT_TRUE(sql(QStringLiteral("alter table duels rename column topic to topic_later")).ok);
    const int before = server->rest_requests;
    const auto [ok, message, data] = wait_for<bool, const QString&, const QVariantMap&>(
        [&](auto reply) { as(A)->create_duel(QStringLiteral("limits"), reply); });
    // The name goes back before the reply is examined, so a failed create does not leave the table
    // altered.
    ASSERT_TRUE(sql(QStringLiteral("alter table duels rename column topic_later to topic")).ok);
    EXPECT_TRUE(ok) << message.toStdString();
    EXPECT_EQ(server->rest_requests - before, 2) << "the 400, then the insert without topic";
    // The row could not store the topic this time, so the value in the reply has to come from the
    // client's own request.
    EXPECT_EQ(data.value(QStringLiteral("topic")).toString(), QStringLiteral("limits"));
}

TEST_F(DuelTest, JoinTakesTheCodeAsTypedAndTheReplysDefaults) {
    struct Case {
        const char* name;
        const char* typed;
        const char* reply;  // what the join procedure answers instead of the duel, or null
        const char* host;
        qint64 seed;
    };
    // The first case runs the real procedure and expects the seeded host and seed. The others swap
    // its reply: a missing field, a field of the wrong type or a reply that is no object falls
    // back to the default host name and seed 0. For example, seed 'x' gives 0 and host_name 5
    // gives the default name, not "5".
    const Case cases[] = {
        {"lower_case_with_spaces", "  duel01 ", nullptr, "Amina", 99},
        {"reply_without_host_and_seed", "DUEL01", "json_build_object('topic', 'limits')", "المضيف", 0},
        {"reply_of_wrong_types", "DUEL01", "json_build_object('seed', 'x', 'host_name', 5, 'topic', null)", "المضيف", 0},
        {"reply_not_an_object", "DUEL01", "'[1, 2]'::json", "المضيف", 0},
    };
    // pg_get_functiondef returns a complete "create or replace" statement, so running this text
    // again is enough to restore the procedure.
    const QString real = sql(QStringLiteral("select pg_get_functiondef('ql_join_duel(text,text,text)'::regprocedure)"))
                             .value();
    ASSERT_FALSE(real.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case seeds the same code, so the previous row has to go first.
        ASSERT_TRUE(sql(QStringLiteral("delete from duels")).ok);
        seed_duel(QStringLiteral("open"));
        if (c.reply)
            ASSERT_TRUE(sql(QStringLiteral(
                                "create or replace function ql_join_duel(p_code text, p_name text, p_year text) "
                                "returns json language sql security definer set search_path = public as $$ "
                                "update duels set guest_id = auth.uid(), status = 'active' where code = p_code; "
                                "select ") +
                            QLatin1String(c.reply) + QStringLiteral(" $$"))
                            .ok);
        const auto [ok, message, data] = join(B, QString::fromUtf8(c.typed));
        // The real procedure returns before the first assertion on the join, which could end the
        // test here.
        if (c.reply) ASSERT_TRUE(sql(real).ok);
        ASSERT_TRUE(ok) << message.toStdString();
        // The message is the normalised code: "  duel01 " has lost its spaces and become upper
        // case.
        EXPECT_EQ(message, QStringLiteral("DUEL01"));
        EXPECT_EQ(data.value(QStringLiteral("code")).toString(), QStringLiteral("DUEL01"));
        EXPECT_EQ(data.value(QStringLiteral("role")).toString(), QStringLiteral("guest"));
        EXPECT_EQ(data.value(QStringLiteral("host_name")).toString(), QString::fromUtf8(c.host));
        EXPECT_EQ(data.value(QStringLiteral("seed")).toLongLong(), c.seed);
        EXPECT_EQ(duel_column("guest_id"), B.id);
        EXPECT_EQ(duel_column("status"), QStringLiteral("active"));
    }
}

TEST_F(DuelTest, JoinRefusals) {
    seed_duel(QStringLiteral("open"));
    struct Case {
        const char* name;
        Learner* who;
        const char* code;
        const char* message;
    };
    // A blank code has a message of its own, asking for a code, while joining one's own duel and
    // an unknown code share the general refusal. None of the three may change the duel, since the
    // join after the loop needs it still open.
    const Case cases[] = {
        {"blank_code", &B, "   ", "أدخل رمز المبارزة"},
        {"own_duel", &A, "DUEL01", "تعذّر إكمال العملية. حاول لاحقًا."},
        {"unknown_code", &B, "NOPE00", "تعذّر إكمال العملية. حاول لاحقًا."},
    };
    for (const Case& c : cases) {
        const auto [ok, message, data] = join(*c.who, QString::fromUtf8(c.code));
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.name;
        EXPECT_TRUE(data.isEmpty()) << c.name;
    }
    // B's success shows that the refusals above left the duel open, and it closes the duel for T's
    // attempt.
    ASSERT_TRUE(std::get<0>(join(B, QStringLiteral("DUEL01"))));
    const auto [ok, message, data] = join(T, QStringLiteral("DUEL01"));
    EXPECT_FALSE(ok) << "a duel no longer open";
    EXPECT_EQ(message, REFUSED);
    // T's late attempt must not displace the guest who is already there.
    EXPECT_EQ(duel_column("guest_id"), B.id);
}

TEST_F(DuelTest, TheSecondToFinishEndsTheDuel) {
    struct Case {
        const char* name;
        int host_idx;  // A's stored index
        int idx;       // B's
        bool finished;
        const char* status;
    };
    // B's push ends the duel when B has finished and A's stored index has reached B's. With B at
    // 10, A at 0 or 4 keeps it active and A at 10 makes it done. In the last case A's 10 is past
    // B's 7, yet B has not finished, so the duel stays active.
    const Case cases[] = {
        {"other_not_started", 0, 10, true, "active"},
        {"other_behind", 4, 10, true, "active"},
        {"other_at_the_count", 10, 10, true, "done"},
        {"not_finished", 10, 7, false, "active"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sql(QStringLiteral("delete from duels")).ok);
        seed_duel(QStringLiteral("active"), c.host_idx);
        // The leading space and lower case show that a push normalises the code as a join does.
        const auto [ok, row] = push(B, QStringLiteral(" duel01"), 6, c.idx, c.finished);
        ASSERT_TRUE(ok);
        EXPECT_EQ(row.value(QStringLiteral("code")).toString(), QStringLiteral("DUEL01"));
        // B is the guest of the seeded duel, so the pushed 6 must appear in the guest's column.
        EXPECT_EQ(row.value(QStringLiteral("guest_score")).toInt(), 6);
        EXPECT_EQ(row.value(QStringLiteral("guest_idx")).toInt(), c.idx);
        EXPECT_EQ(row.value(QStringLiteral("status")).toString(), QLatin1String(c.status));
        EXPECT_EQ(duel_column("host_idx"), QString::number(c.host_idx)) << "the other side is untouched";
    }
}

// A guest's client that ends the duel while the host plays is refused, and the host plays on.
TEST_F(DuelTest, AGuestCannotEndTheDuelUnderThePlayingHost) {
    // The first two patches move the guest's own columns and the status together; the third sends
    // the status alone, so the refusal cannot depend on a score being written with it.
    const struct {
        const char* name;
        int host_idx;
        const char* patch;
    } cases[] = {
        {"host_not_started", 0, R"({"guest_score":10,"guest_idx":10,"status":"done"})"},
        {"host_behind", 4, R"({"guest_score":10,"guest_idx":10,"status":"done"})"},
        {"status_alone", 4, R"({"status":"done"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sql(QStringLiteral("delete from duels")).ok);
        seed_duel(QStringLiteral("active"), c.host_idx);
        std::optional<RestResult> patched;
        // The patch goes straight through _rest, past the client's own decision about when a duel
        // is done, so the refusal has to come from the server.
        as(B)->_rest(QStringLiteral("PATCH"), QStringLiteral("duels?code=eq.DUEL01"), c.patch,
                     {QStringLiteral("Prefer: return=representation")}, [&](const RestResult& r) { patched = r; });
        ASSERT_TRUE(wait_until([&] { return patched.has_value(); }));
        EXPECT_EQ(patched->code, 403);
        EXPECT_EQ(duel_column("status"), QStringLiteral("active"));

        // The refused patch left the guest's index at its old value, so A finishing at 10 is still
        // a write to an active duel.
        const auto [ok, row] = push(A, QStringLiteral("DUEL01"), 8, 10, true);
        ASSERT_TRUE(ok) << "the host's pushes still land";
        EXPECT_EQ(row.value(QStringLiteral("host_idx")).toInt(), 10);
    }
}

TEST_F(DuelTest, ATableWithoutIndexesGetsTheScoreAlone) {
    seed_duel(QStringLiteral("active"));
    // A server from before the index columns (and before the guard that names them).
    ASSERT_TRUE(sql(QStringLiteral("alter table duels disable trigger duels_guard_sides;"
                                   "alter table duels rename column host_idx to host_idx_later;"
                                   "alter table duels rename column guest_idx to guest_idx_later"))
                    .ok);
    // The count is taken after the schema change, so the difference covers the push alone.
    const int before = server->rest_requests;
    const auto [ok, row] = push(B, QStringLiteral("DUEL01"), 7, 10, true);
    // The columns get their names back before the trigger is enabled, because the guard refers to
    // them by those names.
    ASSERT_TRUE(sql(QStringLiteral("alter table duels rename column host_idx_later to host_idx;"
                                   "alter table duels rename column guest_idx_later to guest_idx;"
                                   "alter table duels enable trigger duels_guard_sides"))
                    .ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(server->rest_requests - before, 3) << "read, the 400, the score alone";
    EXPECT_EQ(row.value(QStringLiteral("guest_score")).toInt(), 7);
    EXPECT_EQ(row.value(QStringLiteral("status")).toString(), QStringLiteral("done"))
        << "the other side's stored score is at least 0";
}

TEST_F(DuelTest, AnotherLearnersSideIsRefused) {
    seed_duel(QStringLiteral("active"), 0, QStringLiteral("{T}"));
    // The spy has to exist before the push, or it would miss the signal sent during it.
    QSignalSpy state(B.backend.get(), &BackendService::duel_state_loaded);
    const auto [ok, row] = push(B, QStringLiteral("DUEL01"), 9, 9, true);
    EXPECT_FALSE(ok) << "B plays no side of A and T's duel";
    EXPECT_TRUE(row.isEmpty());
    // The same refusal is reported twice, through the callback and through one signal, both with
    // false and an empty map.
    ASSERT_EQ(state.count(), 1);
    EXPECT_FALSE(state.at(0).at(0).toBool());
    EXPECT_TRUE(state.at(0).at(1).toMap().isEmpty());
    EXPECT_EQ(duel_column("guest_score"), QStringLiteral("0"));

    // Written straight, as a client that took itself for the host would: refused.
    ASSERT_TRUE(sql(QStringLiteral("update duels set guest_id = '{B}' where code = 'DUEL01'")).ok);
    std::optional<RestResult> patched;
    // B has just been made the guest, so B has a part in this row; the 403 is therefore about the
    // host's columns and not about access to the duel.
    as(B)->_rest(QStringLiteral("PATCH"), QStringLiteral("duels?code=eq.DUEL01"), R"({"host_score":9,"host_idx":9})",
                 {QStringLiteral("Prefer: return=representation")}, [&](const RestResult& r) { patched = r; });
    ASSERT_TRUE(wait_until([&] { return patched.has_value(); }));
    EXPECT_EQ(patched->code, 403);
    EXPECT_EQ(duel_column("host_score"), QStringLiteral("0"));

    // A finished duel takes no more writes, and the refusal arrives as an empty state.
    ASSERT_TRUE(sql(QStringLiteral("update duels set status = 'done' where code = 'DUEL01'")).ok);
    const auto [late_ok, late_row] = push(B, QStringLiteral("DUEL01"), 9, 9, true);
    EXPECT_FALSE(late_ok);
    EXPECT_TRUE(late_row.isEmpty());
}

TEST_F(DuelTest, FetchReadsTheTrimmedCode) {
    seed_duel(QStringLiteral("active"));
    // Leading and trailing spaces and lower case are accepted here too: " duel01 " finds DUEL01.
    const auto [ok, row] =
        wait_for<bool, const QVariantMap&>([&](auto reply) { as(B)->fetch_duel(QStringLiteral(" duel01 "), reply); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(row.value(QStringLiteral("host_name")).toString(), QStringLiteral("Amina"));
    // A code without a row is reported as a failure with an empty map, so a caller need not tell
    // an empty success apart.
    const auto [none_ok, none] =
        wait_for<bool, const QVariantMap&>([&](auto reply) { as(B)->fetch_duel(QStringLiteral("NOPE00"), reply); });
    EXPECT_FALSE(none_ok);
    EXPECT_TRUE(none.isEmpty());
}

}  // namespace
