// The smart teacher's photo capture on the main loop: one frame while it looks for a camera and one
// while the camera dialog shows a 1280 x 720 feed, each repainted (goal: 4 ms); and a 12-megapixel
// JPEG decoded as the capture decodes it (goal: 150 ms).
#include "support/bench_main.h"
#include "support/hosted_app.h"

#include "engine/Dialogs.h"
#include "engine/plugins/CameraFeeds.h"
#include "support/FakeCamera.h"
#include "teacher/SmartTeacher.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QImageWriter>
#include <QVBoxLayout>

namespace {

// A page of strokes rather than one colour, so the codec has real work.
QImage page(int width, int height, int shift = 0) {
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = ((x / 7 + y / 11 + shift) % 9 == 0) ? qRgb(20, 20, 60) : qRgb(240 - y % 16, 238, 230 - x % 12);
    }
    return image;
}

SmartTeacher* open_panel(HostedApp& hosted) {
    auto* panel = new SmartTeacher(hosted.host);
    auto* column = new QVBoxLayout(hosted.host);
    column->addWidget(panel);
    panel->show();
    panel->setup(QStringLiteral("احسب $2+3$"), QStringLiteral("5"), QStringLiteral("ex"));
    HostedApp::frame();
    // The service's checks are the request benchmarks'; here the capture starts as they pass.
    panel->_take_capture();
    panel->_dispatch_camera(panel->_capture_generation);
    return panel;
}

// A frame of the loop and the whole window drawn, as the screen would show it.
void paint_frame(QWidget* window) {
    HostedApp::frame();
    benchmark::DoNotOptimize(window->grab());
}

void BM_FrameWhileLookingForACamera(benchmark::State& state) {
    HostedApp hosted;
    FakeCameraFeeds feeds;
    SmartTeacher* panel = open_panel(hosted);
    for (auto _ : state) {
        paint_frame(panel->window());
        if (panel->_file_dialog || !panel->_capture_busy) {  // two seconds gone: look again
            state.PauseTiming();
            panel->_cancel_capture();
            panel->_take_capture();
            panel->_dispatch_camera(panel->_capture_generation);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FrameWhileLookingForACamera)->Unit(benchmark::kMillisecond);

void BM_FrameOfTheCameraDialog(benchmark::State& state) {
    HostedApp hosted;
    FakeCameraFeeds feeds;
    FakeFeed* feed = feeds.add(true);
    const QImage frames[2] = {page(1280, 720), page(1280, 720, 4)};
    SmartTeacher* panel = open_panel(hosted);
    for (int i = 0; i < 10 && !panel->_camera_dialog; ++i) HostedApp::frame();
    if (!panel->_camera_dialog || !panel->_camera_dialog->isVisible()) state.SkipWithError("no camera dialog");
    int i = 0;
    for (auto _ : state) {
        feed->show(frames[i++ % 2]);
        paint_frame(panel->window());
    }
    if (feed->looked == 0) state.SkipWithError("the picture was never drawn");
}
BENCHMARK(BM_FrameOfTheCameraDialog)->Unit(benchmark::kMillisecond);

void BM_DecodeTwelveMegapixelJpeg(benchmark::State& state) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(page(4000, 3000));
    for (auto _ : state) benchmark::DoNotOptimize(SmartTeacher::_decode_photo(bytes));
}
BENCHMARK(BM_DecodeTwelveMegapixelJpeg)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
