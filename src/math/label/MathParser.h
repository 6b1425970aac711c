#pragma once
#include "math/label/MathNode.h"

// Parses one maths segment of the math label into a node tree. Forgiving: it never fails, an
// unknown command shows its name. Nesting is bounded, so text from outside (AI replies) parses in
// bounded time and stack; groups deeper than the bound show their characters flat.
namespace MathParser {

constexpr int MAX_DEPTH = 32;

MathNodePtr _parse_string(const QString& s, int depth = 0);
bool is_arabic_char(char32_t c);

}  // namespace MathParser
