// Any bytes as a written step, and against itself and a fixed reference: the reader must end
// quickly without a fault, and whatever it accepts must be canonical, within LIMIT and of degree 8
// at most, and equal to itself.
#include "lessons/StepMath.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const StepMath::Parsed parsed = StepMath::parse(text);
    if (parsed.ok != parsed.message.isEmpty()) std::abort();  // a polynomial or a reason, never both
    if (parsed.ok) {
        const auto& p = parsed.poly;
        if (p.empty() || p.size() > size_t(StepMath::MAX_DEGREE + 1)) std::abort();
        if (p.size() > 1 && p.back().num == 0) std::abort();
        for (const auto& c : p) {
            if (c.den <= 0 || c.den > StepMath::LIMIT || std::llabs(c.num) > StepMath::LIMIT) std::abort();
            if (std::gcd(std::llabs(c.num), c.den) != 1 && !(c.num == 0 && c.den == 1)) std::abort();
        }
        (void)StepMath::to_tex(p);
        const StepMath::Verdict self = StepMath::compare(text, text);
        if (!self.supported || !self.correct) std::abort();
    }
    (void)StepMath::compare(text, QStringLiteral("x^2+2x+1"), size % 2 == 1);
    return 0;
}
