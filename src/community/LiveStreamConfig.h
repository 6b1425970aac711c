#pragma once
#include <QString>

// The check of a live platform's secure ingest link and of the quality it is sent at. Pure: no
// state, nothing looked up; the link carries the stream key and is never kept.
class LiveStreamConfig {
public:
    struct Check {
        bool ok = false;
        QString error;  // "" when ok
    };
    static constexpr int MAX_LENGTH = 4096;

    static Check validate_full_ingest_url(const QString& endpoint, int height, int fps, int bitrate_kbps);
};
