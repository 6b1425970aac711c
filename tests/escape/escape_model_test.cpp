/*
 * Checks the escape game's rules through EscapeModel, whose functions take a session as a JSON
 * object and return a new one or a plain result. Sessions here start from fresh, get chosen fields
 * overwritten by hand, and then go to the call under test. Progress is four step counts from 0 to
 * 3, one for each topic, while mistakes and hints sit in two flat lists of twelve booleans indexed
 * by topic * 3 + step. An empty object stands for no session throughout, both as input and as the
 * result of a refused record.
 */
#include "escape/EscapeModel.h"

#include <gtest/gtest.h>

#include <numeric>

using json = nlohmann::json;

namespace {

// A session with the given completed steps, every other field as fresh.
json with_steps(std::array<int, 4> steps, qint64 seed = 1) {
    // The record is built by hand and not passed through clean, so tests can go on to set fields
    // in combinations that clean would change.
    json s = EscapeModel::fresh(seed);
    s["steps"] = steps;
    return s;
}

// Every clue is found but the door is not yet opened; tests that need an escaped session set that
// flag themselves. The default seed of 1 gives the code 2131, which the unlocking test relies on.
json all_found(qint64 seed = 1) { return with_steps({3, 3, 3, 3}, seed); }

// The right option's position in the current step of a topic.
int right_choice(const json& session, int topic) {
    // The count of completed steps doubles as the index of the current one, so the topic must
    // still be below 3 steps here; at 3 the index would run past the last step.
    const ClueStep step = EscapeModel::puzzle(session["seed"].get<qint64>(), topic).steps[session["steps"][topic].get<int>()];
    return int(step.choices.indexOf(step.answer));
}

TEST(EscapeParameters, SeedsGiveTheirNumbersAndCodes) {
    struct Case {
        qint64 seed;
        EscapeParameters p;
        const char* code;
    } cases[] = {
        {1, {2, 1, 1, 1, 1, 2, 8}, "2131"},
        {100, {5, 5, 4, 1, 1, 5, 11}, "5532"},
        {361, {2, 1, 1, 1, 1, 2, 8}, "2131"},
        {999999, EscapeModel::parameters(999999), "8592"},
        {0, {2, 1, 1, 1, 1, 2, 8}, "2131"},  // held into range like fresh
    };
    // Seed 361 repeats seed 1 because the numbers recur every 360 seeds, and seed 0 is raised to
    // 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        EXPECT_EQ(EscapeModel::parameters(c.seed), c.p);
        EXPECT_EQ(EscapeModel::code(EscapeModel::fresh(c.seed)), QString::fromLatin1(c.code));
    }
    // Without a session there is no code, and the result is an empty string.
    EXPECT_EQ(EscapeModel::code(json::object()), QString());
}

TEST(EscapeParameters, EveryClassGivesFourDigitsMatchingItsPuzzles) {
    // Numbers repeat with a period of 360, so this range together with the seed + 360 check covers
    // each distinct set of numbers once.
    for (qint64 seed = 1; seed <= 360; ++seed) {
        SCOPED_TRACE(seed);
        const EscapeParameters p = EscapeModel::parameters(seed);
        EXPECT_EQ(EscapeModel::parameters(seed + 360), p);
        const QString code = EscapeModel::code(EscapeModel::fresh(seed));
        // Asserted and not just expected, because the lines below index into the string.
        ASSERT_EQ(code.size(), 4);
        for (int i = 0; i < 3; ++i) EXPECT_NE(code[i], u'0');
        for (int topic = 0; topic < 4; ++topic) EXPECT_EQ(code[topic].digitValue(), EscapeModel::puzzle(seed, topic).digit);
        const int top = p.r * (p.r - 1);
        const int bottom = p.n * (p.n - 1);
        // The last digit is the numerator of r(r-1) / n(n-1) in lowest terms. Seed 100 has r = 5
        // and n = 11, so 20/110 reduces by 10 to 2/11 and the digit is 2.
        EXPECT_EQ(code[3].digitValue(), top / std::gcd(top, bottom));
        EXPECT_GE(p.n, p.r + 6);
        EXPECT_LE(p.n, p.r + 8);
    }
}

// A zero on either side must give back the other number, and the smaller number may come first.
// The pair 2 and 56 is what seed 1 produces, with r = 2 and n = 8.
TEST(EscapeModel, GcdByRemainders) {
    EXPECT_EQ(EscapeModel::gcd(12, 0), 12);
    EXPECT_EQ(EscapeModel::gcd(0, 7), 7);
    EXPECT_EQ(EscapeModel::gcd(56, 12), 4);
    EXPECT_EQ(EscapeModel::gcd(2, 56), 2);
}

// New sessions pull a seed into 1 to 999999, whereas clean refuses a stored seed outside that
// range. A fresh record must also pass through clean unchanged.
TEST(EscapeModel, FreshHoldsTheSeedIntoRange) {
    EXPECT_EQ(EscapeModel::fresh(0)["seed"], 1);
    EXPECT_EQ(EscapeModel::fresh(-5)["seed"], 1);
    EXPECT_EQ(EscapeModel::fresh(1000000)["seed"], 999999);
    EXPECT_EQ(EscapeModel::clean(EscapeModel::fresh(42)), EscapeModel::fresh(42));
}

TEST(EscapeModel, CleanRefusesOrMendsRecords) {
    const json base = EscapeModel::fresh(7);
    // Each call edits its own copy, so every row differs from the valid base in one field only and
    // a failure points at that field.
    auto edit = [&base](const char* key, json value) {
        json s = base;
        s[key] = std::move(value);
        return s;
    };
    auto without = [&base](const char* key) {
        json s = base;
        s.erase(key);
        return s;
    };
    // Seed, steps and assists have no usable fallback: if one is missing, of the wrong type or out
    // of range, the whole record is refused as an empty object.
    struct Refused {
        const char* name;
        json value;
    } refused[] = {
        {"not a map", json::array({1, 2})},
        {"seed 0", edit("seed", 0)},
        {"seed above the range", edit("seed", 1000000)},
        {"fractional seed", edit("seed", 12.5)},
        {"seed as text", edit("seed", "12")},
        {"no seed", without("seed")},
        {"infinite seed", edit("seed", std::numeric_limits<double>::infinity())},
        {"huge seed", edit("seed", 1e300)},
        {"seed past every integer", edit("seed", std::numeric_limits<quint64>::max())},
        {"seed as a boolean", edit("seed", true)},
        {"steps as an object", edit("steps", json{{"a", 1}})},
        {"three steps", edit("steps", {0, 0, 0})},
        {"five steps", edit("steps", {0, 0, 0, 0, 0})},
        {"a step of 4", edit("steps", {0, 4, 0, 0})},
        {"a step of -1", edit("steps", {0, -1, 0, 0})},
        {"a step as text", edit("steps", {0, "1", 0, 0})},
        {"an assist of 1", edit("assists", {false, 1, false, false})},
        {"no assists", without("assists")},
    };
    for (const Refused& r : refused) EXPECT_EQ(EscapeModel::clean(r.value), json::object()) << r.name;

    // The remaining fields fall back to a default while the rest of the record survives. Whole
    // numbers written as reals are accepted, and escaped holds only when it is a real boolean and
    // all four clues are complete.
    struct Mended {
        const char* name;
        json value;
        const char* key;
        json expected;
    } mended[] = {
        {"seed written as a real", edit("seed", 12.0), "seed", 12},
        {"steps written as reals", edit("steps", {1.0, 0, 3.0, 0}), "steps", {1, 0, 3, 0}},
        {"escaped with a clue missing", [&] { json s = with_steps({3, 3, 3, 2}); s["escaped"] = true; return s; }(),
         "escaped", false},
        {"escaped with all clues", [&] { json s = all_found(); s["escaped"] = true; return s; }(), "escaped", true},
        {"escaped as text", [&] { json s = all_found(); s["escaped"] = "true"; return s; }(), "escaped", false},
        {"goal 3", edit("goal", 3), "goal", 4},
        {"goal as text", edit("goal", "2"), "goal", 4},
        {"goal 2.0", edit("goal", 2.0), "goal", 2},
        {"challenge as 1", edit("challenge", 1), "challenge", false},
        {"version 7", edit("version", 7), "version", 1},
        {"no tracked", without("tracked"), "tracked", false},
        {"eleven wrong entries", edit("wrong", json(std::vector<bool>(11, false))), "tracked", false},
        {"hinted missing", without("hinted"), "tracked", false},
    };
    for (const Mended& m : mended) {
        const json s = EscapeModel::clean(m.value);
        // Must stop the test here: reading a missing key from a const JSON object is undefined
        // behaviour, and a refused record has no keys.
        ASSERT_FALSE(s.empty()) << m.name;
        EXPECT_EQ(s[m.key], m.expected) << m.name;
    }
}

// The two lists are read side by side, index by index. The null at index 4 ends the copying and
// clears tracked, so indexes 0 and 1 survive and 6 stays false.
TEST(EscapeModel, CleanCopiesTrackedPairsUntilTheFirstNonBoolean) {
    json s = EscapeModel::fresh(3);
    s["wrong"][0] = true;
    s["hinted"][1] = true;
    s["wrong"][4] = nullptr;
    s["hinted"][6] = true;  // after the broken pair: not copied
    const json out = EscapeModel::clean(s);
    EXPECT_EQ(out["tracked"], false);
    EXPECT_EQ(out["wrong"][0], true);
    EXPECT_EQ(out["hinted"][1], true);
    EXPECT_EQ(out["hinted"][6], false);
}

TEST(EscapeModel, MarksTheStepNotYetCompleted) {
    json s = with_steps({1, 3, 0, 0});
    s["escaped"] = false;
    const json wrong = EscapeModel::mark_mistake(s, 0);
    // Topic 0 has one completed step, so its current step is 1 and the entry is 0 * 3 + 1 = 1.
    // Topic 2 has none, which gives 2 * 3 + 0 = 6.
    EXPECT_EQ(wrong["wrong"][1], true);
    EXPECT_EQ(s["wrong"][1], false);  // the given record is left alone
    const json hint = EscapeModel::mark_hint(s, 2);
    EXPECT_EQ(hint["hinted"][6], true);
    // A hint also sets the topic's own assist flag, next to the entry for the single step.
    EXPECT_EQ(hint["assists"][2], true);
    // A found clue, a topic out of range and no session change nothing.
    EXPECT_EQ(EscapeModel::mark_mistake(s, 1), EscapeModel::clean(s));
    EXPECT_EQ(EscapeModel::mark_hint(s, 4), EscapeModel::clean(s));
    EXPECT_EQ(EscapeModel::mark_mistake(s, -1), EscapeModel::clean(s));
    EXPECT_EQ(EscapeModel::mark_hint(json::object(), 0), json::object());
    // An untracked record still has its lists updated.
    json untracked = s;
    untracked.erase("tracked");
    EXPECT_EQ(EscapeModel::mark_mistake(untracked, 0)["wrong"][1], true);
    // An escaped session takes no mistake.
    json open = all_found();
    open["escaped"] = true;
    EXPECT_EQ(EscapeModel::mark_mistake(open, 0), EscapeModel::clean(open));
}

TEST(EscapeModel, ChallengeScores) {
    json perfect = all_found();
    perfect["challenge"] = true;
    json one_hint = perfect;
    one_hint["hinted"][5] = true;
    json every_hint = perfect;
    every_hint["hinted"] = std::vector<bool>(12, true);
    json wrong_and_hint_on_one = perfect;
    wrong_and_hint_on_one["hinted"][0] = true;
    wrong_and_hint_on_one["wrong"][0] = true;
    json partway = with_steps({2, 0, 1, 0});
    partway["challenge"] = true;
    json untracked = perfect;
    untracked.erase("tracked");
    // A completed step earns 125, or 100 if it had a mistake or a hint. Twelve untouched steps
    // give 1500 and twelve hinted ones 1200; both marks on the same step still cost 25 only once,
    // leaving 1475.
    struct Case {
        const char* name;
        json session;
        int score;
    } cases[] = {
        {"all first time", perfect, 1500},
        {"one hint", one_hint, 1475},
        {"every step hinted", every_hint, 1200},
        {"a wrong answer and a hint on one step", wrong_and_hint_on_one, 1475},
        {"three steps done", partway, 375},
        {"not a challenge", all_found(), 0},
        {"untracked", untracked, 0},
        {"no session", json::object(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(EscapeModel::challenge_score(c.session), c.score) << c.name;
}

TEST(EscapeModel, SuggestedStationMissionAndMedals) {
    json open = all_found();
    open["escaped"] = true;
    // A topic already begun comes before an untouched one, so {0, 2, 3, 0} suggests 1 and not 0.
    // Otherwise the first unfinished topic is taken, and -1 means nothing is left to suggest.
    struct Case {
        json session;
        int next;
    } cases[] = {
        {with_steps({0, 2, 3, 0}), 1}, {with_steps({3, 0, 0, 0}), 1}, {with_steps({0, 0, 0, 0}), 0},
        {all_found(), -1},             {open, -1},                    {json::object(), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(EscapeModel::next_topic(c.session), c.next) << c.session.dump();

    EXPECT_EQ(EscapeModel::mission_text(json::object()),
              QStringLiteral("أنقذ أرشيف القسم: اجمع الأدلة ثم افتح باب الأرشيف."));
    json survey = with_steps({3, 3, 3, 0});
    // Three clues are found against a goal of 2, and the count shown stops at the goal.
    survey["goal"] = 2;
    EXPECT_EQ(EscapeModel::mission_text(survey), QStringLiteral("هدفك: مهمة استطلاع قصيرة · 2 من 2 أدلة"));
    EXPECT_EQ(EscapeModel::mission_text(with_steps({3, 1, 0, 0})), QStringLiteral("هدفك: إنقاذ الأرشيف وفتح الباب · 1 من 4 أدلة"));

    json medals = with_steps({3, 3, 2, 0});
    // Entry 4 is topic 1, step 1, so only that topic loses the first-try medal. Topic 2 is a step
    // short and topic 4 does not exist, so both give an empty text.
    medals["hinted"][4] = true;
    json untracked = medals;
    // Without reliable marks neither medal can be justified, so both finished topics get the same
    // neutral text.
    untracked["tracked"] = false;
    EXPECT_EQ(EscapeModel::clue_medal(medals, 0), QStringLiteral("وسام الدقة · 3 خطوات من أول محاولة دون تلميح"));
    EXPECT_EQ(EscapeModel::clue_medal(medals, 1), QStringLiteral("وسام المثابرة · أكملت سلسلة الدليل"));
    EXPECT_EQ(EscapeModel::clue_medal(medals, 2), QString());
    EXPECT_EQ(EscapeModel::clue_medal(medals, 4), QString());
    EXPECT_EQ(EscapeModel::clue_medal(untracked, 0), QStringLiteral("دليل مكتمل · تقدّمك السابق محفوظ"));
    EXPECT_EQ(EscapeModel::clue_medal(untracked, 1), QStringLiteral("دليل مكتمل · تقدّمك السابق محفوظ"));
}

TEST(EscapeModel, AnswersAdvanceOnlyWhenRight) {
    json open = all_found();
    open["escaped"] = true;
    const json start = EscapeModel::fresh(5);
    struct Refused {
        const char* name;
        json session;
        int topic;
        int choice;
    } refused[] = {
        {"choice 4", start, 0, 4},          {"choice -1", start, 0, -1},           {"topic 4", start, 4, 0},
        {"found clue", with_steps({3, 0, 0, 0}, 5), 0, 0}, {"escaped", open, 1, 0}, {"no session", json::object(), 0, 0},
    };
    for (const Refused& r : refused) EXPECT_FALSE(EscapeModel::answer(r.session, r.topic, r.choice).valid) << r.name;

    json s = start;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const int right = right_choice(s, 2);
        // The next position is always a wrong one, wrapping from 3 to 0 so the choice stays in
        // range.
        const int wrong = (right + 1) % 4;
        const EscapeAnswer miss = EscapeModel::answer(s, 2, wrong);
        ASSERT_TRUE(miss.valid);
        EXPECT_FALSE(miss.correct);
        EXPECT_FALSE(miss.finished);
        // A miss is valid but does not advance the step or record itself; the mistake is entered
        // separately through mark_mistake.
        EXPECT_EQ(miss.session, EscapeModel::clean(s));
        EXPECT_EQ(miss.feedback, miss.step.feedback.value(miss.step.choices[wrong]));
        // The lookup above yields an empty text for an unknown choice, so equality alone would
        // also hold if the feedback were missing.
        EXPECT_FALSE(miss.feedback.isEmpty());
        const EscapeAnswer hit = EscapeModel::answer(s, 2, right);
        ASSERT_TRUE(hit.correct);
        EXPECT_EQ(hit.feedback, QString());
        EXPECT_EQ(hit.session["steps"][2], k + 1);
        EXPECT_EQ(hit.finished, k == 2);
        EXPECT_EQ(hit.session["wrong"], s["wrong"]);  // answering marks nothing
        // Carries the advanced session into the next round; otherwise each round would ask the
        // first step again and the expected count of k + 1 would fail.
        s = hit.session;
    }
}

TEST(EscapeCodes, TypedCodesNormaliseAndUnlock) {
    // Arabic-Indic and Persian digits become ASCII and plain spaces are dropped. One other
    // character, even a tab, a no-break space or a full-width digit, empties the whole result.
    struct Case {
        const char* typed;
        const char* normal;
    } cases[] = {
        {"2131", "2131"},
        {"٢١٣١", "2131"},
        {"۲۱۳۱", "2131"},
        {"2 1 3 1", "2131"},
        {" ٢ 1۳1 ", "2131"},
        {"21-31", ""},
        {"21\t31", ""},
        {"21\u00a031", ""},
        {"２１３１", ""},
        {"21a31", ""},
        {"", ""},
    };
    json three = with_steps({3, 3, 3, 2});
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(EscapeModel::normalize_code(typed), QString::fromUtf8(c.normal)) << c.typed;
        // Expects the door to open exactly when the normal form is not empty, which works because
        // every such row is 2131, the code for seed 1. A row with another valid code would need
        // its own expectation.
        EXPECT_EQ(EscapeModel::unlock(all_found(), typed), *c.normal != 0) << c.typed;
        // Even the right code is refused while one clue is a step short.
        EXPECT_FALSE(EscapeModel::unlock(three, typed)) << c.typed;
    }
    EXPECT_FALSE(EscapeModel::unlock(all_found(), QStringLiteral("2132")));
    // With no session both the code and the typed text are empty and would compare equal, so
    // unlock has to refuse this case explicitly.
    EXPECT_FALSE(EscapeModel::unlock(json::object(), QString()));
}

}  // namespace
