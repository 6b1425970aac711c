#pragma once
#include <QString>
#include <memory>
#include <vector>

// One node of a parsed formula. The parser builds the tree; measuring and drawing only read it.
enum class MathKind { Text, Row, Frac, Sqrt, Script, Accent, Binom, Grid, Cases, Break };
enum class AccentKind { Vec, Bar, Hat, Tilde, Dot, Under };

struct MathNode;
using MathNodePtr = std::shared_ptr<MathNode>;

struct MathNode {
    MathKind t = MathKind::Text;
    QString s;                 // text: the characters; grid and cases: the environment's delimiter
    double scale = 1.0;        // text: big operators and sized delimiters
    bool braced = false;       // made by a brace group: never opens a piece of a split formula
    bool disp = false;         // frac: parts at full size
    AccentKind accent = AccentKind::Vec;
    std::vector<MathNodePtr> items;               // row items; cases rows
    std::vector<std::vector<MathNodePtr>> cells;  // grid rows of cells
    MathNodePtr num, den;      // frac, binom
    MathNodePtr index, rad;    // sqrt (index may be null)
    MathNodePtr base, sup, sub;  // script
    MathNodePtr body;          // accent

    static MathNodePtr text(QString s, double scale = 1.0);
    static MathNodePtr row(std::vector<MathNodePtr> items);
    static MathNodePtr make(MathKind t);
};

// A readable one-line form of a tree, for tests and debugging: "x", row [a b],
// frac(n, d), dfrac(..), sqrt[i](r), script(b, ^s, _s), vec(..), binom(a, b),
// pmatrix{a, b; c, d}, cases:brace{r1; r2}, break.
QString math_dump(const MathNodePtr& node);
