#pragma once
#include <QColor>
#include <QFont>
#include <algorithm>
#include <cmath>

// The escape room's colours: a dark place in either mode, in the palette's dark-mode text colours.
namespace EscapeLook {
inline const QColor BACKGROUND(0x0b, 0x16, 0x21);
inline const QColor INK(0xf7, 0xf9, 0xff);
inline const QColor MUTED(0xae, 0xb8, 0xcf);
inline const QColor PANEL(0x14, 0x25, 0x33);
inline const QColor PANEL_LINE(0x2a, 0x44, 0x56);
inline const QColor GOLD(0xf1, 0xcc, 0x86);
inline const QColor GOLD_INK(0x1d, 0x16, 0x06);
inline const QColor SECONDARY(0x1c, 0x33, 0x44);
inline const QColor SECONDARY_LINE(0x3a, 0x5a, 0x70);
inline const QColor RIGHT(0x7f, 0xdc, 0x9c);
inline const QColor WRONG(0xf4, 0xa2, 0x5c);

// The packaged maths font (fonts/DejaVuSans.ttf), for digits, plot labels and the code.
inline QFont maths_font(double px, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(1, int(std::lround(px))));
    f.setBold(bold);
    return f;
}
}  // namespace EscapeLook
