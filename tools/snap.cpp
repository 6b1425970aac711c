// Renders a screen, or the app as started, to a PNG without a display.
#include "app/Startup.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "look/Palette.h"
#include "learner/progress/PlayerProfileManager.h"
#include "home/MainMenu.h"
#include "math/MathTeXLabel.h"
#include "lessons/ChapterConfidence.h"
#include "lessons/ChapterConfidenceStore.h"
#include "quiz/StudyAdviceStore.h"
#include "engine/Clock.h"
#include <nlohmann/json.hpp>
#include "KitPage.h"
#include "LoginStates.h"
#include "WidgetsPage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

namespace {
int usage() {
    std::fprintf(stderr,
                 "usage: qalamiro-snap --screen PATH --out FILE.png [--size WxH] [--dark] [--frames N] [--data DIR]\n"
                 "                     [--year YEAR] [--stream STREAM] [--name NAME] [--tab N]\n"
                 "       qalamiro-snap --screen ui/LoginScreen --login-state signed-out|form|locked|coming-soon|confirm ...\n"
                 "       qalamiro-snap --app --out FILE.png [--frames N]\n"
                 "       qalamiro-snap --tex TEXT --out FILE.png [--width W] [--font-size N] [--dark]\n"
                 "       qalamiro-snap --kit --out FILE.png [--size WxH] [--dark]\n"
                 "       qalamiro-snap --widgets --out FILE.png [--size WxH] [--dark]\n"
                 "       qalamiro-snap --confidence first|guidance|plan --out FILE.png [--size WxH] [--dark]\n");
    return 2;
}

// One math label on the page background, as tall as its text needs.
int snap_tex(const QString& tex, int width, int font_size, bool dark, const QString& out) {
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette colours = page.palette();
    colours.setColor(QPalette::Window, dark ? QColor(0x0B, 0x16, 0x29) : QColor(0xF3, 0xF7, 0xFE));
    page.setPalette(colours);
    auto* label = new MathTeXLabel(&page);
    label->font_size = font_size;
    // Without a palette service the label falls back to the light text colour.
    if (dark && !Services::find(QStringLiteral("Palette"))) label->set_color(QColor(0xF7, 0xF9, 0xFF));
    const int margin = 12;
    label->setGeometry(margin, margin, width - 2 * margin, 10);
    label->set_source(tex);
    label->resize(width - 2 * margin, label->minimumHeight());
    page.resize(width, label->minimumHeight() + 2 * margin);
    page.show();
    QCoreApplication::processEvents();
    if (!page.grab().toImage().save(out, "PNG")) {
        std::fprintf(stderr, "qalamiro-snap: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}

// The chapter self-assessment prompt over the home screen of a 3AS learner: its first page, the
// guidance after "I need the basics", or the topic plan drawn from a weak run of answers.
bool open_confidence(QWidget* home, const QString& page) {
    const QString level = QStringLiteral("3AS"), chapter = QStringLiteral("M3");
    const QString title = QStringLiteral("الاشتقاقية ودراسة تغيرات دالة");
    if (page == QLatin1String("plan")) {
        const qint64 now = Clock::instance().unix_seconds();
        const nlohmann::json row = {{"module", "M3"}, {"topic", "المشتقة والمماس"}, {"total", 6}, {"independent", 6},
                                    {"correct", 2}, {"wrong", 4}, {"basic_wrong", 2}, {"fresh", 4},
                                    {"fresh_correct", 1}, {"assisted", 0}, {"skipped", 0}, {"limited", 0},
                                    {"updated_at", now}};
        StudyAdviceStore::save(home, ChapterConfidenceStore::owner_key(home), nlohmann::json::array({row}));
        return ChapterConfidence::open_plan(home, level, chapter, title) != nullptr;
    }
    ChapterConfidence* prompt = ChapterConfidence::ask(home, level, chapter, title);
    if (!prompt) return false;
    if (page == QLatin1String("guidance"))
        if (auto* basics = prompt->findChild<QAbstractButton*>(QStringLiteral("ConfidenceChoice0"))) basics->click();
    return page == QLatin1String("first") || prompt->guidance_shown();
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Startup::configure_application();

    QString screen, out, tex, seed, login_state, year, stream, confidence, name = QStringLiteral("أمين");
    int tab = 0;
    bool whole_app = false, dark = false, has_tex = false, kit = false, widgets = false;
    int frames = 30, width = 412, font_size = 22;
    QSize size(412, 915);
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == "--screen") screen = value();
        else if (a == "--out") out = value();
        else if (a == "--app") whole_app = true;
        else if (a == "--data") seed = value();
        else if (a == "--login-state") login_state = value();
        else if (a == "--kit") kit = true;
        else if (a == "--widgets") widgets = true;
        else if (a == "--dark") dark = true;
        else if (a == "--frames") frames = value().toInt();
        else if (a == "--year") year = value();
        else if (a == "--stream") stream = value();
        else if (a == "--name") name = value();
        else if (a == "--tab") tab = value().toInt();
        else if (a == "--confidence") {
            confidence = value();
            screen = QStringLiteral("ui/MainMenu");
            if (year.isEmpty()) year = QStringLiteral("3AS"), stream = QStringLiteral("mathematics");
        }
        else if (a == "--tex" || a == "--formula") {
            tex = value();
            has_tex = true;
        } else if (a == "--width") width = value().toInt();
        else if (a == "--font-size") font_size = value().toInt();
        else if (a == "--size") {
            const QStringList wh = value().split('x');
            if (wh.size() != 2 || wh[0].toInt() <= 0 || wh[1].toInt() <= 0) return usage();
            size = QSize(wh[0].toInt(), wh[1].toInt());
        } else return usage();
    }
    // Exactly one thing to shoot.
    if (out.isEmpty() || frames < 0 || int(whole_app) + int(kit) + int(widgets) + int(!screen.isEmpty()) + int(has_tex) != 1)
        return usage();
    if (has_tex && (width < 40 || font_size < 6)) return usage();
    if (!login_state.isEmpty() && !LoginStates::NAMES.contains(login_state)) return usage();

    // A throwaway data folder, so a snapshot never touches a learner's files.
    QTemporaryDir data;
    Paths::set_data_dir(data.path());
    // Learner files to start from (a profile, badges, review records), copied so they stay as they are.
    if (!seed.isEmpty()) {
        const QDir from(seed);
        for (const QString& file : from.entryList(QDir::Files)) QFile::copy(from.filePath(file), QDir(data.path()).filePath(file));
    }

    if (!login_state.isEmpty()) LoginStates::prepare(login_state);
    Startup::App qalamiro(size);
    Stage* stage = qalamiro.stage();
    // The cached Google account counts as signed in through this stand-in session.
    SnapGoogleSession session;
    if (!login_state.isEmpty()) Services::add(QStringLiteral("Backend"), &session);
    qalamiro.set_dark(dark);
    if (has_tex) return snap_tex(tex, width, font_size, dark, out);
    stage->show();
    auto& clock = FrameClock::instance();
    if (whole_app) {
        qalamiro.open_intro();
    } else if (kit || widgets) {
        Screen* page = kit ? static_cast<Screen*>(new KitPage) : new WidgetsPage;
        stage->add_screen(page);
        stage->set_current_screen(page);
    } else {
        // A learner of the given year and stream, for screens that read the profile.
        if (!year.isEmpty())
            if (auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile")))
                profile->set_identity(name, year, stream);
        MainMenu::_last_tab = std::clamp(tab, 0, 3);
        QWidget* root = ScreenRegistry::instance().instantiate(screen);
        if (!root) {
            std::fprintf(stderr, "qalamiro-snap: no screen %s\n", qPrintable(screen));
            return 1;
        }
        stage->add_screen(root);
        stage->set_current_screen(root);
        if (!confidence.isEmpty() && !open_confidence(root, confidence)) {
            std::fprintf(stderr, "qalamiro-snap: cannot show the self-assessment page %s\n", qPrintable(confidence));
            return 1;
        }
    }
    for (int i = 0; i < frames; ++i) {
        clock.step();
        QCoreApplication::processEvents();
        if (login_state == QLatin1String("confirm") && i == 2)
            if (auto* start = stage->findChild<QPushButton*>(QStringLiteral("StartButton"))) start->click();
    }
    const QImage image = stage->grab().toImage();
    if (!image.save(out, "PNG")) {
        std::fprintf(stderr, "qalamiro-snap: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
