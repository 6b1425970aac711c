// The ql_ procedures: rankings in order, and the two joins with what they refuse.
#include "BackendSqlFixture.h"

namespace {

// Calls the ql_ procedures as several users and compares their rows, values and error codes with
// fixed expectations. Tests that need more data first insert it through admin on top of the
// fixture's own rows, so the expected results mix both: Amina is ranked by week although no test
// here gives her a weekly score. The column helper turns one result column into a list in the
// order received, so a single comparison checks content, order and length. After a join the stored
// row is read back, because the procedure's answer alone does not show what was written.
QStringList column(const PgResult& r, int c = 0) {
    QStringList out;
    for (int row = 0; row < int(r.rows.size()); ++row) out << r.value(row, c);
    return out;
}

class ProcedureTest : public BackendSqlFixture {};

TEST_F(ProcedureTest, RankingsComeBestFirstAndFilteredByYearAndStream) {
    // Some rows are there to be left out. Bilal's 900 belongs to W139 and Maya's 80 to g2, so a
    // ranking that ignored the week or the game would put them in the wrong place. With Amina's 40
    // from the fixture, W140 runs 90, 40, 10 for the first year.
    ASSERT_TRUE(admin
                    ->exec(with_ids(QStringLiteral(R"sql(
        insert into leaderboard (student_id, week_id, year, stream, name, xp) values
          ('{B}', 'W140', '1AS', 'science_core', 'Bilal', 90), ('{M}', 'W140', '1AS', 'science_core', 'Maya', 10),
          ('{T}', 'W140', '3AS', 'mathematics', 'Tarek', 500), ('{B}', 'W139', '1AS', 'science_core', 'Bilal', 900);
        insert into game_scores (student_id, game_id, week_id, name, year, best) values
          ('{B}', 'g1', 'W140', 'Bilal', '1AS', 30), ('{M}', 'g1', 'W140', 'Maya', '1AS', 5),
          ('{T}', 'g1', 'W140', 'Tarek', '3AS', 99), ('{M}', 'g2', 'W140', 'Maya', '1AS', 80);
    )sql")))
                    .ok);

    struct Case {
        const char* name;
        const char* sql;
        QStringList expected_names;
    };
    // An empty string means no filter, which is how Tarek of 3AS enters the lists of all years.
    // The order of arguments differs: weekly takes week, stream, year, but global takes year,
    // stream. Bilal leads by week yet comes last in the global list, so that one does not rank by
    // the weekly rows added above.
    const Case cases[] = {
        {"weekly", "select name from ql_weekly_leaderboard('W140', 'science_core', '1AS')", {"Bilal", "Amina", "Maya"}},
        {"weekly_all_years",
         "select name from ql_weekly_leaderboard('W140', '', '')",
         {"Tarek", "Bilal", "Amina", "Maya"}},
        {"weekly_other_week", "select name from ql_weekly_leaderboard('W139', '', '1AS')", {"Bilal"}},
        {"global", "select name from ql_global_leaderboard('1AS', 'science_core')", {"Amina", "Maya", "Bilal"}},
        {"global_other_stream", "select name from ql_global_leaderboard('3AS', 'mathematics')", {"Tarek"}},
        {"game", "select name from ql_game_leaderboard('g1', 'W140', '1AS')", {"Bilal", "Amina", "Maya"}},
        {"game_all_years",
         "select name from ql_game_leaderboard('g1', 'W140', '')",
         {"Tarek", "Bilal", "Amina", "Maya"}},
    };
    for (const Case& c : cases) {
        const PgResult r = as(QLatin1String(B), QLatin1String(c.sql));
        ASSERT_TRUE(r.ok) << c.name << ": " << r.message.toStdString();
        EXPECT_EQ(column(r), c.expected_names) << c.name;
    }
}

TEST_F(ProcedureTest, RankingRowsCarryTheirFields) {
    const PgResult r = as(QLatin1String(B), QStringLiteral("select * from ql_weekly_leaderboard('W140', '', '')"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // Pins the names and the order of the columns, so adding, renaming or moving one in the
    // procedure fails here.
    EXPECT_EQ(r.columns, (QStringList{"student_id", "name", "xp"}));
    EXPECT_EQ(r.value(0, 0), QLatin1String(A));
    EXPECT_EQ(r.value(0, 2), QStringLiteral("40"));
}

TEST_F(ProcedureTest, ClassChallengeOrdersClassesAndShowsACodeOnlyToItsOwnPeople) {
    // Class two totals 15 + 12 = 27 with a best of 15. Class one totals 23, Maya's 20 from the
    // fixture and Bilal's 3. Class one has the better single member but must come second, so the
    // order follows the sum. CLS003 has no members and must not appear.
    ASSERT_TRUE(admin
                    ->exec(with_ids(QStringLiteral(R"sql(
        insert into classes (code, name, teacher_id) values ('CLS002', 'Class two', '{T}'), ('CLS003', 'Empty', '{T}');
        insert into class_members (class_code, student_id, name, xp) values
          ('CLS002', '{A}', 'Amina', 15), ('CLS002', '{B}', 'Bilal', 12), ('CLS001', '{B}', 'Bilal', 3);
    )sql")))
                    .ok);
    struct Case {
        const char* caller;
        QStringList codes;  // "" where the caller is neither member nor teacher
    } cases[] = {
        {"{A}", {"CLS002", ""}},        // a member of class two only
        {"{M}", {"", "CLS001"}},        // a member of class one only
        {"{B}", {"CLS002", "CLS001"}},  // in both
        {"{T}", {"CLS002", "CLS001"}},  // the teacher of both
        {"{E}", {"", ""}},              // in neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caller);
        const PgResult r = as(QLatin1String(c.caller),
                              QStringLiteral("select class_code, class_name, members, best, xp from ql_class_challenge()"));
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        // An assertion that stops the test, since the lines below read the second row.
        ASSERT_EQ(r.rows.size(), 2u) << "a class without members is not ranked";
        EXPECT_EQ(column(r, 0), c.codes);
        // The names are the same for every caller, even one in neither class; only the code is
        // blanked.
        EXPECT_EQ(column(r, 1), (QStringList{"Class two", "Class one"}));
        EXPECT_EQ(r.value(0, 2), QStringLiteral("2"));
        EXPECT_EQ(r.value(0, 3), QStringLiteral("15"));
        EXPECT_EQ(r.value(0, 4), QStringLiteral("27"));
        EXPECT_EQ(r.value(1, 4), QStringLiteral("23"));
    }
}

TEST_F(ProcedureTest, ClassChallengeSumsPastThirtyTwoBits) {
    // 30 members at the highest weekly XP a row may hold: 3 000 000 000 in all.
    ASSERT_TRUE(admin
                    ->exec(QStringLiteral("insert into class_members (class_code, student_id, xp) select 'CLS001', "
                                          "gen_random_uuid(), 100000000 from generate_series(1, 30)"))
                    .ok);
    const PgResult r = as(QLatin1String(T), QStringLiteral("select xp, best, members from ql_class_challenge()"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // 30 × 100000000 plus the 20 that M already has. A signed 32-bit sum ends at 2147483647.
    EXPECT_EQ(r.value(0, 0), QStringLiteral("3000000020"));
    EXPECT_EQ(r.value(0, 1), QStringLiteral("100000000"));
    EXPECT_EQ(r.value(0, 2), QStringLiteral("31"));
}

TEST_F(ProcedureTest, JoinDuelMakesTheCallerTheGuestOfAnOpenDuel) {
    // The code is sent in lower case with spaces around it and must still find OPEN01. The cast to
    // jsonb fixes the spacing and sorts the keys, shorter ones first, so the text compared below
    // does not depend on how the procedure builds its answer.
    const PgResult r = as(QLatin1String(B), QStringLiteral("select ql_join_duel(' open01 ', 'Bilal', '1AS')::jsonb"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.value(),
              QStringLiteral(R"({"code": "OPEN01", "seed": 77, "year": "", "topic": "limits", "host_name": "Amina"})"));
    // The answer describes the duel and its host only, so the guest and the new status are checked
    // in the table.
    const PgResult row =
        admin->exec(QStringLiteral("select status, guest_id, guest_name from duels where code = 'OPEN01'"));
    EXPECT_EQ(row.value(0, 0), QStringLiteral("active"));
    EXPECT_EQ(row.value(0, 1), QLatin1String(B));
    EXPECT_EQ(row.value(0, 2), QStringLiteral("Bilal"));
}

TEST_F(ProcedureTest, JoinsThatAreRefused) {
    struct Case {
        const char* name;
        const char* caller;
        const char* sql;
        const char* sqlstate;
    };
    // LIVE01 is tried by M, who is neither its host nor its guest. E has no profile, from which a
    // class join takes the member's name and year. The cases share one state, so no join of OPEN01
    // may succeed, or the later ones would meet a duel that is no longer open.
    const Case cases[] = {
        {"own_duel", "{A}", "select ql_join_duel('OPEN01', 'Amina', '1AS')", "PT403"},
        {"duel_not_open", "{M}", "select ql_join_duel('LIVE01', 'Maya', '1AS')", "PT409"},
        {"unknown_duel", "{B}", "select ql_join_duel('ZZZZZZ', 'Bilal', '1AS')", "PT404"},
        {"anonymous_duel", "", "select ql_join_duel('OPEN01', 'x', '1AS')", "42501"},
        {"unknown_class", "{B}", "select ql_join_class('ZZZZZZ')", "PT404"},
        {"class_without_profile", "{E}", "select ql_join_class('CLS001')", "P0001"},
    };
    for (const Case& c : cases) {
        const PgResult r = as(QLatin1String(c.caller), QLatin1String(c.sql));
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.sqlstate, QLatin1String(c.sqlstate)) << c.name << ": " << r.message.toStdString();
    }
    const PgResult untouched = admin->exec(QStringLiteral("select status, guest_id from duels where code = 'OPEN01'"));
    EXPECT_EQ(untouched.value(0, 0), QStringLiteral("open"));
    // The cell is an optional, and an empty one is SQL null: no guest was recorded, not even a
    // blank one.
    EXPECT_FALSE(untouched.rows[0][1].has_value());
}

TEST_F(ProcedureTest, JoinClassAddsTheCallerFromItsProfileOnce) {
    // The second join must give the same answer as the first and not fail on the existing
    // membership. The single row found below shows that it added no duplicate.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const PgResult r = as(QLatin1String(B), QStringLiteral("select ql_join_class(' cls001')::jsonb ->> 'name'"));
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.value(), QStringLiteral("Class one"));
    }
    const PgResult member =
        as(QLatin1String(B), QStringLiteral("select name, year, stream, total_xp from class_members where class_code = "
                                            "'CLS001' and student_id = '{B}'"));
    ASSERT_EQ(member.rows.size(), 1u);
    // The call passed only the class code, so these four values can only have come from B's stored
    // profile.
    EXPECT_EQ(member.rows[0], (PgRow{QStringLiteral("Bilal"), QStringLiteral("1AS"), QStringLiteral("science_core"),
                                     QStringLiteral("50")}));
    // Now a member, the pupil sees the class's assignments.
    EXPECT_EQ(as(QLatin1String(B), QStringLiteral("select id from assignments")).rows.size(), 1u);
}

}  // namespace
