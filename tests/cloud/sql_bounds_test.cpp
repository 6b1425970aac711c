// What the backend's SQL keeps from a learner who talks to the REST interface directly: class
// codes of classes it is not in, and values out of any sane range.
#include "BackendSqlFixture.h"

namespace {

// Runs SQL as different users of the fixture and checks both that a statement is refused and with
// which SQLSTATE. OutsiderTest holds hand-written sequences about class codes and finished duels,
// while BoundTest runs one body over the rows of BOUND_CASES. Statements sent through `as` run in
// the name of a learner or teacher, and `admin->exec` reads the catalog and the stored rows
// without being one of them. Within a test the statements share one state, so a write counts for
// the ones after it.
class OutsiderTest : public BackendSqlFixture {};

// B is in no class. Every table it may read and every procedure it may call is searched for the
// code of T's class, which only T and its member M should ever see.
TEST_F(OutsiderTest, FindsNoClassCodeAnywhere) {
    // The names come from the catalog, so a table added to the public schema later is searched
    // too, with no change here.
    const PgResult tables = admin->exec(QStringLiteral(
        "select table_name from information_schema.tables where table_schema = 'public' and table_type = 'BASE TABLE'"));
    ASSERT_TRUE(tables.ok);
    // Without a lower bound an empty list would skip the loop and pass. It is a minimum, so new
    // tables do not break it.
    ASSERT_GE(tables.rows.size(), 9u);
    for (const PgRow& row : tables.rows) {
        const QString table = *row[0];
        SCOPED_TRACE(table.toStdString());
        // to_jsonb(t)::text folds the whole row into one text cell, so one search covers all its
        // columns whatever their names. The result need not be ok: being refused the table hides
        // the code as well as getting no rows does.
        const PgResult r = as(QLatin1String(B), QStringLiteral("select to_jsonb(t)::text from %1 t").arg(table));
        for (const PgRow& seen : r.rows) EXPECT_FALSE(seen[0]->contains(QLatin1String("CLS001"))) << seen[0]->toStdString();
    }
    // Each statement is shaped to give one text cell, which is what r.value() reads below.
    // json_agg over no rows is null, hence the coalesce to '[]', and the two booleans of the last
    // one are joined into text such as "falsefalse".
    const char* calls[] = {
        "select coalesce(json_agg(r), '[]')::text from ql_class_challenge() r",
        "select coalesce(ql_assignment_class('asg_1'), '')",
        "select coalesce(json_agg(r), '[]')::text from ql_weekly_leaderboard('W140', '', '') r",
        "select coalesce(json_agg(r), '[]')::text from ql_global_leaderboard('', '') r",
        "select coalesce(json_agg(r), '[]')::text from ql_game_leaderboard('g1', 'W140', '') r",
        "select ql_is_class_member('CLS001')::text || ql_is_class_teacher('CLS001')::text",
    };
    for (const char* sql : calls) {
        SCOPED_TRACE(sql);
        const PgResult r = as(QLatin1String(B), QLatin1String(sql));
        // Unlike the tables, these calls must succeed. A call that failed would show no code
        // either and would pass for one that hides it.
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_FALSE(r.value().contains(QLatin1String("CLS001"))) << r.value().toStdString();
    }
    // The membership answer never contains the code, so the search above cannot judge it. A
    // boolean that is not cast to text arrives as "f", not "false".
    EXPECT_EQ(as(QLatin1String(B), QStringLiteral("select ql_is_class_member('CLS001')")).value(), QStringLiteral("f"));

    // The class's own people are answered.
    for (const char* caller : {M, T})
        EXPECT_EQ(as(QLatin1String(caller), QStringLiteral("select ql_assignment_class('asg_1')")).value(),
                  QStringLiteral("CLS001"));
}

TEST_F(OutsiderTest, JoinsAClassOnlyWithItsCode) {
    // Near misses of CLS001: another code of the same length, one a character short, a lower-case
    // one ending in a wildcard, and nothing. "cls00%" would find the class if the lookup matched
    // by a case-blind pattern instead of equality.
    for (const char* guess : {"CLS000", "CLS01", "cls00%", ""}) {
        SCOPED_TRACE(guess);
        const PgResult r = as(QLatin1String(B), QStringLiteral("select ql_join_class('%1')").arg(QLatin1String(guess)));
        EXPECT_FALSE(r.ok);
        // The state is compared too, so that a failure for another reason, such as a mistyped
        // statement, does not count as an unknown code.
        EXPECT_EQ(r.sqlstate, QStringLiteral("PT404"));
    }
    // The query has no where clause, so what comes back is what B may see: nothing before joining,
    // then two rows after it, M's and its own.
    EXPECT_TRUE(as(QLatin1String(B), QStringLiteral("select 1 from class_members")).rows.empty());
    ASSERT_TRUE(as(QLatin1String(B), QStringLiteral("select ql_join_class('CLS001')")).ok);
    EXPECT_EQ(as(QLatin1String(B), QStringLiteral("select count(*) from class_members")).value(), QStringLiteral("2"));
}

// Writes a learner may make, at the edge of what the rules allow and one step past it. The step
// past is refused by a check (SQLSTATE 23514), or for a finished duel by its guard (42501).
struct BoundCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // A placeholder such as "{A}", as in the statements, standing for one of the fixture's users.
    const char* caller;
    const char* allowed;  // null when there is no allowed twin
    const char* refused;
    const char* sqlstate;
};

// An update that matches no visible row still succeeds in SQL, so the allowed statements end in
// "returning 1" to prove that a row was written. The profile name uses a two-byte letter: 40 of
// them are 80 bytes and must pass, so the limit counts characters. The day map pair brackets its
// limit, with 3651 days allowed and 9001 refused. Allowed and refused inserts use different keys,
// so the two never collide.
const BoundCase BOUND_CASES[] = {
    {"profile_name", "{A}", "update profiles set name = repeat('ا', 40) where student_id = '{A}' returning 1",
     "update profiles set name = repeat('ا', 41) where student_id = '{A}' returning 1", "23514"},
    {"profile_xp_high", "{A}", "update profiles set xp = 100000000 where student_id = '{A}' returning 1",
     "update profiles set xp = 100000001 where student_id = '{A}' returning 1", "23514"},
    {"profile_xp_negative", "{A}", "update profiles set xp = 0 where student_id = '{A}' returning 1",
     "update profiles set xp = -5 where student_id = '{A}' returning 1", "23514"},
    {"profile_streak", "{A}", "update profiles set streak = 365 where student_id = '{A}' returning 1",
     "update profiles set streak = -1 where student_id = '{A}' returning 1", "23514"},
    {"day_map_negative", "{A}",
     R"(update profiles set xp_by_day = '{"2026-09-15": 40}' where student_id = '{A}' returning 1)",
     R"(update profiles set xp_by_day = '{"2026-09-15": -5}' where student_id = '{A}' returning 1)", "23514"},
    {"day_map_absurd", "{A}", nullptr,
     R"(update profiles set xp_by_day = '{"2026-09-15": 1e300}' where student_id = '{A}' returning 1)", "23514"},
    {"day_map_not_a_day", "{A}", nullptr,
     R"(update profiles set xp_by_day = '{"soon": 1}' where student_id = '{A}' returning 1)", "23514"},
    {"day_map_not_an_object", "{A}", nullptr,
     "update profiles set xp_by_day = '[1]' where student_id = '{A}' returning 1", "23514"},
    {"day_map_size", "{A}",
     "update profiles set xp_by_day = (select jsonb_object_agg(to_char(date '2000-01-01' + n, 'YYYY-MM-DD'), 10) "
     "from generate_series(0, 3650) n) where student_id = '{A}' returning 1",
     "update profiles set xp_by_day = (select jsonb_object_agg(to_char(date '2000-01-01' + n, 'YYYY-MM-DD'), 10) "
     "from generate_series(0, 9000) n) where student_id = '{A}' returning 1",
     "23514"},
    {"leaderboard_xp", "{A}", "update leaderboard set xp = 7000 where student_id = '{A}' returning 1",
     "update leaderboard set xp = -1 where student_id = '{A}' returning 1", "23514"},
    {"leaderboard_name", "{A}", nullptr,
     "update leaderboard set name = repeat('n', 41) where student_id = '{A}' returning 1", "23514"},
    {"game_best", "{A}", "update game_scores set best = 250 where student_id = '{A}' returning 1",
     "update game_scores set best = 2147483647 where student_id = '{A}' returning 1", "23514"},
    {"member_xp", "{M}",
     "update class_members set xp = 90, total_xp = 900, streak = 3 where student_id = '{M}' returning 1",
     "update class_members set xp = -90 where student_id = '{M}' returning 1", "23514"},
    {"member_name", "{M}", nullptr,
     "update class_members set name = repeat('m', 41) where student_id = '{M}' returning 1", "23514"},
    {"class_name", "{T}", "insert into classes (code, name, teacher_id) values ('NEWCLS', repeat('c', 40), '{T}') returning 1",
     "insert into classes (code, name, teacher_id) values ('NEWCL2', repeat('c', 41), '{T}') returning 1", "23514"},
    {"assignment_cards", "{T}",
     "insert into assignments (id, class_code, title, teacher_id, card_count) values ('asg_2', 'CLS001', 't', '{T}', "
     "20) returning 1",
     "insert into assignments (id, class_code, title, teacher_id, card_count) values ('asg_3', 'CLS001', 't', '{T}', "
     "-1) returning 1",
     "23514"},
    {"assignment_card_list", "{T}", nullptr,
     "insert into assignments (id, class_code, title, teacher_id, card_ids) values ('asg_4', 'CLS001', 't', '{T}', "
     "(select jsonb_agg(repeat('x', 100)) from generate_series(1, 900))) returning 1",
     "23514"},
    {"result_within_total", "{M}", "update assignment_results set score = 5, total = 5 where student_id = '{M}' returning 1",
     "update assignment_results set score = 6, total = 5 where student_id = '{M}' returning 1", "23514"},
    {"result_negative", "{M}", nullptr,
     "update assignment_results set score = -1 where student_id = '{M}' returning 1", "23514"},
    {"duel_score", "{A}", "update duels set host_score = 10, host_idx = 10 where code = 'LIVE01' returning 1",
     "update duels set host_score = -3 where code = 'LIVE01' returning 1", "23514"},
    {"duel_index", "{B}", nullptr, "update duels set guest_idx = 100000 where code = 'LIVE01' returning 1", "23514"},
    {"duel_guest_name", "{B}", nullptr, "select ql_join_duel('OPEN01', repeat('g', 41), '1AS')", "23514"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BoundCase. Without it a failing case would be printed as the raw bytes of its pointers.
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a GoogleTest test class, so only the parameter interface is added.
// Deriving from TestWithParam as well would bring in a second Test base.
class BoundTest : public BackendSqlFixture, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(BoundTest, AllowsTheEdgeAndRefusesPastIt) {
    const BoundCase& c = GetParam();
    // fromUtf8 matters for the Arabic name: read as Latin-1, each letter would become two
    // characters, and the 40 allowed ones would arrive as 80.
    const PgResult refused = as(QLatin1String(c.caller), QString::fromUtf8(c.refused));
    EXPECT_FALSE(refused.ok) << "a value past the bound was stored";
    EXPECT_EQ(refused.sqlstate, QLatin1String(c.sqlstate)) << refused.message.toStdString();
    if (c.allowed) {
        const PgResult allowed = as(QLatin1String(c.caller), QString::fromUtf8(c.allowed));
        // ok alone would also accept an update that touched no row, so a returned row is required.
        EXPECT_TRUE(allowed.ok && !allowed.rows.empty()) << allowed.message.toStdString();
    }
}

// Names each instance after its case, as in
// Bounds/BoundTest.AllowsTheEdgeAndRefusesPastIt/profile_name, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Bounds, BoundTest, ::testing::ValuesIn(BOUND_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutsiderTest, AFinishedDuelKeepsItsScores) {
    // The host has to write first, while the duel is still running. Once the next statement has
    // set it to done, this one would be refused.
    ASSERT_TRUE(as(QLatin1String(A), QStringLiteral("update duels set host_score = 4, host_idx = 5 where code = 'LIVE01'")).ok);
    // The guest's last score and the end of the duel go in one update, which must be accepted
    // although the row it leaves behind is locked.
    ASSERT_TRUE(as(QLatin1String(B),
                   QStringLiteral("update duels set guest_score = 3, guest_idx = 5, status = 'done' where code = 'LIVE01'"))
                    .ok);
    // The host's score, the guest's score, and the status. The last matters as much as the others,
    // since a duel set back to active would have its scores open to change again.
    struct Case {
        const char* caller;
        const char* sql;
    } cases[] = {
        {"{A}", "update duels set host_score = 5 where code = 'LIVE01' returning 1"},
        {"{B}", "update duels set guest_score = 5, guest_idx = 5 where code = 'LIVE01' returning 1"},
        {"{B}", "update duels set status = 'active' where code = 'LIVE01' returning 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const PgResult r = as(QLatin1String(c.caller), QLatin1String(c.sql));
        EXPECT_FALSE(r.ok);
        // The new scores do not exceed the index of 5, so no bound is at stake. 42501 shows that
        // the guard refused, where a check would give 23514.
        EXPECT_EQ(r.sqlstate, QStringLiteral("42501")) << r.message.toStdString();
    }
    // Read back by admin, the row must still hold the two opening writes: 4, 3 and done.
    const PgResult row = admin->exec(QStringLiteral("select host_score, guest_score, status from duels where code = 'LIVE01'"));
    EXPECT_EQ(row.rows[0], (PgRow{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("done")}));
}

}  // namespace
