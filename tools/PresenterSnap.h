// The guided lesson presenter over a packaged lesson, shot on one of its steps.
#pragma once
#include "ToolPage.h"
#include "app/Startup.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Screen.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/review/LessonManager.h"
#include "lessons/GuidedLessonOverlay.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace PresenterSnap {

// Turns command-line options into one PNG of a guided lesson. run() starts the app on an empty
// temporary data folder, opens the presenter over a plain page, goes on to the asked step and lets
// frames pass before grabbing the stage. The exit code is 2 for bad options, 1 for a lesson not
// found or a picture not written, and 0 once the picture is saved.
inline int usage() {
    std::fprintf(stderr,
                 "usage: qalamiro-snap --presenter LESSON --out FILE.png [--step N] [--frames N] [--size WxH] [--dark]\n"
                 "       LESSON is a packaged lesson's name (2AS_MATH_M3_LESSON); step N counts from 0; the\n"
                 "       step's typing runs for the given frames (all of it by default)\n");
    return 2;
}

inline int run(const QStringList& args) {
    QString lesson_file, out;
    int step = 0, frames = -1;
    bool dark = false;
    QSize size(412, 915);
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Moves i past the value it takes, so the loop does not read it as an option. With nothing
        // left it gives an empty string: a trailing --out ends in usage(), while a trailing
        // --frames becomes 0, not the default -1.
        auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == "--presenter") lesson_file = value();
        else if (a == "--out") out = value();
        else if (a == "--step") step = value().toInt();
        else if (a == "--frames") frames = value().toInt();
        else if (a == "--dark") dark = true;
        else if (a == "--size") {
            const QStringList wh = value().split('x');
            if (wh.size() != 2 || wh[0].toInt() <= 0 || wh[1].toInt() <= 0) return usage();
            size = QSize(wh[0].toInt(), wh[1].toInt());
        } else return usage();
    }
    if (lesson_file.isEmpty() || out.isEmpty() || step < 0) return usage();

    QTemporaryDir data;  // a snapshot never touches a learner's files
    // Set before the App is built, so the temporary folder is in place from its start. data is
    // declared ahead of qalamiro and so destroyed after it, which keeps the folder there while the
    // app shuts down.
    Paths::set_data_dir(data.path());
    Startup::App qalamiro(size);
    qalamiro.set_dark(dark);
    Stage* stage = qalamiro.stage();
    stage->show();
    auto* lessons = Services::get<LessonManager>(QStringLiteral("Lessons"));
    const nlohmann::json& lesson = lessons ? lessons->load_lesson(lesson_file) : nlohmann::json::object();
    if (lesson.empty()) {
        std::fprintf(stderr, "qalamiro-snap: no lesson %s\n", qPrintable(lesson_file));
        return 1;
    }
    auto* host = new Screen;
    dress_tool_page(host);
    stage->add_screen(host);
    stage->set_current_screen(host);
    auto& clock = FrameClock::instance();
    auto run_frames = [&clock](int n) {
        for (int f = 0; f < n; ++f) {
            clock.step();
            QCoreApplication::processEvents();
        }
    };
    run_frames(2);
    auto* presenter = new GuidedLessonOverlay(host);
    presenter->open(lesson);
    // Stops at the last step when asked for more: with 5 steps, --step 9 stays at index 4. The int
    // cast makes an empty list give -1, so the loop does not run.
    while (presenter->current_index() < step && presenter->current_index() < int(presenter->steps().size()) - 1)
        presenter->_on_next();
    if (frames >= 0) {
        run_frames(frames);
    } else {
        run_frames(30);  // the bubble's entrance
        // The limit of 3600 frames ends the wait, so the picture is still taken if the reveal goes
        // on.
        for (int f = 0; presenter->revealing() && f < 60 * 60; ++f) run_frames(1);
    }
    const QImage image = stage->grab().toImage();
    if (!image.save(out, "PNG")) {
        std::fprintf(stderr, "qalamiro-snap: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}

}  // namespace PresenterSnap
