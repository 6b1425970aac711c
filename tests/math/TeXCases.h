#pragma once
#include "support/AppFixture.h"

#include <QString>
#include <memory>
#include <ostream>

#include "math/label/MathBoxes.h"

// One row of a text-in, text-out table; rows are named after their case in test output.
struct TextCase {
    const char* name;
    const char16_t* in;
    const char16_t* out;
};
inline void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// The packaged fonts installed as the app font, and boxes measuring with it.
class TeXFixture : public AppFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<MathBoxes> boxes;
};
