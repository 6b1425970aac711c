/*
 * Puts the shared PostgreSQL into a known state before each test and runs statements against it.
 * SetUp empties the tables, then opens the admin connection and seeds the rows through it. SQL
 * here names people by placeholders such as {A}, which with_ids turns into ids, both for the seed
 * and for statements run as a user.
 */
#include "BackendSqlFixture.h"

void BackendSqlFixture::SetUp() {
    AppFixture::SetUp();
    PgServer* server = PgServer::shared();
    // The skip returns from SetUp with admin still null, so a derived SetUp has to check IsSkipped
    // before it goes on.
    if (!server)
        GTEST_SKIP() << "no PostgreSQL for the backend tests: " << PgServer::unavailable_reason().toStdString();
    ASSERT_TRUE(server->reset_tables());
    admin = std::make_unique<PgConnection>(server->conninfo());
    ASSERT_TRUE(admin->ok()) << admin->error().toStdString();
    const PgResult seeded = admin->exec(with_ids(QStringLiteral(R"sql(
        insert into profiles (student_id, name, year, stream, xp) values
          ('{A}', 'Amina', '1AS', 'science_core', 100), ('{B}', 'Bilal', '1AS', 'science_core', 50),
          ('{M}', 'Maya', '1AS', 'science_core', 70), ('{T}', 'Tarek', '3AS', 'mathematics', 10);
        insert into leaderboard (student_id, week_id, year, stream, name, xp) values ('{A}', 'W140', '1AS', 'science_core', 'Amina', 40);
        insert into game_scores (student_id, game_id, week_id, name, year, best) values ('{A}', 'g1', 'W140', 'Amina', '1AS', 12);
        insert into duels (code, seed, host_id, host_name, status, topic) values ('OPEN01', 77, '{A}', 'Amina', 'open', 'limits');
        insert into duels (code, seed, host_id, host_name, status, guest_id, guest_name, host_idx)
          values ('LIVE01', 78, '{A}', 'Amina', 'active', '{B}', 'Bilal', 10);
        insert into classes (code, name, teacher_id, teacher_name) values ('CLS001', 'Class one', '{T}', 'Tarek');
        insert into class_members (class_code, student_id, name, xp) values ('CLS001', '{M}', 'Maya', 20);
        insert into assignments (id, class_code, title, teacher_id) values ('asg_1', 'CLS001', 'Homework', '{T}');
        insert into assignment_results (assignment_id, student_id, name, score, total) values ('asg_1', '{M}', 'Maya', 3, 5);
        insert into solutions (exercise_id, solution, qhash) values ('ex1', 'solution text', 'h1');
    )sql")));
    ASSERT_TRUE(seeded.ok) << seeded.message.toStdString();
}

QString BackendSqlFixture::with_ids(const QString& sql) {
    // Plain text replacement: the placeholders carry no quotes, so the SQL must write '{A}' where
    // it needs a string literal.
    QString out = sql;
    out.replace(QLatin1String("{A}"), QLatin1String(A));
    out.replace(QLatin1String("{B}"), QLatin1String(B));
    out.replace(QLatin1String("{T}"), QLatin1String(T));
    out.replace(QLatin1String("{M}"), QLatin1String(M));
    out.replace(QLatin1String("{E}"), QLatin1String(E));
    return out;
}

PgResult BackendSqlFixture::as(const QString& user, const QString& sql) {
    // Each call opens a connection of its own, which ends with the statement. The user goes
    // through with_ids as well, so a test may pass "{A}" instead of the id.
    return PgConnection(PgServer::shared()->conninfo()).exec_as(with_ids(user), with_ids(sql));
}
