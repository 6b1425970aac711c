#include "engine/SeededDraw.h"

namespace SeededDraw {

quint32 bounded_draw(std::mt19937& generator, quint32 bound) {
    if (bound <= 1) return 0;
    // Outputs past the last whole multiple of bound are drawn again, so no remainder is favoured.
    constexpr quint64 span = quint64(1) << 32;
    const quint64 cut = span - span % bound;
    quint64 x = 0;
    do x = quint64(generator()) & 0xFFFFFFFFu;
    while (x >= cut);
    return quint32(x % bound);
}

int between(std::mt19937& generator, int low, int high) {
    if (high <= low) return low;
    const quint64 count = quint64(qint64(high) - qint64(low)) + 1;
    // The whole int range (2^32 values) is one raw output.
    const quint64 offset = count > 0xFFFFFFFFu ? quint64(generator()) : bounded_draw(generator, quint32(count));
    return int(qint64(low) + qint64(offset));
}

}  // namespace SeededDraw
