// Any bytes as an ingest link, at a quality picked from the first byte: the check must end quickly
// without a fault, give an error exactly when it refuses, and never pass a link with a character
// outside the allowed set.
#include "community/LiveStreamConfig.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int heights[] = {720, 1080, 480};
    const int height = heights[data[0] % 3];
    const int fps = (data[0] & 4) ? 24 : 30;
    const int bitrate = 250 + (data[0] >> 3) * 400;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const auto check = LiveStreamConfig::validate_full_ingest_url(text, height, fps, bitrate);
    if (check.ok != check.error.isEmpty()) std::abort();
    if (check.ok) {
        if (!text.startsWith(QLatin1String("rtmps://")) || text.size() > LiveStreamConfig::MAX_LENGTH) std::abort();
        for (QChar c : text)
            if (c.unicode() <= 32 || c.unicode() >= 127 || c == u'#' || c == u'"') std::abort();
    }
    return 0;
}
