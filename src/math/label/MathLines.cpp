/*
 * Turns prose and formulas into measured atoms and arranges them in lines. The append methods fill
 * one vector in reading order, _responsive_atoms cuts formulas that are too wide, _wrap packs the
 * result into lines, and _reorder_rtl puts one line into drawing order. Reordering has to follow
 * wrapping, because it permutes a line in place while wrapping relies on reading order. The object
 * holds only a font size and a reference to the box measurer, which must outlive it.
 */
#include "math/label/MathLines.h"

#include "math/label/MathBoxes.h"

#include <algorithm>

namespace {

bool long_arabic_instruction(const MathNode& n) {
    return n.t == MathKind::Text && n.s.size() > 30 && math_has_arabic(n.s);
}

// The operators before which a wide formula may be cut.
bool is_split_operator(const MathNode& n) {
    static const QString ops = QString::fromUtf16(u"=+-−≤≥<>≈⇒⇔×∪,;");
    // A braced operator such as {=} never cuts, and neither does a text of two or more characters.
    return n.t == MathKind::Text && !n.braced && n.s.size() == 1 && ops.contains(n.s[0]);
}

// Bracket depth contributed by one item. Scripts are unwrapped first because the parser makes the
// bracket of "(a+b)^2" the base of a script; without that the depth would stay at 1 and block
// later cuts.
int depth_change(const MathNode* n) {
    while (n->t == MathKind::Script && n->base) n = n->base.get();
    if (n->t != MathKind::Text || n->braced || n->s.size() != 1) return 0;
    const QChar c = n->s[0];
    if (c == '(' || c == '[' || c == '{') return 1;
    if (c == ')' || c == ']' || c == '}') return -1;
    return 0;
}

// A word of punctuation or signs only, such as a full stop, a comma or a bracket.
bool punctuation_word(const MathAtom& a) {
    if (a.is_math || a.is_space || a.is_break || a.node->t != MathKind::Text || a.node->s.isEmpty()) return false;
    for (QChar c : a.node->s)
        if (c.isLetterOrNumber()) return false;
    return true;
}

// Prose atoms are separated by space atoms, so two atoms side by side touch in the source: a
// word and the punctuation split off it never part, nor a formula and punctuation touching it.
bool glued(const MathAtom& a, const MathAtom& b) {
    if (a.is_space || b.is_space || a.is_break || b.is_break) return false;
    // Two neighbouring formulas are not glued, which is what lets _wrap break between the pieces
    // _responsive_atoms makes.
    if (!a.is_math && !b.is_math) return true;
    return (a.is_math && punctuation_word(b)) || (b.is_math && punctuation_word(a));
}

// Combining marks are excluded so that they stay with the letter they modify.
bool edge_punctuation(QChar c) { return !c.isLetterOrNumber() && !c.isMark() && c.unicode() >= 0x20; }

}  // namespace

MathAtom MathLines::word_atom(const QString& word, bool space) const {
    MathAtom a;
    a.node = MathNode::text(word);
    const MathMetrics m = _boxes._measure(*a.node, _fs);
    a.w = m.w;
    a.asc = m.asc;
    a.desc = m.desc;
    a.is_space = space;
    a.dir = space ? MathDir::Neutral : _text_dir(word);
    return a;
}

MathAtom MathLines::formula_atom(const MathNodePtr& node) const {
    MathAtom a;
    a.node = node;
    const MathMetrics m = _boxes._measure(*node, _fs);
    a.w = m.w;
    a.asc = m.asc;
    a.desc = m.desc;
    a.is_math = true;
    a.dir = MathDir::Ltr;
    return a;
}

// Arabic wins over Latin in a mixed word. Only ASCII letters and digits count as left to right, so
// a lone "∞" or "α" is neutral.
MathDir MathLines::_text_dir(const QString& word) {
    if (word.isEmpty()) return MathDir::Neutral;
    if (math_has_arabic(word)) return MathDir::Rtl;
    for (QChar c : word)
        if (c.unicode() < 128 && c.isLetterOrNumber()) return MathDir::Ltr;
    return MathDir::Neutral;
}

void MathLines::append_word_atoms(std::vector<MathAtom>& atoms, const QString& word) const {
    // The marks at the edges of a Latin or numeric word ("2:", "(x", "5.") are neutral: apart from
    // the word they take the direction of what is around them, so "الخطوة 2:" ends with its colon
    // on the left, as in any right-to-left text. Arabic words keep theirs, already right to left.
    if (_text_dir(word) != MathDir::Ltr) {
        atoms.push_back(word_atom(word, false));
        return;
    }
    // A sign stays with its number ("-1", "+∞"): apart from it, it would read "1-".
    const auto signs_a_number = [&word](qsizetype i) {
        static const QString signs = QStringLiteral("+-−±"), numbers = QStringLiteral("0123456789∞");
        return signs.contains(word[i]) && i + 1 < word.size() && numbers.contains(word[i + 1]);
    };
    const QChar infinity(0x221E);  // a number here, not a mark
    // The word holds an ASCII letter or digit here, so both loops stop before the middle is empty.
    // "(-1)," becomes "(", "-1" and "),", while "x→∞" stays whole.
    qsizetype start = 0, end = word.size();
    while (start < end && edge_punctuation(word[start]) && word[start] != infinity && !signs_a_number(start)) ++start;
    while (end > start && edge_punctuation(word[end - 1]) && word[end - 1] != infinity) --end;
    if (start > 0) atoms.push_back(word_atom(word.left(start), false));
    atoms.push_back(word_atom(word.mid(start, end - start), false));
    if (end < word.size()) atoms.push_back(word_atom(word.mid(end), false));
}

// Runs of blanks shrink to one space atom and each newline becomes a break atom. Blanks next to a
// newline inside the text are dropped; only those at the very start or end of the text are kept,
// since they separate it from a neighbouring formula.
void MathLines::_append_text_atoms(std::vector<MathAtom>& atoms, const QString& t) const {
    if (t.isEmpty()) return;
    const QString space = QStringLiteral(" ");
    if (t[0] == ' ' || t[0] == '\t') atoms.push_back(word_atom(space, true));
    bool any_word = false;
    const QStringList pieces = t.split('\n');
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            MathAtom br;
            br.node = MathNode::make(MathKind::Break);
            br.is_break = true;
            atoms.push_back(br);
        }
        const QStringList words = pieces[i].split(' ', Qt::SkipEmptyParts);
        for (int k = 0; k < words.size(); ++k) {
            if (k > 0) atoms.push_back(word_atom(space, true));
            append_word_atoms(atoms, words[k]);
            any_word = true;
        }
    }
    const QChar last = t.back();
    // Without any_word, a text of a single blank would add two spaces, one for its start and one
    // for its end.
    if ((last == ' ' || last == '\t') && any_word) atoms.push_back(word_atom(space, true));
}

void MathLines::_append_formula_atoms(std::vector<MathAtom>& atoms, const MathNodePtr& node) const {
    // Long Arabic instructions inside a formula read as prose, on lines of their own.
    auto as_prose = [&](const MathNode& n) { _append_text_atoms(atoms, '\n' + n.s + '\n'); };
    if (long_arabic_instruction(*node)) return as_prose(*node);
    const bool mixed = node->t == MathKind::Row &&
                       std::any_of(node->items.begin(), node->items.end(),
                                   [](const MathNodePtr& i) { return long_arabic_instruction(*i); });
    if (!mixed) {
        atoms.push_back(formula_atom(node));
        return;
    }
    std::vector<MathNodePtr> collected;
    auto flush = [&] {
        // Blanks beside an instruction would stand on a line of their own and show nothing.
        const bool blanks = std::all_of(collected.begin(), collected.end(), [](const MathNodePtr& i) {
            return i->t == MathKind::Text && i->s.trimmed().isEmpty();
        });
        // The blank test is also true for an empty list, as when two instructions follow each
        // other or one opens the row.
        if (collected.empty() || blanks) {
            collected.clear();
            return;
        }
        atoms.push_back(formula_atom(MathNode::row(std::move(collected))));
        collected.clear();
    };
    for (const MathNodePtr& item : node->items) {
        if (!long_arabic_instruction(*item)) {
            collected.push_back(item);
            continue;
        }
        flush();
        as_prose(*item);
    }
    flush();
}

// Cuts each row formula wider than width in two passes: first into units that start at an operator
// outside brackets, then by packing units greedily into pieces. "a=b+c" gives the units "a", "=b"
// and "+c"; with widths 40, 50 and 30 and a limit of 100, the pieces are "a=b" and "+c".
std::vector<MathAtom> MathLines::_responsive_atoms(const std::vector<MathAtom>& atoms, double width) const {
    std::vector<MathAtom> out;
    out.reserve(atoms.size());
    for (const MathAtom& a : atoms) {
        if (!a.is_math || a.w <= width || a.node->t != MathKind::Row) {
            out.push_back(a);
            continue;
        }
        std::vector<std::vector<MathNodePtr>> units(1);
        int depth = 0;
        for (const MathNodePtr& item : a.node->items) {
            if (depth == 0 && is_split_operator(*item) && !units.back().empty()) units.emplace_back();
            units.back().push_back(item);
            // All bracket kinds share one count, so "[0,1)" balances. The floor at 0 keeps a stray
            // closing bracket from making the depth negative, which would prevent every cut until
            // a bracket reopened.
            depth = std::max(0, depth + depth_change(item.get()));
        }
        if (units.size() < 2) {
            out.push_back(a);
            continue;
        }
        std::vector<MathNodePtr> chunk;
        double chunk_w = 0;
        for (auto& unit : units) {
            double unit_w = 0;
            for (const auto& item : unit) unit_w += _boxes._measure(*item, _fs).w;
            // A unit wider than the limit still becomes a piece by itself, and line_scale can
            // shrink its line later.
            if (!chunk.empty() && chunk_w + unit_w > width) {
                out.push_back(formula_atom(MathNode::row(std::move(chunk))));
                chunk.clear();
                chunk_w = 0;
            }
            chunk.insert(chunk.end(), unit.begin(), unit.end());
            chunk_w += unit_w;
        }
        out.push_back(formula_atom(MathNode::row(std::move(chunk))));
    }
    return out;
}

MathLine MathLines::_finish_line(std::vector<MathAtom> items) const {
    MathLine line;
    // The starting values give an empty or low line the height of one font size: 14 above and 6
    // below the baseline at size 20.
    line.asc = 0.7 * _fs;
    line.desc = 0.3 * _fs;
    for (const MathAtom& a : items) {
        line.w += a.w;
        line.asc = std::max(line.asc, a.asc);
        line.desc = std::max(line.desc, a.desc);
    }
    line.items = std::move(items);
    return line;
}

std::vector<MathLine> MathLines::_wrap(const std::vector<MathAtom>& atoms, double wrap_width) const {
    std::vector<MathLine> lines;
    std::vector<MathAtom> current;
    double width = 0;
    // Points at the last space seen, inside the caller's vector. It is added only when a word
    // follows on the same line, so lines neither begin nor end with a space.
    const MathAtom* pending = nullptr;
    auto end_line = [&] {
        lines.push_back(_finish_line(std::move(current)));
        current.clear();
        width = 0;
        pending = nullptr;
    };
    for (size_t i = 0; i < atoms.size();) {
        const MathAtom& a = atoms[i];
        if (a.is_break) {
            // A break ends the line even when nothing is on it, so two breaks in a row leave an
            // empty line.
            end_line();
            ++i;
            continue;
        }
        if (a.is_space) {
            if (!current.empty()) pending = &a;
            ++i;
            continue;
        }
        // The atom with the punctuation touching it: they move to the next line together.
        size_t end = i + 1;
        double unit_w = a.w;
        while (end < atoms.size() && glued(atoms[end - 1], atoms[end])) unit_w += atoms[end++].w;
        const double space_w = pending ? pending->w : 0.0;
        // With 60 used, a space of 5 and a unit of 40, a limit of 100 is passed: the line ends,
        // the space is dropped and the unit starts the next line. A unit too wide for any line is
        // placed alone.
        if (!current.empty() && width + space_w + unit_w > wrap_width) end_line();
        if (pending) {
            current.push_back(*pending);
            width += pending->w;
            pending = nullptr;
        }
        for (; i < end; ++i) current.push_back(atoms[i]);
        width += unit_w;
    }
    if (!current.empty()) end_line();
    return lines;
}

double MathLines::line_scale(const MathLine& line, double available) {
    // Only ever shrinks: a line of 400 in 300 gives 0.75.
    if (available > 4 && line.w > 0 && line.w > available) return available / line.w;
    return 1.0;
}

double MathLines::content_height(const std::vector<MathLine>& lines, double available) const {
    double h = 0;
    // The gap of 0.35 font sizes follows every line, the last included, and shrinks with it.
    for (const MathLine& line : lines) h += (line.asc + line.desc + 0.35 * _fs) * line_scale(line, available);
    return std::max(h, double(_fs));
}

double MathLines::wrap_width(double label_width) {
    // The margin is 8 up to a width of 160 and 5% beyond: 100 gives 92, 400 gives 380. The result
    // never exceeds available_width for labels over 24, so only a unit that could not be broken
    // needs shrinking.
    return label_width > 24 ? label_width - std::max(8.0, 0.05 * label_width) : 100000.0;
}

double MathLines::available_width(double label_width) {
    return label_width > 4 ? std::max(1.0, label_width - 8) : 100000.0;
}

double MathLines::_line_start(const QString& halign, bool is_rtl, double available, double w) {
    // An explicit alignment wins over the direction, and a line wider than the space starts at 0.
    if (halign == QLatin1String("center")) return std::max(0.0, (available - w) / 2);
    if (halign == QLatin1String("left")) return 0;
    if (halign == QLatin1String("right") || is_rtl) return std::max(0.0, available - w);
    return 0;
}

void MathLines::_reorder_rtl(std::vector<MathAtom>& line) {
    const size_t n = line.size();
    std::vector<int> level(n);
    std::vector<bool> math(n);
    for (size_t i = 0; i < n; ++i) {
        // Level 1 reads right to left, 2 left to right, and 0 is a neutral still to be resolved
        // from its neighbours.
        level[i] = line[i].dir == MathDir::Rtl ? 1 : line[i].dir == MathDir::Ltr ? 2 : 0;
        math[i] = line[i].is_math;
    }
    // A neutral run joins left-to-right neighbours of one kind on both sides, else reads right to
    // left. Between two formulas only blanks and operators join ("1/2 + 1/3" is one expression): a
    // bracket or a comma there belongs to the prose.
    static const QString operators = QStringLiteral("+-−=<>×÷±·≤≥≠≈");
    const auto is_operator = [](const MathAtom& a) {
        if (a.is_math || !a.node || a.node->t != MathKind::Text || a.node->s.isEmpty()) return false;
        return std::all_of(a.node->s.begin(), a.node->s.end(), [](QChar c) { return operators.contains(c); });
    };
    for (size_t i = 0; i < n;) {
        if (level[i] != 0) {
            ++i;
            continue;
        }
        size_t j = i;
        bool blanks_only = true;
        for (; j < n && level[j] == 0; ++j) blanks_only = blanks_only && (line[j].is_space || is_operator(line[j]));
        // A run at either end of the line has no neighbour on one side and so never joins.
        const bool joins = i > 0 && j < n && level[i - 1] == 2 && level[j] == 2 && math[i - 1] == math[j] &&
                           (!math[j] || blanks_only);
        for (size_t k = i; k < j; ++k) {
            level[k] = joins ? 2 : 1;
            // Taking the neighbours' kind keeps the joined run in one piece for the reversal
            // below, which stops where the kind changes.
            if (joins) math[k] = math[i - 1];
            line[k].shape_rtl = !joins && !line[k].is_space;
        }
        i = j;
    }
    // This comes after the loop above so that a lone neutral word still gets its shape_rtl.
    if (n <= 1) return;
    for (size_t i = 0; i < n;) {
        if (level[i] != 2) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && level[j] == 2 && math[j] == math[i]) ++j;
        std::reverse(line.begin() + long(i), line.begin() + long(j));
        i = j;
    }
    // Reversing the whole line restores the order inside the runs reversed above. With Arabic
    // words A and B, "A x y B" becomes "A y x B" and then "B x y A", drawn from the left.
    std::reverse(line.begin(), line.end());
}
