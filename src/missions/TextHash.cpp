/*
 * Folds a text byte by byte into one number, where the two-part form goes on from the first part's
 * result: of("ab", "c") equals of("abc").
 */
#include "missions/TextHash.h"

#include <QString>

namespace TextHash {
namespace {
constexpr quint64 OFFSET_BASIS = 14695981039346656037ULL;
constexpr quint64 PRIME = 1099511628211ULL;

quint64 extend(quint64 hash, std::string_view bytes) {
    // Unsigned, because a signed char above 127 would spread its sign over the upper bits and
    // change the hash.
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= PRIME;
    }
    return hash;
}
}  // namespace

quint64 of(std::string_view utf8) { return extend(OFFSET_BASIS, utf8); }

quint64 of(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return of(std::string_view(bytes.constData(), size_t(bytes.size())));
}

quint64 of(std::string_view first, std::string_view then) { return extend(extend(OFFSET_BASIS, first), then); }

}  // namespace TextHash
