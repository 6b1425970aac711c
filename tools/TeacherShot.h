// The smart teacher opened over the series' first card, optionally with its photo capture's camera
// dialog (a drawn camera picture) or its file dialog. Only the snapshot tool uses this.
#pragma once
#include "engine/Dialogs.h"
#include "engine/FrameClock.h"
#include "engine/plugins/CameraFeeds.h"
#include "teacher/SmartTeacher.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileDialog>
#include <QPainter>
#include <QTextEdit>
#include <QStringList>

namespace TeacherShot {

inline const QStringList MODES = {QStringLiteral("open"), QStringLiteral("reply"), QStringLiteral("fullscreen"),
                                  QStringLiteral("camera"), QStringLiteral("file")};

// A long reply with TeX, shown as the panel shows its own request's reply.
inline void show_reply(SmartTeacher* panel) {
    QString reply = QStringLiteral("**التقييم: غير مكتمل**\n");
    for (int i = 1; i <= 8; ++i)
        reply += QStringLiteral("الخطوة %1: نعوّض في \\[f(x) = \\dfrac{x^2 + %1}{x - 1}\\] ثم نبسّط العبارة ونتحقق من الشرط.\n").arg(i);
    panel->_ai_request_owned = true;
    panel->_ai_request_context = panel->_student_context();
    panel->_on_completed(true, reply);
}

// A back camera looking at a sheet with a few written lines.
class DrawnFeed : public CameraFeed {
public:
    bool back_facing() const override { return true; }
    bool switch_on() override { return on = true; }
    void switch_off() override { on = false; }
    bool is_on() const override { return on; }
    QImage current_image() const override {
        QImage image(1280, 720, QImage::Format_RGBA8888);
        image.fill(QColor(0x6B, 0x5B, 0x4A));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRect(240, 60, 800, 600), QColor(0xF4, 0xF1, 0xE8));
        p.setPen(QPen(QColor(0x1F, 0x3A, 0x8A), 6));
        for (int i = 0; i < 5; ++i) p.drawLine(300, 150 + i * 100, 980 - (i % 3) * 120, 150 + i * 100);
        return image;
    }
    bool on = false;
};

class DrawnFeeds : public CameraFeeds {
public:
    explicit DrawnFeeds(bool camera) : camera(camera) {}
    bool watching() const override { return on; }
    void set_watching(bool w) override { on = w; }
    QList<CameraFeed*> feeds() const override {
        if (!on || !camera) return {};
        return {const_cast<DrawnFeed*>(&feed)};
    }
    bool camera, on = false;
    DrawnFeed feed;
};

inline void step(int n) {
    for (int i = 0; i < n; ++i) {
        FrameClock::instance().step();
        QCoreApplication::processEvents();
    }
}

inline bool play(QWidget* screen, const QString& mode) {
    auto* button = screen->findChild<QAbstractButton*>(QStringLiteral("SeriesTeacherButton"));
    if (!button) return false;
    button->click();
    step(4);
    auto* panel = screen->findChild<SmartTeacher*>();
    if (!panel) return false;
    if (mode == QLatin1String("open")) return true;
    if (mode == QLatin1String("reply") || mode == QLatin1String("fullscreen")) {
        show_reply(panel);
        if (mode == QLatin1String("fullscreen")) {
            panel->enter_fullscreen();
        } else {
            panel->_answer->setFocus();  // the keypad shows while the answer box has the focus
            panel->_answer->setPlainText(QStringLiteral("f'(x) = "));
        }
        step(4);
        return true;
    }
    static DrawnFeeds feeds(mode == QLatin1String("camera"));
    CameraFeeds::install(&feeds);
    // A snapshot has no AI key: the capture starts as the camera button starts it once its checks pass.
    panel->_take_capture();
    const int token = panel->_capture_generation;
    panel->_dispatch_camera(token);
    for (int i = 0; i < 140 && !panel->_camera_dialog && !panel->_file_dialog; ++i) step(1);
    return panel->_camera_dialog || panel->_file_dialog;
}

}  // namespace TeacherShot
