/*
 * Holds the lookup tables that turn a TeX command name into the text drawn for it, plus the scale
 * factors of the sizing commands. Each table is a function-local static, built on the first call
 * and then handed out by const reference, so a caller may keep the reference for as long as the
 * program runs. Keys carry no backslash and case counts: leftarrow and Leftarrow are two entries
 * in two tables. The functions share no state and can be called in any order.
 */
#include "math/label/MathSymbols.h"

#include "engine/TextTable.h"

namespace MathSymbols {
using TextTable::Row;

// Several names may give one sign, as le and leq do, so the table can't be turned round to find a
// command from its character. The escaped signs such as { and % are keys here too, giving
// themselves.
const QHash<QString, QString>& SYMBOLS() {
    static const Row rows[] = {
        {"times", u"×"}, {"cdot", u"·"}, {"div", u"÷"}, {"pm", u"±"}, {"mp", u"∓"},
        {"le", u"≤"}, {"leq", u"≤"}, {"ge", u"≥"}, {"geq", u"≥"}, {"ne", u"≠"}, {"neq", u"≠"},
        {"approx", u"≈"}, {"equiv", u"≡"}, {"propto", u"∝"},
        {"rightarrow", u"→"}, {"to", u"→"}, {"Rightarrow", u"⇒"}, {"implies", u"⇒"},
        {"Leftrightarrow", u"⇔"}, {"iff", u"⇔"}, {"leftarrow", u"←"}, {"mapsto", u"↦"},
        {"in", u"∈"}, {"notin", u"∉"}, {"subset", u"⊂"}, {"subseteq", u"⊆"}, {"cup", u"∪"},
        {"cap", u"∩"}, {"setminus", u"\\"}, {"forall", u"∀"}, {"exists", u"∃"}, {"emptyset", u"∅"},
        {"infty", u"∞"}, {"partial", u"∂"}, {"nabla", u"∇"},
        {"alpha", u"α"}, {"beta", u"β"}, {"gamma", u"γ"}, {"delta", u"δ"}, {"epsilon", u"ε"},
        {"varepsilon", u"ε"}, {"zeta", u"ζ"}, {"eta", u"η"}, {"theta", u"θ"}, {"iota", u"ι"},
        {"kappa", u"κ"}, {"lambda", u"λ"}, {"mu", u"μ"}, {"nu", u"ν"}, {"xi", u"ξ"}, {"pi", u"π"},
        {"rho", u"ρ"}, {"sigma", u"σ"}, {"tau", u"τ"}, {"upsilon", u"υ"}, {"phi", u"φ"},
        {"varphi", u"φ"}, {"chi", u"χ"}, {"psi", u"ψ"}, {"omega", u"ω"},
        {"Delta", u"Δ"}, {"Sigma", u"Σ"}, {"Omega", u"Ω"}, {"Gamma", u"Γ"}, {"Phi", u"Φ"},
        {"Pi", u"Π"}, {"Theta", u"Θ"}, {"Lambda", u"Λ"}, {"Psi", u"Ψ"},
        {"angle", u"∠"}, {"perp", u"⊥"}, {"parallel", u"∥"}, {"circ", u"∘"}, {"degree", u"°"},
        {"prime", u"′"},
        {"dots", u"…"}, {"ldots", u"…"}, {"cdots", u"⋯"},
        {",", u" "}, {";", u" "}, {":", u" "}, {" ", u" "}, {"!", u""}, {"quad", u"  "},
        {"qquad", u"    "},
        {"{", u"{"}, {"}", u"}"}, {"%", u"%"}, {"&", u"&"}, {"#", u"#"}, {"_", u"_"}};
    static const QHash<QString, QString> t = TextTable::of(rows);
    return t;
}

// No key here repeats one of SYMBOLS(), so the order in which the two tables are searched doesn't
// change a result. Keep it so when adding a row.
const QHash<QString, QString>& EXTRA_SYMBOLS() {
    static const Row rows[] = {
        {"blacksquare", u"∎"}, {"checkmark", u"✓"}, {"hline", u""}, {"bullet", u"•"}, {"ast", u"∗"},
        {"star", u"⋆"}, {"triangle", u"△"}, {"square", u"□"}, {"diamond", u"◇"},
        {"xrightarrow", u"→"}, {"xleftarrow", u"←"}, {"longrightarrow", u"⟶"},
        {"longleftarrow", u"⟵"}, {"leftrightarrow", u"↔"}, {"Leftarrow", u"⇐"},
        {"Longrightarrow", u"⟹"}, {"Longleftrightarrow", u"⟺"}, {"longmapsto", u"⟼"},
        {"searrow", u"↘"}, {"nearrow", u"↗"}, {"swarrow", u"↙"}, {"nwarrow", u"↖"},
        {"mid", u"∣"}, {"nmid", u"∤"}, {"sim", u"∼"}, {"cong", u"≅"}, {"simeq", u"≃"},
        {"leqslant", u"≤"}, {"geqslant", u"≥"}, {"ll", u"≪"}, {"gg", u"≫"},
        {"smallsetminus", u"∖"}, {"varnothing", u"∅"}, {"supset", u"⊃"}, {"supseteq", u"⊇"},
        {"subsetneq", u"⊊"}, {"supsetneq", u"⊋"}, {"wedge", u"∧"}, {"land", u"∧"}, {"vee", u"∨"},
        {"lor", u"∨"}, {"top", u"⊤"}, {"bot", u"⊥"}, {"nexists", u"∄"},
        {"oplus", u"⊕"}, {"otimes", u"⊗"}, {"odot", u"⊙"},
        {"lfloor", u"⌊"}, {"rfloor", u"⌋"}, {"lceil", u"⌈"}, {"rceil", u"⌉"}, {"langle", u"⟨"},
        {"rangle", u"⟩"},
        {"ell", u"ℓ"}, {"aleph", u"ℵ"}, {"Re", u"ℜ"}, {"Im", u"ℑ"}, {"hbar", u"ℏ"}, {"wp", u"℘"},
        {"vdots", u"⋮"}, {"ddots", u"⋱"}};
    static const QHash<QString, QString> t = TextTable::of(rows);
    return t;
}

// A set and not a map, because the name itself is the text to show: sin is drawn as sin.
const QSet<QString>& FUNCS() {
    static const QSet<QString> t = {"sin", "cos", "tan", "cot", "sec", "csc", "ln", "log",
                                    "exp", "lim", "max", "min", "gcd", "det", "arg", "deg",
                                    "sup", "inf", "arcsin", "arccos", "arctan", "sinh", "cosh", "tanh"};
    return t;
}

// D, K, F and E map to characters beyond the 16-bit range, so their QString holds two units where
// the one for R holds one. Code that cuts or counts the result by QChar would split them.
const QHash<QString, QString>& MATHBB() {
    static const Row rows[] = {{"R", u"ℝ"}, {"N", u"ℕ"}, {"Z", u"ℤ"}, {"Q", u"ℚ"}, {"C", u"ℂ"},
                               {"H", u"ℍ"}, {"P", u"ℙ"}, {"D", u"𝔻"}, {"K", u"𝕂"}, {"F", u"𝔽"},
                               {"E", u"𝔼"}};
    static const QHash<QString, QString> t = TextTable::of(rows);
    return t;
}

// Case decides the size: big gives 1.2, Big 1.55, bigg 1.9 and Bigg 2.2. Every listed scale is
// above zero, which leaves 0 free to mean that the name is no sizing command.
double sizing_scale(const QString& name) {
    static const QHash<QString, double> scales = {
        {"left", 1.4},   {"right", 1.4},  {"middle", 1.4}, {"big", 1.2},    {"bigl", 1.2},
        {"bigr", 1.2},   {"Big", 1.55},   {"Bigl", 1.55},  {"Bigr", 1.55},  {"bigg", 1.9},
        {"biggl", 1.9},  {"biggr", 1.9},  {"Bigg", 2.2},   {"Biggl", 2.2},  {"Biggr", 2.2}};
    return scales.value(name, 0.0);
}

}  // namespace MathSymbols
