#pragma once
#include <QString>

// The one way bracket-tag text becomes Qt rich text. Every character is escaped first, so text
// from a pupil, a lesson, the backend or an AI reply can never inject HTML; only the known tags
// are turned into markup: [b] [i] [u] [sup] [sub] [right] [center] [color=#rgb|#rrggbb|#aarrggbb]
// and [lb] for a literal "[". Anything else, a malformed tag included, shows as written.
namespace RichText {

QString from_tags(const QString& tagged);

}  // namespace RichText
