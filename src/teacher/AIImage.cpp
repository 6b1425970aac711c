// The photo of a correction as it is sent: shrunk with a Lanczos filter, then JPEG.
#include "teacher/AIServiceManager.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int LOBES = 3;
constexpr int PRECISION = 14;  // fixed-point weights: sum 1 << PRECISION

double lanczos(double x) {
    x = std::abs(x);
    if (x < 1e-9) return 1.0;
    if (x >= LOBES) return 0.0;
    const double px = M_PI * x;
    return LOBES * std::sin(px) * std::sin(px / LOBES) / (px * px);
}

// For each output position: the first input index and the weights of the inputs from there. When
// shrinking, the filter widens by the scale, so every input pixel counts.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int32_t> weights;  // `width` per output position
    int width = 0;
};

Taps taps_for(int in_size, int out_size) {
    const double scale = double(in_size) / out_size;
    const double stretch = std::max(1.0, scale);
    const double support = LOBES * stretch;
    Taps taps;
    taps.width = int(std::ceil(support)) * 2 + 1;
    taps.first.resize(out_size);
    taps.count.resize(out_size);
    taps.weights.assign(size_t(out_size) * taps.width, 0);
    std::vector<double> raw(taps.width);
    for (int i = 0; i < out_size; ++i) {
        const double centre = (i + 0.5) * scale;
        const int lo = std::max(0, int(std::floor(centre - support)));
        const int hi = std::min(in_size, int(std::ceil(centre + support)));
        const int n = std::min(hi - lo, taps.width);
        double sum = 0;
        for (int j = 0; j < n; ++j) sum += raw[j] = lanczos((lo + j + 0.5 - centre) / stretch);
        int32_t* out = &taps.weights[size_t(i) * taps.width];
        int32_t total = 0, peak = 0;
        for (int j = 0; j < n; ++j) {
            out[j] = int32_t(std::lround(raw[j] / (sum != 0 ? sum : 1.0) * (1 << PRECISION)));
            total += out[j];
            if (out[j] > out[peak]) peak = j;
        }
        out[peak] += (1 << PRECISION) - total;  // the weights sum to exactly one
        taps.first[i] = lo;
        taps.count[i] = n;
    }
    return taps;
}

inline uint8_t to_byte(int32_t acc) {
    const int32_t v = (acc + (1 << (PRECISION - 1))) >> PRECISION;
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// The two inner loops, where the time goes: GCC vectorizes them only when asked (clang does at -O2).
#if defined(__GNUC__) && !defined(__clang__)
#define QALAMIRO_HOT_LOOP __attribute__((optimize("O3")))
#else
#define QALAMIRO_HOT_LOOP
#endif

QALAMIRO_HOT_LOOP void add_row(int32_t* __restrict acc, const uint8_t* __restrict line, int32_t weight, int n) {
    for (int k = 0; k < n; ++k) acc[k] += weight * line[k];
}

QALAMIRO_HOT_LOOP void bytes_of(uint8_t* __restrict out, const int32_t* __restrict acc, int n) {
    for (int k = 0; k < n; ++k) out[k] = to_byte(acc[k]);
}

QALAMIRO_HOT_LOOP void columns(uint8_t* __restrict out, const uint8_t* __restrict line, const Taps& cols, int out_w) {
    for (int x = 0; x < out_w; ++x) {
        const int32_t* w = &cols.weights[size_t(x) * cols.width];
        const uint8_t* p = line + size_t(cols.first[x]) * 4;
        // All four bytes of the pixel, whatever their order: the opaque byte stays 255, as the
        // weights sum to exactly one.
        int32_t c[4] = {0, 0, 0, 0};
        for (int j = 0; j < cols.count[x]; ++j, p += 4)
            for (int b = 0; b < 4; ++b) c[b] += w[j] * p[b];
        for (int b = 0; b < 4; ++b) out[x * 4 + b] = to_byte(c[b]);
    }
}

}  // namespace

QImage AIServiceManager::_downscale_for_upload(const QImage& src, int max_side) {
    const int longer = std::max(src.width(), src.height());
    if (src.isNull() || max_side <= 0 || longer <= max_side) return src;
    const double scale = double(max_side) / longer;
    const int out_w = std::max(1, int(std::lround(src.width() * scale)));
    const int out_h = std::max(1, int(std::lround(src.height() * scale)));
    const QImage in = src.convertToFormat(QImage::Format_RGB32);
    const int in_w = in.width(), in_h = in.height();
    // Rows first: each output row is a weighted sum of whole input rows, a run over contiguous
    // bytes; the columns then run on the shorter picture.
    const Taps rows = taps_for(in_h, out_h);
    const int stride = in_w * 4;
    std::vector<uint8_t> middle(size_t(out_h) * stride);
    std::vector<int32_t> acc(stride);
    for (int y = 0; y < out_h; ++y) {
        std::fill(acc.begin(), acc.end(), 0);
        const int32_t* w = &rows.weights[size_t(y) * rows.width];
        for (int j = 0; j < rows.count[y]; ++j) {
            const uint8_t* line = in.constScanLine(rows.first[y] + j);
            add_row(acc.data(), line, w[j], stride);
        }
        bytes_of(&middle[size_t(y) * stride], acc.data(), stride);
    }
    const Taps cols = taps_for(in_w, out_w);
    QImage result(out_w, out_h, QImage::Format_RGB32);
    for (int y = 0; y < out_h; ++y) columns(result.scanLine(y), &middle[size_t(y) * stride], cols, out_w);
    return result;
}

QByteArray AIServiceManager::_encode_for_upload(const QImage& image) {
    const QImage small = _downscale_for_upload(image, UPLOAD_MAX_SIDE);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(UPLOAD_JPEG_QUALITY);
    if (!writer.write(small.hasAlphaChannel() ? small.convertToFormat(QImage::Format_RGB32) : small)) return {};
    return bytes.toBase64();
}
