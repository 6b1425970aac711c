#pragma once
#include <cstdint>
#include <memory>

// One node of a formula tree in x. Nodes are immutable once built and shared between trees, so an
// operation may return a tree that reuses subtrees of its input and never changes what it is given.
struct ExprNode;
using Expr = std::shared_ptr<const ExprNode>;

struct ExprNode {
    // The five kinds, once; each algorithm is one visit over them in its own file.
    enum class Kind : std::uint8_t { Num, Var, Neg, Bin, Call };
    enum class Op : std::uint8_t { Add, Sub, Mul, Div, Pow };
    // The functions a formula may call, in the order of ExprParser::FUNCS.
    enum class Func : std::uint8_t { Sin, Cos, Tan, Asin, Acos, Atan, Sinh, Cosh, Tanh,
                                     Exp, Ln, Log, Sqrt, Abs, Floor, Ceil, Sign };
    static constexpr int FUNC_COUNT = 17;

    Kind t = Kind::Num;
    Op op = Op::Add;        // a Bin's operation
    Func n = Func::Sin;     // a Call's function
    std::uint32_t depth = 1;  // levels of the tree under and with this node; a leaf is 1
    double v = 0.0;         // a Num's value
    Expr a;                 // the operand of Neg and Call, the left operand of Bin
    Expr b;                 // the right operand of Bin

    static Expr num(double value);
    static Expr var();
    static Expr neg(Expr operand);
    static Expr bin(Op op, Expr left, Expr right);
    static Expr call(Func function, Expr argument);
    // A fresh node with this one's fields over the same children.
    static Expr copy_of(const ExprNode& node);

    bool is_num() const { return t == Kind::Num; }
    bool is_bin(Op which) const { return t == Kind::Bin && op == which; }
};
