#pragma once
#include <QtGlobal>
#include <string_view>

class QString;

// A hash of a text that is the same on every device and every run (FNV-1a, 64 bits, over the
// UTF-8 bytes), for orders and picks that must repeat: qHash is seeded per process.
namespace TextHash {

quint64 of(std::string_view utf8);
quint64 of(const QString& text);
// The hash of first followed by then, without joining them.
quint64 of(std::string_view first, std::string_view then);

}  // namespace TextHash
