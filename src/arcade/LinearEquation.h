#pragma once
#include <QString>
#include <random>

// An equation a·x + b = c of whole numbers, as the drag games draw and write it.
struct LinearEquation {
    int a = 1, b = 0, c = 0, x = 0;

    static LinearEquation of(int a, int x, int b) { return {a, b, a * x + b, x}; }
    // x, −x or %dx, then " + b", " − |b|" or nothing: the minus sign U+2212 between the terms
    // and before a lone x, the hyphen-minus in a negative coefficient.
    static QString left_side(int a, int b);
    QString text() const { return left_side(a, b) + QStringLiteral(" = %1").arg(c); }

    static int draw(std::mt19937& random, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
    // A draw in [lo, hi] with 0 replaced by hi.
    static int non_zero(std::mt19937& random, int lo, int hi) {
        const int v = draw(random, lo, hi);
        return v == 0 ? hi : v;
    }
};
