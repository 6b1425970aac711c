// The access rules of the backend's SQL, run in a real PostgreSQL as the role and JWT claims the
// REST interface would use. A statement is allowed when it succeeds and reaches a row; refused
// when it fails or reaches none (row-level security hides rows rather than failing).
#include "BackendSqlFixture.h"

namespace {
// Success alone proves little, since an update whose row is hidden succeeds with no rows. The
// writes in OWNER_CASES therefore end in "returning 1": without it even an allowed write would
// give no row and read as refused.
bool reached_a_row(const PgResult& r) { return r.ok && !r.rows.empty(); }

// Each rule twice: its owner may, another caller may not. "" is an anonymous caller.
struct OwnerCase {
    // Also the test's name in the runner, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* owner;
    // Runs the very same statement, so the sql keeps naming the owner's id and the caller is the
    // one thing that differs.
    const char* other;
    const char* sql;
};

// Both callers run against the same seeded rows, so a row's choice of caller matters.
// profile_insert uses {E} because student_id is unique (the upsert's "on conflict" relies on that)
// and the insert would fail for a learner who already has a profile. In duel_guest_side the
// refused caller is the duel's host, which shows that being in the duel is not enough to write the
// guest's side.
const OwnerCase OWNER_CASES[] = {
    {"profile_read", "{A}", "{B}", "select 1 from profiles where student_id = '{A}'"},
    {"profile_insert", "{E}", "{B}", "insert into profiles (student_id, name) values ('{E}', 'Eya') returning 1"},
    {"profile_update", "{A}", "{B}", "update profiles set xp = 999 where student_id = '{A}' returning 1"},
    {"profile_upsert", "{A}", "{B}",
     "insert into profiles (student_id, name) values ('{A}', 'N') on conflict (student_id) do update set name = "
     "excluded.name returning 1"},
    {"profile_not_anonymous", "{A}", "", "select 1 from profiles"},
    {"leaderboard_read", "{A}", "{B}", "select 1 from leaderboard where student_id = '{A}'"},
    {"leaderboard_upsert", "{A}", "{B}",
     "insert into leaderboard (student_id, week_id, xp) values ('{A}', 'W140', 60) on conflict (student_id, week_id) "
     "do update set xp = excluded.xp returning 1"},
    {"game_score_read", "{A}", "{B}", "select 1 from game_scores where student_id = '{A}'"},
    {"game_score_update", "{A}", "{B}", "update game_scores set best = 20 where student_id = '{A}' returning 1"},
    {"duel_create_as_host", "{E}", "{B}",
     "insert into duels (code, seed, host_id, status) values ('NEW001', 7, '{E}', 'open') returning 1"},
    {"duel_read_by_guest", "{B}", "{M}", "select 1 from duels where code = 'LIVE01'"},
    {"duel_read_by_host", "{A}", "{M}", "select 1 from duels where code = 'OPEN01'"},
    {"duel_host_side", "{A}", "{B}", "update duels set host_score = 3, host_idx = 4 where code = 'LIVE01' returning 1"},
    {"duel_guest_side", "{B}", "{A}",
     "update duels set guest_score = 2, guest_idx = 4 where code = 'LIVE01' returning 1"},
    {"duel_end_by_second_to_finish", "{B}", "{M}",
     "update duels set guest_idx = 10, status = 'done' where code = 'LIVE01' returning 1"},
    {"class_create_as_teacher", "{T}", "{B}",
     "insert into classes (code, name, teacher_id) values ('NEWCLS', 'c', '{T}') returning 1"},
    {"class_read_by_member", "{M}", "{B}", "select 1 from classes where code = 'CLS001'"},
    {"members_read_by_teacher", "{T}", "{B}", "select 1 from class_members where class_code = 'CLS001'"},
    {"members_read_by_member", "{M}", "{B}", "select 1 from class_members where class_code = 'CLS001'"},
    {"member_row_update", "{M}", "{T}",
     "update class_members set xp = 5, total_xp = 80 where class_code = 'CLS001' and student_id = '{M}' returning 1"},
    {"assignments_read_by_member", "{M}", "{B}", "select 1 from assignments where class_code = 'CLS001'"},
    {"assignments_read_by_teacher", "{T}", "{B}", "select 1 from assignments where class_code = 'CLS001'"},
    {"assignment_create_by_teacher", "{T}", "{M}",
     "insert into assignments (id, class_code, title, teacher_id) values ('asg_2', 'CLS001', 't', '{T}') returning 1"},
    {"results_read_by_teacher", "{T}", "{B}", "select 1 from assignment_results where assignment_id = 'asg_1'"},
    {"results_read_by_member", "{M}", "{B}", "select 1 from assignment_results where assignment_id = 'asg_1'"},
    {"result_submit_own", "{M}", "{B}",
     "insert into assignment_results (assignment_id, student_id, score, total) values ('asg_1', '{M}', 4, 5) "
     "on conflict (assignment_id, student_id) do update set score = excluded.score returning 1"},
    {"solutions_read_signed_in", "{A}", "", "select 1 from solutions where exercise_id = 'ex1'"},
    {"ranking_signed_in", "{A}", "", "select 1 from ql_global_leaderboard('', '')"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OwnerCase. Without it a failing case would be described by the raw contents of the struct.
void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class OwnerRuleTest : public BackendSqlFixture, public ::testing::WithParamInterface<OwnerCase> {};

// Runs once for each row of OWNER_CASES, with both halves in one test, so a rule that refuses
// everybody fails as surely as one that lets everybody in.
TEST_P(OwnerRuleTest, AllowsItsOwnerAndRefusesAnother) {
    const OwnerCase& c = GetParam();
    // The refusal is tried first, on data the owner has not touched. In profile_insert, a row
    // already written by {E} could make {B}'s attempt fail on the duplicate student_id, and that
    // would pass for a refusal even with no rule in place.
    const PgResult refused = as(c.other, c.sql);
    // EXPECT rather than ASSERT, so the owner's half still runs and one failure can show both
    // sides of the rule.
    EXPECT_FALSE(reached_a_row(refused)) << "another caller got through";
    const PgResult allowed = as(c.owner, c.sql);
    EXPECT_TRUE(reached_a_row(allowed)) << allowed.message.toStdString();
}

// The last argument names each test after its row, as in
// Rules/OwnerRuleTest.AllowsItsOwnerAndRefusesAnother/profile_read. Without it the tests would be
// numbered, and adding a row in the middle would shift the numbers.
INSTANTIATE_TEST_SUITE_P(Rules, OwnerRuleTest, ::testing::ValuesIn(OWNER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes nobody may make through the REST role, whoever asks: each is refused for lack of a
// privilege or by a policy or guard (SQLSTATE 42501), not by some other error.
struct RefusedCase {
    const char* name;
    const char* caller;
    const char* sql;
};

// An update here must be one whose row the caller can reach. Were the row hidden, the update would
// succeed with no rows and the test would fail, as it wants an error. The limit on ending a duel
// is pinned from both sides: OWNER_CASES lets {B} finish LIVE01 with guest_idx = 10, while the
// same update with 11 is refused here.
const RefusedCase REFUSED_CASES[] = {
    {"host_sets_guest", "{A}", "update duels set guest_id = '{M}' where code = 'OPEN01' returning 1"},
    {"host_reopens_duel", "{A}", "update duels set status = 'open' where code = 'LIVE01' returning 1"},
    {"open_duel_cannot_end", "{A}", "update duels set status = 'done' where code = 'OPEN01' returning 1"},
    {"duel_created_active", "{E}",
     "insert into duels (code, seed, host_id, status) values ('NEW002', 7, '{E}', 'active') returning 1"},
    {"duel_created_with_guest", "{E}",
     "insert into duels (code, seed, host_id, guest_id) values ('NEW003', 7, '{E}', '{B}') returning 1"},
    {"host_changes_seed", "{A}", "update duels set seed = 1 where code = 'LIVE01' returning 1"},
    {"member_moves_class", "{M}",
     "update class_members set class_code = 'CLS002' where student_id = '{M}' returning 1"},
    {"member_inserts_itself", "{B}",
     "insert into class_members (class_code, student_id) values ('CLS001', '{B}') returning 1"},
    {"member_writes_assignment", "{M}",
     "insert into assignments (id, class_code, title, teacher_id) values ('asg_3', 'CLS001', 't', '{M}') returning 1"},
    {"outsider_submits_result", "{B}",
     "insert into assignment_results (assignment_id, student_id, score, total) values ('asg_1', '{B}', 5, 5) "
     "returning 1"},
    {"learner_writes_solution", "{A}", "insert into solutions (exercise_id, solution) values ('ex2', 's') returning 1"},
    {"class_created_for_another", "{B}",
     "insert into classes (code, name, teacher_id) values ('NEWCL2', 'c', '{T}') returning 1"},
    {"anonymous_joins_class", "", "select ql_join_class('CLS001')"},
    // "done" is the second finisher's to set: never before the other side has caught up.
    {"guest_ends_before_answering", "{B}", "update duels set status = 'done' where code = 'LIVE01' returning 1"},
    {"guest_ends_ahead_of_host", "{B}",
     "update duels set guest_idx = 11, status = 'done' where code = 'LIVE01' returning 1"},
    {"host_ends_before_guest_answers", "{A}", "update duels set status = 'done' where code = 'LIVE01' returning 1"},
    {"signed_in_caller_asks_for_its_id", "{A}", "select ql_signed_in_user()"},
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedRuleTest : public BackendSqlFixture, public ::testing::WithParamInterface<RefusedCase> {};

// Stricter than the owner test, which also takes an empty result as a refusal.
TEST_P(RefusedRuleTest, IsRefused) {
    const RefusedCase& c = GetParam();
    const PgResult r = as(c.caller, c.sql);
    EXPECT_FALSE(r.ok);
    // Pins the reason as well as the failure. A duplicate key (23505) or a misspelt column (42703)
    // would also make the statement fail, and would otherwise hide a missing rule.
    EXPECT_EQ(r.sqlstate, QStringLiteral("42501")) << r.message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rules, RefusedRuleTest, ::testing::ValuesIn(REFUSED_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A pupil's result is read by the class's teacher and by that pupil, not by a classmate.
TEST_F(BackendSqlFixture, ClassmatesDoNotReadEachOthersResults) {
    // Seeded through the admin connection because {B} may not add itself to a class, as
    // member_inserts_itself shows. This path does not go through as(), so with_ids fills in the
    // placeholders. The second result is what gives the test its meaning: with Maya's alone there
    // would be no classmate's row to leak.
    ASSERT_TRUE(admin->exec(with_ids(QStringLiteral(
                                "insert into class_members (class_code, student_id, name) values ('CLS001', '{B}', 'Bilal');"
                                "insert into assignment_results (assignment_id, student_id, name, score, total) "
                                "values ('asg_1', '{B}', 'Bilal', 5, 5)")))
                    .ok);
    struct Case {
        const char* reader;
        const char* expect;  // the names it reads
    };
    // {A} is outside the class and expects "": string_agg over no rows is null, which coalesce
    // turns into an empty string.
    const Case cases[] = {{"{M}", "Maya"}, {"{B}", "Bilal"}, {"{T}", "Bilal,Maya"}, {"{A}", ""}};
    for (const Case& c : cases) {
        // An aggregate returns one row however many results are visible, so the value lists
        // exactly what the reader sees. A leak to {M} would show as "Bilal,Maya" instead of
        // "Maya". Ordering by name keeps the text stable.
        const PgResult r = as(c.reader, QStringLiteral("select coalesce(string_agg(name, ',' order by name), '') from "
                                                       "assignment_results where assignment_id = 'asg_1'"));
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.value(), QLatin1String(c.expect)) << c.reader;
    }
}

// Whatever a write says, a game's stored weekly best only goes up.
TEST_F(BackendSqlFixture, AGamesBestNeverGoesDown) {
    // The stored best starts at 12. Writing 5 by update and 3 by upsert must both leave 12, and 40
    // must be kept, which shows that writes are not simply ignored. The raise stays last because
    // the rows before it expect 12.
    const struct {
        const char* sql;
        const char* best;
    } cases[] = {
        {"update game_scores set best = 5 where student_id = '{A}' returning best", "12"},
        {"insert into game_scores (student_id, game_id, week_id, best) values ('{A}', 'g1', 'W140', 3) on conflict "
         "(student_id, game_id, week_id) do update set best = excluded.best returning best",
         "12"},
        {"update game_scores set best = 40 where student_id = '{A}' returning best", "40"},
    };
    for (const auto& c : cases) {
        // "returning best" gives the value as stored, not as asked for. The lower writes are
        // expected to succeed and keep the old best, so an error here is a failure too.
        const PgResult r = as(QStringLiteral("{A}"), QLatin1String(c.sql));
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.value(), QLatin1String(c.best)) << c.sql;
    }
}

}  // namespace
