#pragma once
class QImage;
class QString;

// A square SVG file drawn side by side pixels by Qt's SVG icon plugin, which Qt loads at the first
// use: the app does not link QtSvg, so a start does not load it. The picture is the one QSvgRenderer
// draws into the whole image. Null when the file is missing or not an SVG, or without the plugin.
namespace SvgPicture {
QImage render(const QString& file, int side);  // premultiplied ARGB
}
