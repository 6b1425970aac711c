/*
 * Drives AIServiceManager's two stores, the reply cache and the solution bank, and then checks
 * both what the service returns and what it wrote to disk. A file the service should load is
 * written before start_service(), and calling start_service() again plays a restart that reads the
 * same files. Contents are compared as exact bytes or through data_json(), which also proves that
 * the file parses. The last test registers a backend in Services whose answers arrive when the
 * test releases them, so the wait in between can be checked.
 */
#include "TeacherFixture.h"

#include "engine/Clock.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "support/FakeSharedSolutions.h"
#include "teacher/AIServiceManager.h"

#include <QFile>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

class StoresTest : public TeacherFixture {
protected:
    // An EXPECT is used because an ASSERT cannot return from a function that has a result; after a
    // failed parse the caller goes on with whatever out holds.
    json data_json(const QString& name) const {
        json out;
        EXPECT_TRUE(JsonFile::parse(read_data(name), out));
        return out;
    }
    // Each damaged form a stored file may take, with a fresh name for the table.
    struct Damage {
        const char* name;
        // Empty bytes mark the case whose file make_huge() builds.
        QByteArray bytes;
    };
    // good_entry is one member without its braces, such as "a": "x". The truncated form then stops
    // inside b's string, and the array form keeps what follows the first colon, giving [ "x"].
    static std::vector<Damage> damaged_files(const QByteArray& good_entry) {
        // The nested form has balanced brackets, so it is well-formed JSON 101 levels deep and
        // only a depth limit can refuse it. The bytes 0xFF and 0xFE never occur in valid UTF-8.
        return {{"truncated", "{" + good_entry + ", \"b\": \"x"},
                {"not json", "\x89PNG\r\n"},
                {"an array", "[" + good_entry.mid(good_entry.indexOf(':') + 1) + "]"},
                {"nested too deep", "{\"a\": " + QByteArray(100, '[') + QByteArray(100, ']') + "}"},
                {"invalid UTF-8", "{\"a\": \"\xff\xfe\"}"}};
    }
    // Builds a file one byte over the limit. A failed ASSERT here leaves only this helper, and the
    // calling test carries on.
    static void make_huge(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write("{") == 1);
        // Sparse: the size is checked before anything is read.
        ASSERT_TRUE(file.resize(AIServiceManager::STORE_MAX_BYTES + 1));
    }
};

TEST_F(StoresTest, CacheKeysAreSaltedHashesOfModeAndPayload) {
    const QString key = AIServiceManager::_cache_key(QStringLiteral("gemini|m"), "{\"a\":1}");
    EXPECT_EQ(key.size(), 44);
    EXPECT_EQ(AIServiceManager::_cache_key(QStringLiteral("gemini|m"), "{\"a\":1}"), key);
    EXPECT_NE(AIServiceManager::_cache_key(QStringLiteral("gemini|n"), "{\"a\":1}"), key);
    // The brace moves from the payload to the mode, so plain joining gives gemini|m{"a":1} in both
    // calls. Only something hashed between the two parts keeps the keys apart.
    EXPECT_NE(AIServiceManager::_cache_key(QStringLiteral("gemini|m{"), "\"a\":1}"), key) << "the separator counts";
    AIServiceManager& ai = start_service();
    // The instance method supplies the mode itself, here gemini| and the default model, so a reply
    // cached under one model is not found under another.
    EXPECT_EQ(ai._request_cache_key("{\"a\":1}"),
              AIServiceManager::_cache_key(QStringLiteral("gemini|") + AIServiceManager::DEFAULT_MODEL, "{\"a\":1}"));
}

// Two orders are in play. In memory the keys stand in the order they were last stored, so b, a, c
// and b again give a, c, b; on disk they are sorted, so a restart brings them back as a, b, c.
TEST_F(StoresTest, TheCacheKeepsItsOrderAndMovesAKeyStoredAgainToTheEnd) {
    AIServiceManager& ai = start_service();
    ai._cache_put(QStringLiteral("b"), QStringLiteral("reply b"));
    ai._cache_put(QStringLiteral("a"), QStringLiteral("reply a"));
    ai._cache_put(QStringLiteral("c"), QStringLiteral("reply c"));
    ai._cache_put(QStringLiteral("b"), QStringLiteral("reply b2"));
    // Neither this call nor the next stores anything: one has no key, the other a reply of
    // whitespace only.
    ai._cache_put(QString(), QStringLiteral("no key"));
    ai._cache_put(QStringLiteral("d"), QStringLiteral("  \n"));
    EXPECT_EQ(ai.cache_keys(), (QStringList{"a", "c", "b"}));
    EXPECT_EQ(ai._cache_get(QStringLiteral("b")), QStringLiteral("reply b2"));
    EXPECT_EQ(ai._cache_get(QStringLiteral("d")), QString());
    EXPECT_EQ(read_data(AIServiceManager::CACHE_FILE), QByteArray("{\"a\":\"reply a\",\"b\":\"reply b2\",\"c\":\"reply c\"}"))
        << "compact, keys sorted";
    // Whatever a reply holds is written as the JSON reader writes it and read back the same.
    const QString awkward = QStringLiteral("\"quoted\" \\ back\nline\ttab \x01 عربي 😀 </script>");
    // The text needs JSON escapes, holds a control character and has an emoji that takes two
    // QString units, so both the escaping and the UTF-8 conversion are put to work.
    ai._cache_put(QStringLiteral("e"), awkward);
    json expected = {{"a", "reply a"}, {"b", "reply b2"}, {"c", "reply c"}, {"e", awkward.toStdString()}};
    EXPECT_EQ(read_data(AIServiceManager::CACHE_FILE), JsonFile::dump_compact(expected));
    // A new service has only the file to read from, so a hit here proves the round trip and not
    // just the memory.
    AIServiceManager& again = start_service();
    EXPECT_EQ(again._cache_get(QStringLiteral("e")), awkward);
    EXPECT_EQ(again.cache_keys(), (QStringList{"a", "b", "c", "e"})) << "read back in the file's order";
    again.clear_cache();
    EXPECT_EQ(again.cache_size(), 0);
    EXPECT_EQ(again._cache_get(QStringLiteral("a")), QString());
    // Clearing writes an empty object over the old file; otherwise the replies would be back at
    // the next start.
    EXPECT_EQ(read_data(AIServiceManager::CACHE_FILE), QByteArray("{}"));
}

TEST_F(StoresTest, AtTheCapTheFirstEntryGoes) {
    json file = json::object();
    // The zero padding makes sorted order equal numeric order, so k000000 is loaded first and is
    // the oldest entry. Without it k10 would sort before k2.
    for (int i = 0; i < AIServiceManager::_CACHE_MAX; ++i) file[QStringLiteral("k%1").arg(i, 6, 10, QLatin1Char('0')).toStdString()] = "r";
    write_data(AIServiceManager::CACHE_FILE, JsonFile::dump_compact(file));
    AIServiceManager& ai = start_service();
    ASSERT_EQ(ai.cache_size(), AIServiceManager::_CACHE_MAX);
    ai._cache_put(QStringLiteral("k000005"), QStringLiteral("again"));  // moves, adds nothing
    EXPECT_EQ(ai.cache_size(), AIServiceManager::_CACHE_MAX);
    // This read does not renew the entry: k000000 is still the one dropped by the next new key, so
    // age counts from storing, not from use.
    EXPECT_EQ(ai._cache_get(QStringLiteral("k000000")), QStringLiteral("r"));
    ai._cache_put(QStringLiteral("zz"), QStringLiteral("new"));
    EXPECT_EQ(ai.cache_size(), AIServiceManager::_CACHE_MAX);
    EXPECT_EQ(ai._cache_get(QStringLiteral("k000000")), QString());
    EXPECT_EQ(ai.cache_keys().first(), QStringLiteral("k000001"));
    const json saved = data_json(AIServiceManager::CACHE_FILE);
    EXPECT_EQ(saved.size(), size_t(AIServiceManager::_CACHE_MAX));
    EXPECT_FALSE(saved.contains("k000000"));
    EXPECT_EQ(saved.value("zz", ""), "new");
}

// Runs seven kinds of damage against each store. The damaged file must survive unchanged under
// another name while a new file takes its place.
TEST_F(StoresTest, AnUnreadableStoreIsKeptAsideAndNeverWrittenOver) {
    for (const QString& name : {AIServiceManager::CACHE_FILE, AIServiceManager::BANK_FILE}) {
        auto cases = damaged_files("\"a\": \"x\"");
        // This one parses as an object, yet the number under b is enough for either store to set
        // the whole file aside.
        cases.push_back({"entry of the wrong type", "{\"a\": \"x\", \"b\": 5}"});
        cases.push_back({"huge", {}});
        for (const Damage& d : cases) {
            SCOPED_TRACE(name.toStdString() + " " + d.name);
            // Files set aside in the round before are removed, since the check below expects
            // exactly one.
            for (const QString& old : set_aside(name)) QFile::remove(data_path(old));
            if (d.bytes.isEmpty())
                make_huge(Paths::user_file(name));
            else
                write_data(name, d.bytes);
            // The size is taken before the service starts, because the file may be moved from then
            // on. For the huge case it is the only thing compared.
            const qint64 size = QFileInfo(data_path(name)).size();
            AIServiceManager& ai = start_service();
            // Both stores are written in each round, whichever is damaged, because a save is what
            // could overwrite the damaged file.
            ai._cache_put(QStringLiteral("new"), QStringLiteral("reply"));
            ai.save_solution(QStringLiteral("ex-new"), QStringLiteral("solution"));
            const QStringList aside = set_aside(name);
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(QFileInfo(data_path(aside.first())).size(), size);
            if (!d.bytes.isEmpty()) EXPECT_EQ(read_data(aside.first()), d.bytes);
            EXPECT_TRUE(data_json(name).is_object()) << "written afresh beside it";
        }
    }
    // What could be read of a file with one bad entry still serves.
    write_data(AIServiceManager::BANK_FILE, "{\"a\": {\"solution\": \"kept\"}, \"b\": {\"solution\": 5}, \"c\": []}");
    // Here b has a number as its solution and c is an array, but a is still served.
    EXPECT_EQ(start_service().get_saved_solution(QStringLiteral("a")), QStringLiteral("kept"));
}

// A solution is saved with the hash of its statement. A lookup that gives a statement must match
// that hash or gets nothing, so a solution is not shown once the exercise under the same id has
// changed; a lookup without a statement skips the comparison.
TEST_F(StoresTest, ASolutionBelongsToTheStatementItWasWrittenFor) {
    AIServiceManager& ai = start_service();
    const QString a = QStringLiteral("حل المعادلة $x+1=2$");
    const QString b = QStringLiteral("حل المعادلة $x+1=3$");
    ai.save_solution(QStringLiteral("ex1"), QStringLiteral("  $x=1$  "), a);
    struct Case {
        const char* name;
        QString statement;
        QString expected;
    } cases[] = {
        {"same statement", a, QStringLiteral("$x=1$")},
        {"same statement, other spaces", QStringLiteral("  ") + a + QStringLiteral("\n"), QStringLiteral("$x=1$")},
        {"another statement", b, {}},
        {"no statement", {}, QStringLiteral("$x=1$")},
        {"blank statement", QStringLiteral("  "), QStringLiteral("$x=1$")},
    };
    for (const Case& c : cases) EXPECT_EQ(ai.get_saved_solution(QStringLiteral("ex1"), c.statement), c.expected) << c.name;
    EXPECT_EQ(ai.get_saved_solution(QStringLiteral("ex2"), a), QString());
    EXPECT_EQ(ai.get_saved_solution(QString()), QString());

    // Neither call saves anything, the first for want of an id and the second because its solution
    // is blank, so the bank holds ex1 alone.
    ai.save_solution(QString(), QStringLiteral("x"));
    ai.save_solution(QStringLiteral("ex3"), QStringLiteral("  "));
    const json bank = data_json(AIServiceManager::BANK_FILE);
    ASSERT_EQ(bank.size(), 1u);
    EXPECT_EQ(bank["ex1"]["qhash"], AIServiceManager::_qhash(a).toStdString());
    EXPECT_EQ(bank["ex1"]["ts"], Clock::instance().unix_seconds());
    EXPECT_EQ(AIServiceManager::_qhash(a).size(), 44);
    // A blank statement hashes to empty text, the same as no statement, which is why the blank
    // case in the table above is served.
    EXPECT_EQ(AIServiceManager::_qhash(QStringLiteral(" \n")), QString());
    EXPECT_EQ(start_service().get_saved_solution(QStringLiteral("ex1"), b), QString()) << "the hash survives a restart";
}

// An entry may be plain text instead of an object with solution, qhash and ts. It has no hash to
// compare, its text is trimmed when served, and it does not count as damage, so the file stays in
// place.
TEST_F(StoresTest, ABareTextEntryServesWhateverTheStatement) {
    write_data(AIServiceManager::BANK_FILE, "{\"old\": \"  older solution \", \"blank\": \"  \"}");
    AIServiceManager& ai = start_service();
    EXPECT_EQ(ai.get_saved_solution(QStringLiteral("old"), QStringLiteral("any statement")), QStringLiteral("older solution"));
    EXPECT_EQ(ai.get_saved_solution(QStringLiteral("blank")), QString());
    EXPECT_TRUE(set_aside(AIServiceManager::BANK_FILE).isEmpty());
}

// fetch_solution() answers from the bank if it can, then asks the backend, and keeps what comes
// back. With no usable backend it calls back at once with empty text.
TEST_F(StoresTest, TheBackendIsAskedOnlyWhenNothingIsSavedAndItsAnswerIsKept) {
    FakeSharedSolutions backend;
    AIServiceManager& ai = start_service();
    QStringList answers;
    // An empty answer is still appended, so the list tells "answered with nothing" from "not
    // answered yet".
    const auto note = [&answers](const QString& text) { answers << text; };

    ai.fetch_solution(QStringLiteral("ex1"), {}, note);
    EXPECT_EQ(answers, QStringList{QString()}) << "no backend: empty at once";
    QObject without_shared_solutions;
    Services::add(QStringLiteral("Backend"), &without_shared_solutions);
    ai.fetch_solution(QStringLiteral("ex1"), {}, note);
    ai.save_solution(QStringLiteral("offline"), QStringLiteral("kept here"));
    EXPECT_EQ(answers, (QStringList{QString(), QString()})) << "a backend without the operation: empty at once";
    EXPECT_EQ(ai.get_saved_solution(QStringLiteral("offline")), QStringLiteral("kept here"));

    // Registering under the same name puts the fake in the place of the plain object.
    Services::add(QStringLiteral("Backend"), &backend);
    const QString a = QStringLiteral("statement A");
    struct Case {
        const char* name;
        // answer is what the callback receives and stored is what a later lookup without a
        // statement finds. They differ for another hash: the caller gets nothing, yet the solution
        // is kept.
        QString solution, qhash, statement, answer, stored;
    } cases[] = {
        {"matching hash", QStringLiteral(" shared "), AIServiceManager::_qhash(a), a, QStringLiteral("shared"), QStringLiteral("shared")},
        {"another hash", QStringLiteral("other"), AIServiceManager::_qhash(QStringLiteral("B")), a, {}, QStringLiteral("other")},
        {"no hash", QStringLiteral("any"), {}, a, QStringLiteral("any"), QStringLiteral("any")},
        {"no statement", QStringLiteral("free"), AIServiceManager::_qhash(QStringLiteral("B")), {}, QStringLiteral("free"), QStringLiteral("free")},
        {"nothing shared", QStringLiteral("   "), {}, a, {}, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new id, because a solution kept by an earlier case would be answered
        // without asking the backend.
        const QString id = QStringLiteral("shared-%1").arg(++n);
        answers.clear();
        backend.solution = c.solution;
        backend.qhash = c.qhash;
        ai.fetch_solution(id, c.statement, note);
        EXPECT_TRUE(answers.isEmpty()) << "waits for the backend";
        backend.answer_all();
        EXPECT_EQ(answers, QStringList{c.answer});
        EXPECT_EQ(ai.get_saved_solution(id), c.stored);
        // The hash kept is the backend's, not that of the statement asked about. In the case of
        // another hash that is B's, so a later lookup with statement A still finds nothing.
        if (!c.stored.isEmpty()) EXPECT_EQ(data_json(AIServiceManager::BANK_FILE)[id.toStdString()]["qhash"], c.qhash.toStdString());
    }
    // A saved solution is answered at once, and a new one is offered to the backend.
    const size_t asked = backend.fetched.size();
    ai.save_solution(QStringLiteral("mine"), QStringLiteral("my solution"), a);
    answers.clear();
    ai.fetch_solution(QStringLiteral("mine"), a, note);
    EXPECT_EQ(answers, QStringList{QStringLiteral("my solution")});
    EXPECT_EQ(backend.fetched.size(), asked);
    // There is one push in all: solutions that came from the backend are not sent back to it.
    ASSERT_EQ(backend.pushes.size(), 1u);
    EXPECT_EQ(backend.pushes[0].qhash, AIServiceManager::_qhash(a));

    // The service gone during the wait: the late answer touches nothing.
    answers.clear();
    ai.fetch_solution(QStringLiteral("late"), {}, note);
    // The local ai is a reference to the object destroyed here, so it must not be used after this
    // line.
    this->ai.reset();
    backend.solution = QStringLiteral("late");
    backend.answer_all();
    EXPECT_TRUE(answers.isEmpty());
    // The fake is a local object, so its registration has to end before it does.
    Services::remove(QStringLiteral("Backend"));
}

}  // namespace
