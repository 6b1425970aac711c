/*
 * Makes the quick modes' questions and keeps the level they follow. A generator draws small
 * operands, works out the answer in whole numbers and hands prompt and answer to ask, which gets
 * the wrong options and the index of the right one from distractors. Flashcards take another road,
 * from_card, which shuffles their own options and finds the right one again by marks set before
 * the shuffle. The functions keep nothing between calls: draws advance the caller's generator, and
 * only HubAdaptive remembers, through its level and two run counters.
 */
#include "quiz/HubQuestions.h"

#include "learner/review/FlashcardManager.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

using HubQuestions::Random;
using HubQuestions::uniform;

// A prompt whose numbers stand for %1, %2, … in order.
QString fill(QString text, std::initializer_list<int> numbers) {
    // Each arg() call fills the lowest-numbered marker left, so the order of the list decides
    // which number goes where. A number too few would leave its marker visible in the prompt.
    for (int n : numbers) text = text.arg(n);
    return text;
}

HubQuestion ask(QString text, int answer, Random& r) {
    HubQuestion q = HubQuestions::distractors(answer, r);
    q.text = std::move(text);
    return q;
}

struct Triple {
    int p, q, h;
};
// Each row must keep p² + q² = h²: p and q become the parts of a complex number and h is given as
// its modulus with no root taken, as in |5 + 12i| = 13.
constexpr std::array<Triple, 5> kTriples{{{3, 4, 5}, {6, 8, 10}, {5, 12, 13}, {8, 15, 17}, {9, 12, 15}}};

Triple triple(Random& r) { return kTriples[std::size_t(uniform(r, 0, int(kTriples.size()) - 1))]; }

// Accepts a bare string or number, or an object holding one under "text". The key is tested first
// because operator[] on a const json requires it to exist; a missing or other kind of value ends
// as an empty string.
QString option_text(const json& option) {
    const json& value = option.is_object() ? (option.contains("text") ? option["text"] : json()) : option;
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_number()) return QString::fromStdString(value.dump());
    return {};
}

}  // namespace

// Three right answers in a row raise the level and two wrong ones lower it; an answer of the other
// kind breaks the run. The counter restarts after a move, so going from 2 to 4 takes six right
// answers in a row. At the ends of 1..4 the run still restarts but the level stays.
void HubAdaptive::note(bool correct) {
    if (correct) {
        wrong_run = 0;
        if (++correct_run >= 3) {
            correct_run = 0;
            diff = std::min(4, diff + 1);
        }
    } else {
        correct_run = 0;
        if (++wrong_run >= 2) {
            wrong_run = 0;
            diff = std::max(1, diff - 1);
        }
    }
}

// Level 2 is neutral: a request of 2 stays 2 there, gives 1 at level 1 and 3 at level 3. At level
// 4 it would give 4, which the clamp holds to 3.
int HubAdaptive::effective(int requested) const { return std::clamp(requested + (diff - 2), 1, 3); }

QString HubAdaptive::label(int level) {
    switch (level) {
    case 1: return QStringLiteral("سهل");
    case 2: return QStringLiteral("متوسط");
    case 3: return QStringLiteral("صعب");
    default: return QStringLiteral("خبير");
    }
}

// lo must not exceed hi, as the standard distribution requires.
int HubQuestions::uniform(Random& r, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r); }

HubQuestion HubQuestions::distractors(int answer, Random& r) {
    std::vector<int> values{answer};
    // The loop stops at four values or after 60 draws, so repeated offsets cannot keep it running.
    // For 12, offsets -3, 0 and 2 give the options 12, 9, 18 and 14.
    for (int draw = 0; draw < 60 && values.size() < 4; ++draw) {
        int offset = uniform(r, -5, 5);
        // Offset 0 would repeat the answer, so it becomes 6, a value the draw itself cannot give.
        if (offset == 0) offset = 6;
        if (std::find(values.begin(), values.end(), answer + offset) == values.end()) values.push_back(answer + offset);
    }
    while (values.size() < 4) values.push_back(answer + int(values.size()) + 1);
    std::shuffle(values.begin(), values.end(), r);
    HubQuestion q;
    // The index of the answer is known only after the shuffle, so it is looked up by value here.
    for (std::size_t i = 0; i < values.size(); ++i) {
        q.options << QString::number(values[i]);
        if (values[i] == answer) q.correct = int(i);
    }
    return q;
}

HubQuestion HubQuestions::arithmetic(int d, Random& r) {
    if (d <= 1) {
        switch (uniform(r, 0, 2)) {
        case 0: {
            // The operands are separate declarators, initialised from left to right, so the
            // generator is used in a fixed order. Drawing them inside a call's argument list would
            // leave that order unspecified.
            const int a = uniform(r, 5, 44), b = uniform(r, 5, 44);
            return ask(fill(QStringLiteral("$%1 + %2 = ?$"), {a, b}), a + b, r);
        }
        case 1: {
            // The smallest a is 20 and the largest b is 19, so the result is at least 1.
            const int a = uniform(r, 20, 59), b = uniform(r, 5, 19);
            return ask(fill(QStringLiteral("$%1 - %2 = ?$"), {a, b}), a - b, r);
        }
        default: {
            const int a = uniform(r, 2, 9), b = uniform(r, 2, 9);
            return ask(fill(QStringLiteral("$%1 \\times %2 = ?$"), {a, b}), a * b, r);
        }
        }
    }
    if (d == 2) {
        switch (uniform(r, 0, 3)) {
        case 0: {
            const int a = uniform(r, 4, 15);
            return ask(fill(QStringLiteral("$%1^{2} = ?$"), {a}), a * a, r);
        }
        case 1: {
            // The root is drawn and then squared, so the prompt holds a perfect square: k = 7
            // shows 49.
            const int k = uniform(r, 3, 12);
            return ask(fill(QStringLiteral("$\\sqrt{%1} = ?$"), {k * k}), k, r);
        }
        case 2: {
            const int a = uniform(r, 6, 15), b = uniform(r, 4, 12);
            return ask(fill(QStringLiteral("$%1 \\times %2 = ?$"), {a, b}), a * b, r);
        }
        default: {
            const int a = uniform(r, 10, 39), b = uniform(r, 10, 39), c = uniform(r, 5, 24);
            return ask(fill(QStringLiteral("$%1 + %2 + %3 = ?$"), {a, b, c}), a + b + c, r);
        }
        }
    }
    // Reached by any difficulty of 3 or more.
    switch (uniform(r, 0, 2)) {
    case 0: {
        // The solution is drawn first and the right side built from it, which keeps x whole: x =
        // 7, a = 3, b = 4 gives 3x + 4 = 25.
        const int x = uniform(r, 2, 10), a = uniform(r, 2, 6), b = uniform(r, 1, 10);
        return ask(fill(QStringLiteral("حلّ المعادلة: $%1x + %2 = %3$ ، $x = ?$"), {a, b, a * x + b}), x, r);
    }
    case 1: {
        static constexpr std::array<int, 4> kPercents{10, 20, 25, 50};
        // rr is the answer, and the whole is worked back from it. Each percentage must divide 100
        // so that the integer division is exact: p = 25 and rr = 7 ask for 25% of 28.
        const int p = kPercents[std::size_t(uniform(r, 0, 3))], rr = uniform(r, 2, 20);
        return ask(fill(QStringLiteral("$%1\\%$ من $%2 = ?$"), {p, rr * 100 / p}), rr, r);
    }
    default: {
        // Here the result may be negative: it runs from 5 - 34 = -29 up to 16 - 15 = 1.
        const int a = uniform(r, 5, 16), b = uniform(r, 15, 34);
        return ask(fill(QStringLiteral("$%1 - %2 = ?$"), {a, b}), a - b, r);
    }
    }
}

HubQuestion HubQuestions::mcq_2as(bool hard, Random& r) {
    if (!hard) {
        switch (uniform(r, 0, 3)) {
        case 0: {
            const int a = uniform(r, 1, 5), b = uniform(r, 1, 6), x0 = uniform(r, 1, 5);
            return ask(fill(QStringLiteral("$f(x)=%1x^{2}+%2x$ ، $f'(%3)=?$"), {a, b, x0}), 2 * a * x0 + b, r);
        }
        case 1: {
            // Terms count from u0, so u_n is n steps away: u0 = 3, d = 4, n = 5 gives 23.
            const int u0 = uniform(r, 1, 6), d = uniform(r, 2, 6), n = uniform(r, 4, 9);
            return ask(fill(QStringLiteral("متتالية حسابية: $u_{0}=%1$ ، $r=%2$ ، $u_{%3}=?$"), {u0, d, n}), u0 + n * d, r);
        }
        case 2: {
            const int a = uniform(r, 2, 7), x0 = uniform(r, 2, 7);
            return ask(fill(QStringLiteral("$f(x)=%1x^{2}$ ، $f'(%2)=?$"), {a, x0}), 2 * a * x0, r);
        }
        default: {
            const int n = uniform(r, 6, 13);
            return ask(fill(QStringLiteral("$1+2+\\cdots+%1 = ?$"), {n}), n * (n + 1) / 2, r);
        }
        }
    }
    switch (uniform(r, 0, 3)) {
    case 0: {
        const int a = uniform(r, 1, 4), b = uniform(r, 1, 6), x0 = uniform(r, 1, 4);
        return ask(fill(QStringLiteral("$f(x)=%1x^{3}+%2x$ ، $f'(%3)=?$"), {a, b, x0}), 3 * a * x0 * x0 + b, r);
    }
    case 1: {
        const int u0 = uniform(r, 1, 3), q = uniform(r, 2, 3), n = uniform(r, 2, 4);
        int un = u0;
        for (int i = 0; i < n; ++i) un *= q;
        return ask(fill(QStringLiteral("متتالية هندسية: $u_{0}=%1$ ، $q=%2$ ، $u_{%3}=?$"), {u0, q, n}), un, r);
    }
    case 2: {
        // The sum from u0 to un has n + 1 terms. (n + 1)(u0 + un) is even for any n, so halving
        // loses nothing: u0 = 2, d = 3, n = 4 gives un = 14 and 5 × 16 / 2 = 40.
        const int u0 = uniform(r, 1, 4), d = uniform(r, 1, 3), n = uniform(r, 4, 8), un = u0 + n * d;
        return ask(fill(QStringLiteral("متتالية حسابية $u_{0}=%1$ ، $r=%2$. المجموع $u_{0}+\\cdots+u_{%3}=?$"), {u0, d, n}),
                   (n + 1) * (u0 + un) / 2, r);
    }
    default: {
        // The constant 7 in the prompt vanishes in the derivative, so the answer leaves it out.
        const int a = uniform(r, 2, 5), b = uniform(r, 1, 8), x0 = uniform(r, 2, 6);
        return ask(fill(QStringLiteral("$f(x)=%1x^{2}+%2x+7$ ، $f'(%3)=?$"), {a, b, x0}), 2 * a * x0 + b, r);
    }
    }
}

HubQuestion HubQuestions::mcq_3as(bool hard, Random& r) {
    if (!hard) {
        switch (uniform(r, 0, 3)) {
        case 0: {
            const Triple t = triple(r);
            return ask(fill(QStringLiteral("$|%1 + %2i| = ?$"), {t.p, t.q}), t.h, r);
        }
        case 1: {
            const int k = uniform(r, 2, 8);
            return ask(fill(QStringLiteral("$\\ln(e^{%1}) = ?$"), {k}), k, r);
        }
        case 2: {
            const int n = uniform(r, 4, 7);
            return ask(fill(QStringLiteral("$C_{%1}^{2} = ?$"), {n}), n * (n - 1) / 2, r);
        }
        default: {
            // The factors are conjugates, so the product is real and equals a² + b²: a = 3, b = 2
            // gives 13.
            const int a = uniform(r, 2, 7), b = uniform(r, 1, 6);
            return ask(fill(QStringLiteral("الجزء الحقيقي لـ $(%1+%2i)(%3-%4i) = ?$"), {a, b, a, b}), a * a + b * b, r);
        }
        }
    }
    switch (uniform(r, 0, 4)) {
    case 0: {
        // a is 2 or 4, never odd, so a·n²/2 stays whole: a = 4, b = 3, n = 5 gives 50 + 15 = 65.
        const int a = uniform(r, 0, 1) ? 4 : 2, b = uniform(r, 1, 5), n = uniform(r, 2, 6);
        return ask(fill(QStringLiteral("$\\int_{0}^{%1} (%2x + %3)\\,dx = ?$"), {n, a, b}), a * n * n / 2 + b * n, r);
    }
    case 1: {
        // The modulus of a product is the product of the moduli, so two hypotenuses multiply: 5 ×
        // 13 = 65.
        const Triple t1 = triple(r), t2 = triple(r);
        return ask(fill(QStringLiteral("$|(%1+%2i)(%3+%4i)| = ?$"), {t1.p, t1.q, t2.p, t2.q}), t1.h * t2.h, r);
    }
    case 2: {
        const int a = uniform(r, 2, 6), x0 = uniform(r, 2, 6);
        return ask(fill(QStringLiteral("$f(x)=%1x^{3}$ ، $f''(%2)=?$"), {a, x0}), 6 * a * x0, r);
    }
    case 3: {
        const int n = uniform(r, 5, 8);
        return ask(fill(QStringLiteral("$C_{%1}^{3} = ?$"), {n}), n * (n - 1) * (n - 2) / 6, r);
    }
    default: {
        const int n = uniform(r, 2, 5);
        return ask(fill(QStringLiteral("$\\int_{0}^{%1} 3x^{2}\\,dx = ?$"), {n}), n * n * n, r);
    }
    }
}

// For 2AS and 3AS, difficulties 1 and 2 share the easier set and 3 opens the harder one. Any other
// year, an empty one included, gets arithmetic, which tells all three apart.
HubQuestion HubQuestions::generated(const QString& year, int d, Random& r) {
    if (year == QLatin1String("3AS")) return mcq_3as(d >= 3, r);
    if (year == QLatin1String("2AS")) return mcq_2as(d >= 3, r);
    return arithmetic(d, r);
}

std::optional<HubQuestion> HubQuestions::from_card(const json& card, Random& r) {
    if (!card.is_object()) return std::nullopt;
    const auto options = card.find("options");
    if (options == card.end() || !options->is_array() || options->size() < 2) return std::nullopt;
    struct Option {
        QString text;
        bool flagged;
        bool first;
    };
    std::vector<Option> list;
    bool any_flag = false;
    for (std::size_t i = 0; i < options->size(); ++i) {
        const json& o = (*options)[i];
        // The flag is read as a bool only once its type is known, because json's value() throws on
        // a type it cannot convert. A flag such as "true" in quotes counts as unset.
        const bool flagged = o.is_object() && o.value("is_correct", json(false)).is_boolean() && o.value("is_correct", false);
        any_flag = any_flag || flagged;
        // The original first place is recorded before the shuffle, since it marks the right answer
        // when no option is flagged.
        list.push_back({option_text(o), flagged, i == 0});
    }
    std::shuffle(list.begin(), list.end(), r);
    HubQuestion q;
    for (std::size_t i = 0; i < list.size(); ++i) {
        q.options << list[i].text;
        if (any_flag ? list[i].flagged : list[i].first) q.correct = int(i);  // the last flagged one wins
    }
    // "question" wins over "prompt"; an empty or non-string value is passed over, and with neither
    // usable the text stays empty.
    for (const char* key : {"question", "prompt"}) {
        const auto text = card.find(key);
        if (text != card.end() && text->is_string() && !text->get<std::string>().empty()) {
            q.text = QString::fromStdString(text->get<std::string>());
            break;
        }
    }
    q.id = QString::fromStdString(FlashcardManager::card_id(card));
    return q;
}

HubMistake HubQuestions::mistake(Random& r) {
    const int x = uniform(r, 2, 9), a = uniform(r, 2, 6), b = uniform(r, 1, 12), c = a * x + b;
    HubMistake m;
    m.bad = uniform(r, 1, 2);
    int right_side = c - b, shown_x = x;
    if (m.bad == 1) {
        right_side += uniform(r, 1, 5);
    } else {
        const int delta = uniform(r, 1, 4);
        shown_x += uniform(r, 0, 1) ? delta : -delta;
    }
    m.steps << fill(QStringLiteral("%1x + %2 = %3"), {a, b, c}) << fill(QStringLiteral("%1x = %2"), {a, right_side})
            << fill(QStringLiteral("x = %1"), {shown_x});
    return m;
}

// The id is the caller's and is only copied; expr and val come from the same draw, so they always
// agree.
HubPair HubQuestions::pair(int id, Random& r) {
    HubPair p;
    p.id = id;
    switch (uniform(r, 0, 2)) {
    case 0: {
        const int a = uniform(r, 6, 13), b = uniform(r, 3, 10);
        p.expr = fill(QStringLiteral("$%1 \\times %2$"), {a, b});
        p.val = QString::number(a * b);
        break;
    }
    case 1: {
        const int a = uniform(r, 4, 13);
        p.expr = fill(QStringLiteral("$%1^{2}$"), {a});
        p.val = QString::number(a * a);
        break;
    }
    default: {
        const int k = uniform(r, 3, 11);
        p.expr = fill(QStringLiteral("$\\sqrt{%1}$"), {k * k});
        p.val = QString::number(k);
        break;
    }
    }
    return p;
}
