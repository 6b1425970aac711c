#pragma once
#include <QString>

// The one way bracket-tag text becomes Qt rich text. Every character is escaped first, so text
// from a pupil, a lesson, the backend or an AI reply can never inject HTML; only the known tags
// are turned into markup: [b] [i] [u] [s] [code] [sup] [sub], the blocks [right] [center] [left]
// [fill] [indent], [color=…] and [bgcolor=…] (#rgb, #rrggbb, #rrggbbaa or a colour name),
// [font_size=N], and [lb] for a literal "[". [font=…], [fgcolor=…], [outline_color=…] and [url]
// are dropped with their text kept, as is a known tag whose value does not read. Anything else
// shows as written.
namespace RichText {

QString from_tags(const QString& tagged);

}  // namespace RichText
