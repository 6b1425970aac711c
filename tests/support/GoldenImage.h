#pragma once
// Comparing a rendered image with a golden image of the source tree; QALAMIRO_UPDATE_GOLDEN set
// writes the image as the new golden instead.
#include <QColor>
#include <QImage>
#include <cstdlib>

namespace GoldenImage {

// Share of pixels whose channels differ by more than a few steps: fonts and anti-aliasing may
// move a little between machines, a misplaced point or line moves hundreds of pixels.
inline double differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 1.0;
    qint64 off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 24) ++off;
        }
    return double(off) / (a.width() * a.height());
}

// The share of differing pixels against the golden file, 1 when it is missing.
inline double against(const QImage& image, const QString& golden) {
    if (qEnvironmentVariableIsSet("QALAMIRO_UPDATE_GOLDEN") && !image.save(golden)) return 1.0;
    const QImage expected(golden);
    if (expected.isNull()) return 1.0;
    return differing(image.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
}

}  // namespace GoldenImage
