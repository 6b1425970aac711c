/*
 * Checks through a real label in which order the atoms of a line are drawn. One test compares
 * hand-written texts with expected strings. The other gathers packaged JSON texts in which a
 * bracket or quote stands next to a formula, and compares each wrapped line with an order worked
 * out here by expected_drawing. Both set the source on a label, then read wrapped() and pass its
 * lines to drawn_order. The reading rule is thus spelled out a second time in this code, and a
 * change to how runs join has to be made here too.
 */
#include "TeXCases.h"

#include "engine/Paths.h"
#include "math/MathTeXLabel.h"
#include "math/TeXEngine.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <map>

namespace {

// The characters a formula draws, in the order of its tree.
QString flat(const MathNodePtr& n) {
    // Node kinds fill different parts, so a null part is normal and adds nothing.
    if (!n) return {};
    QString out = n->t == MathKind::Text ? n->s : QString();
    for (const auto& item : n->items) out += flat(item);
    for (const auto& row : n->cells)
        for (const auto& cell : row) out += flat(cell);
    // The order is fixed and no separators are added: a fraction 1/2 flattens to "12", which is
    // why the table below has "[12 + 13 = 56]".
    for (const MathNodePtr& part : {n->num, n->den, n->index, n->rad, n->base, n->sup, n->sub, n->body}) out += flat(part);
    return out;
}

// "_" a blank, "[…]" a formula, a word as written; "*" marks a word shaped right to left.
QString describe(const MathAtom& a) {
    if (a.is_space) return QStringLiteral("_");
    if (a.is_math) return '[' + flat(a.node) + ']';
    return a.node->s + (a.shape_rtl ? "*" : "");
}

class MathOrder : public TeXFixture {
protected:
    MathTeXLabel* label(const QString& text, int width) {
        // The host owns the label, so a test may drop the pointer and leave deletion to the
        // fixture.
        auto* l = new MathTeXLabel(&host);
        // The height needed is known only after the text is set at this width, so 10 merely fills
        // in until minimumHeight() can be read.
        l->resize(width, 10);
        l->set_source(text);
        l->resize(width, l->minimumHeight());
        return l;
    }
    // Each line left to right as drawn, lines joined by " | ".
    QString drawn(MathTeXLabel* l) {
        QStringList lines;
        std::vector<MathAtom> order;
        for (const MathLine& line : l->wrapped()) {
            // The vector is reused from line to line, which relies on drawn_order replacing its
            // content; atoms left from the line before would show up among the names.
            l->drawn_order(line, order);
            QStringList names;
            for (const MathAtom& a : order) names << describe(a);
            lines << names.join(' ');
        }
        return lines.join(QStringLiteral(" | "));
    }
    QWidget host;
};

// R Arabic, S blank, M formula, N punctuation: brackets, quotes and marks between and around
// formulas, read as a right-to-left text in which each formula keeps its own order.
TEST_F(MathOrder, BracketsQuotesAndPunctuationAroundFormulas) {
    // Expected strings run left to right, so the first Arabic word comes last. Compare
    // "latin_comma" with "blank_joins": a comma parts two formulas and puts b to the left of a,
    // while a blank alone keeps a before b.
    const TextCase cases[] = {
        {"bracket_between_formulas", u"المعادلة $ax+b=0$ ($a\\ne 0$) حلها", u"حلها _ )* [a≠ 0] (* _ [ax+b=0] _ المعادلة"},
        {"parentheses", u"انظر ($x$) ثم", u"ثم _ )* [x] (* _ انظر"},
        {"square_brackets", u"انظر [$x$] ثم", u"ثم _ ]* [x] [* _ انظر"},
        {"guillemets", u"انظر «$x$» ثم", u"ثم _ »* [x] «* _ انظر"},
        {"straight_quotes", u"قال \"$x$\" ثم", u"ثم _ \"* [x] \"* _ قال"},
        {"full_stop", u"احسب $x$.", u".* [x] _ احسب"},
        {"arabic_comma", u"$a$، $b$ و", u"و _ [b] _ ، [a]"},
        {"latin_comma", u"$a$, $b$ و", u"و _ [b] _ ,* [a]"},
        {"blank_joins", u"$a$ $b$ و", u"و _ [a] _ [b]"},
        {"pair_in_brackets", u"انظر ($x$، $y$) ثم", u"ثم _ )* [y] _ ، [x] (* _ انظر"},
        {"bracket_opens_the_line", u"($x$) ثم", u"ثم _ )* [x] (*"},
        {"latin_words_keep_their_comma", u"الكلمة Hello , world ثم", u"ثم _ Hello _ , _ world _ الكلمة"},
        {"no_arabic_no_reordering", u"see ($x$) then", u"see _ ( [x] ) _ then"},
        {"number_then_colon", u"الخطوة 2: احسب", u"احسب _ :* 2 _ الخطوة"},
        {"number_then_full_stop", u"يساوي 5.", u".* 5 _ يساوي"},
        {"latin_word_in_brackets", u"انظر (x) ثم", u"ثم _ )* x (* _ انظر"},
        {"colon_inside_a_latin_run", u"انظر Note: a<b ثم", u"ثم _ Note : _ a<b _ انظر"},
        {"decimal_keeps_its_point", u"يساوي 3.5 تقريبا", u"تقريبا _ 3.5 _ يساوي"},
        {"signed_number", u"ينعدم عند -1 فقط", u"فقط _ -1 _ عند _ ينعدم"},
        {"interval_of_signed_numbers", u"خارج [-1;3] تماما", u"تماما _ ]* -1;3 [* _ خارج"},
        {"unbounded_intervals", u"الحل ]-∞;-1[∪]3;+∞[", u"[* -∞;-1[∪]3;+∞ ]* _ الحل"},
        {"formulas_joined_by_an_operator", u"$a$ + $b$ = $c$ لأن", u"لأن _ [a] _ + _ [b] _ = _ [c]"},
        {"fractions_lead_the_line", u"$\\dfrac{1}{2} + \\dfrac{1}{3} = \\dfrac{5}{6}$ لأن المقام هو 6",
         u"6 _ هو _ المقام _ لأن _ [12 + 13 = 56]"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both widths must give the same string. A wrapped text would contain " | ", which no row
        // has, so this also checks that each sample still fits on one line at 412.
        EXPECT_EQ(drawn(label(QString::fromUtf16(c.in), 2000)), QString::fromUtf16(c.out));
        EXPECT_EQ(drawn(label(QString::fromUtf16(c.in), 412)), QString::fromUtf16(c.out));
    }
}

// Read as an Arabic reader reads a line: units from the right, each formula run (formulas with
// blanks between) and each run of Latin words read left to right inside.
struct Expected {
    std::vector<size_t> order;  // indices into the line's reading order, left to right
    // Indexed by reading order, unlike the positions in `order`, so look it up with the logical
    // index.
    std::vector<bool> in_latin_run;
};

bool is_operator(const MathAtom& a) {
    static const QString operators = QStringLiteral("+-−=<>×÷±·≤≥≠≈");
    // The empty word must be turned away here, because all_of is true for an empty range. A signed
    // number such as "-1" is no operator, as each character has to be in the list.
    if (a.is_math || a.is_space || !a.node || a.node->s.isEmpty()) return false;
    return std::all_of(a.node->s.begin(), a.node->s.end(), [](QChar c) { return operators.contains(c); });
}

// Cuts the line into units [i, j), then lists the units backwards and the atoms inside each one
// forwards. For Arabic, blank, formula, blank, formula the units are [0,1), [1,2), [2,5), which
// gives 2 3 4 1 0.
Expected expected_drawing(const std::vector<MathAtom>& line) {
    const size_t n = line.size();
    auto latin = [&](size_t k) { return !line[k].is_math && line[k].dir == MathDir::Ltr; };
    Expected e;
    e.in_latin_run.assign(n, false);
    std::vector<std::pair<size_t, size_t>> units;
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        if (line[i].is_math) {
            // Formulas joined by blanks and operators ("1/2 + 1/3") read as one run.
            for (;;) {
                size_t k = j;
                while (k < n && (line[k].is_space || is_operator(line[k]))) ++k;
                // The run grows only if the blanks and operators lead to another formula.
                // Otherwise j stays put, and they become units of their own, placed to the left of
                // the formula.
                if (k == j || k >= n || !line[k].is_math) break;
                j = k + 1;
            }
        } else if (latin(i)) {
            // j moves only when a Latin word is met, so marks between two such words join the run
            // and marks after the last one don't. In "Hello , world" the comma is inside; in "2:"
            // the colon is outside.
            for (size_t k = j; k < n; ++k) {
                if (latin(k)) j = k + 1;
                else if (line[k].dir != MathDir::Neutral || line[k].is_math) break;
            }
            // Covers the neutral marks inside the run too; the test expects those to keep their
            // left-to-right shape.
            for (size_t k = i; k < j; ++k) e.in_latin_run[k] = true;
        }
        units.emplace_back(i, j);
        i = j;
    }
    for (auto u = units.rbegin(); u != units.rend(); ++u)
        for (size_t k = u->first; k < u->second; ++k) e.order.push_back(k);
    return e;
}

bool touches_bracket(const QString& prose, bool formula_before, bool formula_after) {
    static const QString marks = QStringLiteral("()[]«»\"");
    const QString t = prose.trimmed();
    // front() and back() need at least one character, and prose of blanks alone is empty after
    // trimming.
    if (t.isEmpty()) return false;
    // Trimming comes first, so a bracket parted from the formula by a blank counts as well. Only
    // the side facing a formula matters: the front of prose after one, the back of prose before
    // one.
    return (formula_before && marks.contains(t.front())) || (formula_after && marks.contains(t.back()));
}

// A packaged text in which a bracket or a quote touches a formula or stands between two.
bool has_bracketed_formula(const QString& text) {
    const std::vector<MathSegment> segs = MathTeXLabel::_split_segments(TeXEngine::to_math_source(text));
    for (size_t i = 0; i < segs.size(); ++i) {
        if (segs[i].math) continue;
        const bool before = i > 0 && segs[i - 1].math, after = i + 1 < segs.size() && segs[i + 1].math;
        if (touches_bracket(segs[i].text, before, after)) return true;
    }
    return false;
}

// The path grows with each level and becomes the key: {"a": ["$x$"]} in f.json is visited as
// "f.json.a[0]". It later serves as the trace of a failing text.
void collect(const QJsonValue& v, const QString& where, std::map<QString, QString>& out) {
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) collect(it.value(), where + '.' + it.key(), out);
    } else if (v.isArray()) {
        const QJsonArray a = v.toArray();
        for (int i = 0; i < a.size(); ++i) collect(a[i], where + '[' + QString::number(i) + ']', out);
    } else if (v.isString() && v.toString().contains('$') && has_bracketed_formula(v.toString())) {
        out.emplace(where, v.toString());
    }
}

std::map<QString, QString> packaged_bracketed_texts() {
    std::map<QString, QString> out;
    for (const char* folder : {"lessons", "flashcards"}) {
        QDirIterator it(Paths::packaged(QLatin1String(folder)), {"*.json"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
            // Text that isn't valid JSON gives a null document, whose object() is empty, so it
            // adds nothing.
            collect(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), it.fileName(), out);
        }
    }
    return out;
}

TEST_F(MathOrder, EveryPackagedBracketedFormulaReadsInOrder) {
    const std::map<QString, QString> texts = packaged_bracketed_texts();
    bool issue_text_found = false;
    for (const auto& [where, text] : texts) {
        SCOPED_TRACE(where.toStdString());
        // A known text has to turn up in the data. Without this check an empty or moved folder
        // would pass, as the loop would have nothing to compare.
        issue_text_found = issue_text_found || text.startsWith(QString::fromUtf16(u"المعادلة $ax+b=0$ ($a\\ne 0$) حلها"));
        MathTeXLabel* l = label(text, 380);  // a phone's width, so lines wrap as they do there
        // expected_drawing describes right-to-left lines only, so a label that chose the other
        // direction must stop the test here.
        ASSERT_TRUE(l->_is_rtl);
        // Grabbing renders the widget, so painting is exercised too and not just the order.
        EXPECT_FALSE(l->grab().isNull());
        std::vector<MathAtom> order;
        for (const MathLine& line : l->wrapped()) {
            l->drawn_order(line, order);
            const Expected want = expected_drawing(line.items);
            // Must be an ASSERT: the loop below indexes want.order by positions in order.
            ASSERT_EQ(order.size(), want.order.size());
            for (size_t k = 0; k < order.size(); ++k) {
                const size_t logical = want.order[k];
                const MathAtom& expected = line.items[logical];
                // Compares node pointers, not text, so two equal commas in one line can't be
                // mistaken for each other.
                EXPECT_EQ(order[k].node, expected.node) << "at " << k << ": " << describe(order[k]).toStdString()
                                                        << " where " << describe(expected).toStdString() << " belongs";
                // Punctuation outside Latin runs reads right to left, so its brackets face the formula.
                if (!expected.is_space && !expected.is_math && expected.dir == MathDir::Neutral)
                    EXPECT_EQ(order[k].shape_rtl, !want.in_latin_run[logical]) << describe(expected).toStdString();
            }
        }
        // Frees each label once it is checked, so they don't pile up under the host for the whole
        // run.
        delete l;
    }
    EXPECT_TRUE(issue_text_found) << texts.size() << " texts found";
}

}  // namespace
