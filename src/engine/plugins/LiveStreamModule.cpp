// The entry of the live encoder module (libqalamiro_live), the only code of the app that links
// FFmpeg; the broadcaster loads it when a broadcast starts.
#include "engine/plugins/LiveStreamWorker.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT LiveStream* qalamiro_live_stream_create_v1(const LiveStreamSettings* settings) {
    LiveStreamWorker::install_log_handler();
    return new LiveStreamWorker(*settings);
}
