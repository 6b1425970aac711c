// Renders a screen, or the app as started, to a PNG without a display.
#include "app/AppFonts.h"
#include "app/Startup.h"
#include "community/ParentScreen.h"
#include "explainers/ExplainerPlayer.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Plugins.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "look/Palette.h"
#include "learner/progress/PlayerProfileManager.h"
#include "home/MainMenu.h"
#include "learner/review/AdaptiveChainStore.h"
#include "adaptive/PathLearningResources.h"
#include "adaptive/ProgressionPath.h"
#include "learner/review/FlashcardManager.h"
#include "lessons/exercises/InputExercise.h"
#include "lessons/exercises/TwoStepExercise.h"
#include "math/MathTeXLabel.h"
#include "lessons/ChapterConfidence.h"
#include "lessons/ChapterConfidenceStore.h"
#include "missions/FocusDiagnosticGame.h"
#include "missions/FocusQuizGame.h"
#include "quiz/ChapterCheckRequest.h"
#include "quiz/StudyAdviceStore.h"
#include "engine/Clock.h"
#include <nlohmann/json.hpp>
#include "KitPage.h"
#include "LessonSnap.h"
#include "LoginStates.h"
#include "PresenterSnap.h"
#include "ArcadeShot.h"
#include "ComplexLessonShot.h"
#include "PlotShot.h"
#include "SignTableShot.h"
#include "GraphShot.h"
#include "StudyBoxShot.h"
#include "BoardShot.h"
#include "GuidedCanvasShot.h"
#include "geometry/Geometry3ASStudio.h"
#include "geometry/InteractiveGeometryGame.h"
#include "ArtSheet.h"
#include "RunnerWorldShot.h"
#include "RunnerShot.h"
#include "QuizShot.h"
#include "ExplainerShot.h"
#include "ClassicPlayerShot.h"
#include "GateShot.h"
#include "GuidedStepsShot.h"
#include "SeriesShot.h"
#include "SkillShot.h"
#include "DuelShot.h"
#include "FocusShot.h"
#include "TeacherShot.h"
#include "WidgetsPage.h"
#include "EscapeShot.h"
#include "RouteLabShot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <cstdio>

namespace {
// Turns command line options into one picture. main() reads all options into locals, refuses
// contradictory ones through usage(), then starts the app on a temporary data folder and puts a
// test page or a registered screen on the stage. Requests a screen needs at its creation are
// stored before it is instantiated, and the interactions follow afterwards, many of them at fixed
// passes of the frame loop. When the loop ends the stage is grabbed and written as PNG. The exit
// code is 2 for bad usage, 1 when a view cannot be shown or saved, and 0 otherwise.
int usage() {
    std::fprintf(stderr,
                 "usage: qalamiro-snap --screen PATH --out FILE.png [--size WxH] [--dark] [--frames N] [--data DIR]\n"
                 "                     [--year YEAR] [--stream STREAM] [--name NAME] [--tab N] [--module M]\n"
                 "       qalamiro-snap --screen core/InputExercise --card BANK:ID [--answer TEXT] [--solution] ...\n"
                 "       qalamiro-snap --screen exercises/derivative/DerivativeExercise [--answer STEP1 [--answer STEP2]] ...\n"
                 "       qalamiro-snap --screen ui/LoginScreen --login-state signed-out|form|locked|coming-soon|confirm ...\n"
                 "       qalamiro-snap --screen ui/LessonScreen|core/ModuleFlow --lesson FILE [--lesson-mode guided|reading|practice] ...\n"
                 "       qalamiro-snap --quiz [--answer right|wrong|fifty|finish] [--seed N] --out FILE.png ...\n"
                 "       qalamiro-snap --screen core/ChapterCheckGame --module M [--answer finish] ...\n"
                 "       qalamiro-snap (--screen PATH | --quiz) --overlay PATH [--open ARG] [--answer STEP]... --out FILE.png ...\n"
                 "       qalamiro-snap --screen PATH [--overlay PATH] --answer STEP... (a screen's invokable steps by name)\n"
                 "       qalamiro-snap --screen PATH --overlay ui/LessonGate --open LESSON [--gate guided|reading|result|empty|picker|quiz] ...\n"
                 "       qalamiro-snap [--screen games/ID/IdGame] --arcade-end CORRECT/TOTAL[/BONUS] --out FILE.png ...\n"
                 "       qalamiro-snap --screen games/ID/IdGame [--seed N] [--answer right|wrong]... --out FILE.png ...\n"
                 "       qalamiro-snap --app --out FILE.png [--frames N]\n"
                 "       qalamiro-snap --tex TEXT --out FILE.png [--width W] [--font-size N] [--dark]\n"
                 "       qalamiro-snap --kit --out FILE.png [--size WxH] [--dark]\n"
                 "       qalamiro-snap --art --out FILE.png [--dark] (the runner's and the escape room's pictures)\n"
                 "       qalamiro-snap --runner-world ADVENTURE:STYLE [--runner-distance D] --size WxH --out FILE.png\n"
                 "       qalamiro-snap --screen games/math_runner/MathRunnerGame --runner lobby|challenge-lobby|read|run|feedback|paused|results|results-fail|challenge-results|wardrobe [--seed N] ...\n"
                 "       qalamiro-snap --widgets --out FILE.png [--size WxH] [--dark]\n"
                 "       qalamiro-snap --confidence first|guidance|plan --out FILE.png [--size WxH] [--dark]\n"
                 "       qalamiro-snap --screen ui/GuidedStepsScreen [--packaged DIR] [--steps MODULE [--answer ACTION]...] ...\n"
                 "       qalamiro-snap --screen PATH --no-plugin NAME ... (the screen without that platform plugin)\n"
                 "       qalamiro-snap --screen ui/ParentScreen [--tab 1] ...\n"
                 "       qalamiro-snap --screen core/FocusQuizGame [--focus YEAR:MODULE] [--packaged DIR] ...\n"
                 "       qalamiro-snap --screen ui/FocusModuleScreen|ui/StudyJourneyScreen [--focus-data report|journey:SECONDS] ...\n"
                 "       qalamiro-snap --screen ui/ExerciseSeriesScreen [--packaged DIR] [--series MODULE [--argand] [--answer mastered|review]...]\n"
                 "                     [--teacher open|reply|fullscreen|camera|file] ...\n"
                 "       qalamiro-snap --screen games/duel/DuelGame [--duel start|match|lobby|waiting|result|online-result] ...\n"
                 "       qalamiro-snap --screen ui/PathResourceHost --path-resource KIND:GOAL [--year YEAR --stream STREAM] ...\n"
                 "       qalamiro-snap --screen ui/ProgressionPathScreen --path-goal GOAL [--year YEAR --stream STREAM] ...\n"
                 "       qalamiro-snap --screen games/complex_numbers_lesson/ComplexNumbersLesson [--seed N] [--scroll quiz] [--answer right|wrong] ...\n"
                 "       qalamiro-snap --plot fit-trace|reciprocal|integral|solutions|asymptotes ...\n"
                 "       qalamiro-snap --screen games/graph_calculator/GraphCalculatorGame --graph-f TEXT\n"
                 "                     --study-box limits|asymptotes|continuity|tangent[:X0] ... (one section of the study)\n"
                 "       qalamiro-snap --sign-table FUNCTION ...\n"
                 "       qalamiro-snap --board thales|pythagore|repere|vecteurs|trig|line|dot|cosinus|midseg|circum|complex\n"
                 "                     [--hold POINT] ... (the geometry board's canvas alone, a point held)\n"
                 "       qalamiro-snap --guided-canvas unit_circle[:DEGREES]|graphical_discussion[:M]|TOPIC[:PHASE] ...\n"
                 "       qalamiro-snap --screen games/geometry_interactive/InteractiveGeometryGame --year Y\n"
                 "                     --geometry-mode N [--answer check] ... (the board on one tab, its first challenge checked)\n"
                 "       qalamiro-snap --screen games/geometry_interactive/InteractiveGeometryGame --year 3AS --stream S\n"
                 "                     --studio LAB [--studio-tab challenge|idea] [--fullscreen] ... (the 3AS studio on a lab)\n"
                 "       qalamiro-snap --screen games/function_coaster/FunctionCoasterGame [--seed N] [--answer solve]... ...\n"
                 "       qalamiro-snap --screen games/explainers/ExplainerPlayer [--explainer-topic ID] [--explainer-step N [--idea]] [--no-profile]\n"
                 "                     [--explainer-t T] [--quiz] ... (the classic player at T, its checkpoint or quiz open)\n"
                 "                     [--explainer-search TEXT] [--explainer-fullscreen] ... (its browser open with a search, full screen)\n"
                 "       qalamiro-snap --screen games/route_engineer/RouteLabGame --route lobby|brief:N|mission:N|result:N|fail:N|\n"
                 "                     alternative:N [--year 3AS --stream STREAM] --out FILE.png [--dark]\n"
                 "       qalamiro-snap --screen games/escape_classroom/EscapeGame --escape lobby|room|restart|inspect:T|brief:T|\n"
                 "                     puzzle:T|clue:T|review:T|extension:T|notebook|door|door-ready ... (T a station 0..3)\n"
                 "       qalamiro-snap --screen games/graph_calculator/GraphCalculatorGame [--graph-f TEXT] [--graph-g TEXT]\n"
                 "                     [--keypad] [--graph-fullscreen] [--graph-modal solve|area|integral|theorems [--bounds A,B]\n"
                 "                     [--page-zoom S]] [--graph-modal lab [--lab-mode 0|1] [--lab-task N]]\n"
                 "                     [--graph-modal study [--study-interval A,B] [--study-inf left|right|both] [--page-zoom S]] ...\n");
    return 2;
}

// One math label on the page background, as tall as its text needs.
int snap_tex(const QString& tex, int width, int font_size, bool dark, const QString& out) {
    // The page lives on the stack and owns the label as its child, so both go away when the
    // function returns.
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
    // The width is fixed before the source is set, since the height of wrapped text depends on it.
    // The 10 is only a starting height; the label is resized to its minimum height once the text
    // is known, and the page is then sized around it.
    label->setGeometry(margin, margin, width - 2 * margin, 10);
    label->set_source(tex);
    label->resize(width - 2 * margin, label->minimumHeight());
    page.resize(width, label->minimumHeight() + 2 * margin);
    page.show();
    // Lets Qt deliver the pending show and layout events before the page is grabbed.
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
        // The counts agree with each other: 2 correct and 4 wrong make the 6 answers, all given
        // independently, and of the 4 fresh ones 1 was correct. Anyone changing one count should
        // keep these sums.
        const nlohmann::json row = {{"module", "M3"}, {"topic", "المشتقة والمماس"}, {"total", 6}, {"independent", 6},
                                    {"correct", 2}, {"wrong", 4}, {"basic_wrong", 2}, {"fresh", 4},
                                    {"fresh_correct", 1}, {"assisted", 0}, {"skipped", 0}, {"limited", 0},
                                    {"updated_at", now}};
        // The advice is stored under the home screen's own learner key before the plan is opened,
        // because the plan is drawn from the stored rows.
        StudyAdviceStore::save(home, ChapterConfidenceStore::owner_key(home), nlohmann::json::array({row}));
        return ChapterConfidence::open_plan(home, level, chapter, title) != nullptr;
    }
    ChapterConfidence* prompt = ChapterConfidence::ask(home, level, chapter, title);
    // No prompt means nothing to photograph, and the caller reports it.
    if (!prompt) return false;
    if (page == QLatin1String("guidance"))
        if (auto* basics = prompt->findChild<QAbstractButton*>(QStringLiteral("ConfidenceChoice0"))) basics->click();
    // The first page counts as shown as soon as the prompt exists. Any other name depends on the
    // guidance being visible, so if the button was not found, or the name is unknown and nothing
    // was clicked, the prompt's own state decides.
    return page == QLatin1String("first") || prompt->guidance_shown();
}
}  // namespace

int main(int argc, char** argv) {
    // The platform is chosen while QApplication is constructed, so the default must be set before
    // it; a value from the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    AppFonts::use_drawn_families();  // the fonts the app itself starts with
    QApplication app(argc, argv);
    Startup::configure_application();
    // Presenter runs take all the arguments themselves, so none of the options below are read or
    // checked for them.
    if (app.arguments().contains(QStringLiteral("--presenter"))) return PresenterSnap::run(app.arguments());

    QString screen, out, tex, seed, login_state, year, stream, card, confidence, name = QStringLiteral("أمين");
    QStringList answers;  // typed answers in order, or how the quiz is answered
    QStringList absent_plugins;  // platform plugins to shoot the screen without
    bool solution = false;
    QString overlay, open_arg, lesson, lesson_mode = QStringLiteral("guided"), arcade_end;
    QString module;  // the chapter a chapter check is asked for
    QString packaged, steps, series, teacher;
    QString gate_page;  // a page of the lesson overlay
    QString duel_view;  // a view of the duel screen
    QString path_resource;  // kind:goal of a resource host request
    QString path_goal;      // the progression path's saved goal
    QString skill_shot;     // a skill session, "skill[:question id]"
    QString plot;           // a scene of the plot canvas alone
    QString sign_table;     // the sign and variation table of a function on [-10, 10]
    QString scroll_to;      // a place of the page to scroll to before the shot
    QString board, hold;    // a mode of the geometry board's canvas alone, and the point held
    QString guided_canvas;  // a guided lab's figure alone (GuidedCanvasShot)
    int geometry_mode = -1;  // a tab of the geometry screen to select
    QString studio_lab, studio_tab;  // the 3AS studio's lab and tab
    bool studio_fullscreen = false;
    QString focus;          // YEAR:MODULE of the focus quiz, set as the module screens set it
    QStringList focus_data;  // the focus screens' learner files to write (FocusShot)
    QString explainer_topic;  // the topic asked of the explainer screen
    GraphShot::Request graph;  // what is typed and opened on the graph calculator
    int explainer_step = -1;  // the guided lab's step shown
    std::optional<double> explainer_t;  // the classic player's position shown
    std::optional<QString> explainer_search;  // the classic player's browser open with this search
    bool explainer_fullscreen = false;
    bool idea = false;        // and its workspace's idea panel
    bool no_profile = false;  // the screen as it is without a profile service
    bool argand = false;
    int tab = 0;
    quint32 random_seed = 7;
    bool art = false;  // the packaged pictures' contact sheet
    QString escape_view;  // the escape room's view, its session prepared (EscapeShot)
    QString route_view;   // the route lab's view (RouteLabShot)
    QString runner_world;  // the runner's 3D world alone
    double runner_distance = 0.0;
    QString runner_view;  // a view of the runner screen (RunnerShot)
    QString study_box;  // one section of the calculator's function study (StudyBoxShot)
    bool whole_app = false, dark = false, has_tex = false, kit = false, widgets = false, quiz = false, has_open = false;
    // The frame count also decides which interactions happen: the loop acts at passes 1, 2 and 4.
    // With --frames 1 only pass 0 runs and none of those actions take place; reaching pass 4 needs
    // at least 5.
    int frames = 30, width = 412, font_size = 22;
    QSize size(412, 915);
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the next argument and moves i past it, so it is not read as an option. At the end
        // of the line it yields an empty string: a trailing --out is then refused below, and a
        // trailing --frames becomes 0.
        auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        // The first matching name wins, and a word that matches none ends in usage(). Later
        // options overwrite earlier ones, except for lists such as --answer, --no-plugin and
        // --focus-data, which collect their values in order.
        if (a == "--screen") screen = value();
        else if (a == "--out") out = value();
        else if (a == "--app") whole_app = true;
        else if (a == "--data") seed = value();
        else if (a == "--login-state") login_state = value();
        else if (a == "--kit") kit = true;
        else if (a == "--art") art = true;
        else if (a == "--escape") escape_view = value();
        else if (a == "--route") route_view = value();
        else if (a == "--runner-world") runner_world = value();
        else if (a == "--runner-distance") runner_distance = value().toDouble();
        else if (a == "--runner") runner_view = value();
        else if (a == "--widgets") widgets = true;
        else if (a == "--dark") dark = true;
        else if (a == "--frames") frames = value().toInt();
        else if (a == "--year") year = value();
        else if (a == "--stream") stream = value();
        else if (a == "--name") name = value();
        else if (a == "--tab") tab = value().toInt();
        else if (a == "--card") card = value();
        else if (a == "--answer") answers << value();
        else if (a == "--solution") solution = true;
        else if (a == "--quiz") quiz = true;
        else if (a == "--seed") random_seed = value().toUInt();
        else if (a == "--study-box") study_box = value();
        else if (a == "--module") module = value();
        else if (a == "--no-plugin") absent_plugins << value();
        else if (a == "--overlay") overlay = value();
        else if (a == "--lesson") lesson = value();
        else if (a == "--plot") plot = value();
        else if (a == "--sign-table") sign_table = value();
        else if (a == "--scroll") scroll_to = value();
        else if (a == "--board") board = value();
        else if (a == "--hold") hold = value();
        else if (a == "--guided-canvas") guided_canvas = value();
        else if (a == "--geometry-mode") geometry_mode = value().toInt();
        else if (a == "--studio") studio_lab = value();
        else if (a == "--studio-tab") studio_tab = value();
        else if (a == "--fullscreen") studio_fullscreen = true;
        else if (a == "--focus") focus = value();
        else if (a == "--focus-data") focus_data << value();
        else if (a == "--explainer-topic") explainer_topic = value();
        else if (a == "--graph-f") graph.f = value(), graph.has_f = true;
        else if (a == "--graph-g") graph.g = value(), graph.has_g = true;
        else if (a == "--keypad") graph.keypad = true;
        else if (a == "--graph-fullscreen") graph.fullscreen = true;
        else if (a == "--graph-modal") graph.modal = value();
        else if (a == "--bounds") graph.bounds = value();
        else if (a == "--lab-mode") graph.lab_mode = value().toInt();
        else if (a == "--lab-task") graph.lab_task = value().toInt();
        else if (a == "--page-zoom") graph.page_zoom = value().toDouble();
        else if (a == "--study-interval") graph.study_interval = value();
        else if (a == "--study-inf") graph.study_inf = value();
        else if (a == "--explainer-step") explainer_step = value().toInt();
        else if (a == "--explainer-t") explainer_t = value().toDouble();
        else if (a == "--explainer-search") explainer_search = value();
        else if (a == "--explainer-fullscreen") explainer_fullscreen = true;
        else if (a == "--idea") idea = true;
        else if (a == "--no-profile") no_profile = true;
        else if (a == "--lesson-mode") lesson_mode = value();
        else if (a == "--gate") gate_page = value();
        else if (a == "--arcade-end") arcade_end = value();
        else if (a == "--packaged") packaged = value();
        else if (a == "--steps") steps = value();
        else if (a == "--series") series = value();
        else if (a == "--duel") duel_view = value();
        else if (a == "--teacher") teacher = value();
        else if (a == "--argand") argand = true;
        else if (a == "--path-resource") path_resource = value();
        else if (a == "--path-goal") path_goal = value();
        else if (a == "--skill") {
            // This option also selects the screen, so a --screen after it on the line replaces
            // that choice, and one before it is replaced.
            skill_shot = value();
            screen = QStringLiteral("ui/AdaptiveSkillScreen");
        }
        else if (a == "--open") {
            open_arg = value();
            // Remembered separately so that an empty argument, given on purpose, differs from no
            // --open.
            has_open = true;
        }
        else if (a == "--confidence") {
            confidence = value();
            // The prompt is shown over the home screen, so that screen is chosen here.
            screen = QStringLiteral("ui/MainMenu");
            // Fills in a learner only when no year has been read yet. A --year or --stream later
            // on the line still overwrites the value set here.
            if (year.isEmpty()) year = QStringLiteral("3AS"), stream = QStringLiteral("mathematics");
        }
        else if (a == "--tex" || a == "--formula") {
            tex = value();
            // An empty text still counts as a request for a formula picture, which the string
            // alone could not tell.
            has_tex = true;
        } else if (a == "--width") width = value().toInt();
        else if (a == "--font-size") font_size = value().toInt();
        else if (a == "--size") {
            const QStringList wh = value().split('x');
            // toInt() gives 0 for text that is not a number, so 412x915 passes while 412, 412xabc
            // and 0x915 are all refused.
            if (wh.size() != 2 || wh[0].toInt() <= 0 || wh[1].toInt() <= 0) return usage();
            size = QSize(wh[0].toInt(), wh[1].toInt());
        } else return usage();
    }
    // An arcade end without a game of its own shows the fixture's.
    if (!arcade_end.isEmpty() && screen.isEmpty() && !whole_app && !kit && !widgets && !has_tex && !quiz)
        screen = FixtureArcadeGame::PATH;
    // Exactly one thing to shoot; on the explainer screen --quiz is its own quiz.
    const bool explainer_quiz = quiz && screen == ExplainerPlayer::PATH;
    // Each possible subject adds 1 and the sum must be exactly 1. Nothing chosen gives 0, and
    // --kit with --tex gives 2; both are refused. --quiz with a --screen also gives 2, unless that
    // screen is the explainer player, where the quiz belongs to the screen and is not counted.
    if (out.isEmpty() || frames < 0 ||
        int(whole_app) + int(kit) + int(widgets) + int(!screen.isEmpty()) + int(has_tex) + int(quiz && !explainer_quiz) + int(!plot.isEmpty()) + int(!sign_table.isEmpty()) +
            int(!board.isEmpty()) + int(!guided_canvas.isEmpty()) + int(art) + int(!runner_world.isEmpty()) != 1)
        return usage();
    // How a quiz is answered: for --quiz, or for a round-quiz screen answered in one of its ways.
    const QString answer = quiz || (answers.size() == 1 && QuizShot::ANSWERS.contains(answers.value(0))) ? answers.value(0) : QString();
    // A quiz takes at most one answer, and it must be one of the known ways. On another screen
    // several answers stay in the list and this single value stays empty, which later code uses to
    // tell the two cases apart. --open needs an overlay to open, and an overlay needs a screen or
    // quiz to lie on.
    if ((quiz && (answers.size() > 1 || (!answer.isEmpty() && !QuizShot::ANSWERS.contains(answer)))) ||
        (has_open && overlay.isEmpty()) ||
        (!overlay.isEmpty() && screen.isEmpty() && !quiz))
        return usage();
    // With a margin of 12 on both sides, the smallest width of 40 still leaves 16 for the label.
    if (has_tex && (width < 40 || font_size < 6)) return usage();
    // The names of views are checked here, before the data folder and the app are created, so a
    // mistyped one ends with the usage text and code 2.
    if (!plot.isEmpty() && !PlotShot::SCENES.contains(plot)) return usage();
    if (!scroll_to.isEmpty() && !ComplexLessonShot::SCROLLS.contains(scroll_to)) return usage();
    // A held point has a meaning only on the board canvas, so --hold alone is refused.
    if ((!board.isEmpty() && !BoardShot::MODES.contains(board)) || (!hold.isEmpty() && board.isEmpty())) return usage();
    if (!login_state.isEmpty() && !LoginStates::NAMES.contains(login_state)) return usage();
    if (!escape_view.isEmpty() && !EscapeShot::known(escape_view)) return usage();
    if (!route_view.isEmpty() && !RouteLabShot::known(route_view)) return usage();
    QString guided_name;
    double guided_value = 0;
    // Parsing also splits the request into the name and value used further down; the page is later
    // chosen by whether that name is set.
    if (!guided_canvas.isEmpty() && !GuidedCanvasShot::parse(guided_canvas, &guided_name, &guided_value)) return usage();
    // The teacher is opened from a button on the series screen, so a module from --series is
    // required as well.
    if (!teacher.isEmpty() && (!TeacherShot::MODES.contains(teacher) || series.isEmpty())) return usage();
    if (!LessonSnap::MODES.contains(lesson_mode)) return usage();
    if (!gate_page.isEmpty() && (!GateShot::PAGES.contains(gate_page) || overlay != LessonGate::PATH)) return usage();

    // These two subjects draw without the app's services and return before any data folder is
    // made.
    if (art) return ArtSheet::run(dark, out) ? 0 : 1;
    // A request the world view turns down ends as a usage error with code 2, not as a failed
    // write.
    if (!runner_world.isEmpty()) return RunnerWorldShot::run(runner_world, runner_distance, size, out) ? 0 : usage();

    // A throwaway data folder, so a snapshot never touches a learner's files.
    QTemporaryDir data;
    // The folder is set before the app object exists, so whatever that object reads or writes at
    // its start already goes here. The temporary folder is declared before the app object, so it
    // is destroyed after it, which also deletes its content.
    Paths::set_data_dir(data.path());
    // Learner files to start from (a profile, badges, review records), copied so they stay as they are.
    if (!seed.isEmpty()) {
        const QDir from(seed);
        // QFile::copy() does not overwrite, and here the target folder starts empty. The source is
        // only read.
        for (const QString& file : from.entryList(QDir::Files)) QFile::copy(from.filePath(file), QDir(data.path()).filePath(file));
        // and the per-learner folders one level down (study_advice_v1/<key>.json).
        for (const QString& folder : from.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir sub(from.filePath(folder));
            // The subfolder must exist before files can be copied into it. Only one level is
            // followed, so a file at a/b/file.json below the given folder is not taken along.
            QDir(data.path()).mkpath(folder);
            for (const QString& file : sub.entryList(QDir::Files))
                QFile::copy(sub.filePath(file), QDir(data.path()).filePath(folder + QLatin1Char('/') + file));
        }
    }

    // Set before the app object is created, so that files read during its start already come from
    // the override.
    if (!packaged.isEmpty()) Paths::set_packaged_override(packaged);  // packaged files to read first
    // Runs after the data folder is set and before the app starts, so the sign-in state it
    // prepares is there from the beginning.
    if (!login_state.isEmpty()) LoginStates::prepare(login_state);
    Startup::App qalamiro(size);
    Stage* stage = qalamiro.stage();
    // Plugins are removed after the app object is built and before any screen is, so the screen
    // never sees them.
    for (const QString& plugin : absent_plugins) Plugins::unregister_plugin(plugin);
    // The cached Google account counts as signed in through this stand-in session.
    SnapGoogleSession session;
    // Only a sign-in snapshot registers this session; for every other one the object stays unused.
    if (!login_state.isEmpty()) Services::add(QStringLiteral("Backend"), &session);
    // The mode is chosen before any page is created, so widgets that read colours while being
    // built get the right ones.
    qalamiro.set_dark(dark);
    // Returns here and not earlier because the label takes its colours from the palette service
    // when there is one, and by now the mode has been applied to it.
    if (has_tex) return snap_tex(tex, width, font_size, dark, out);
    stage->show();
    auto& clock = FrameClock::instance();
    if (whole_app) {
        qalamiro.open_intro();
    } else if (!plot.isEmpty()) {
        auto* page = new PlotShot::PlotPage(plot);
        stage->add_screen(page);
        stage->set_current_screen(page);
        clock.step();
        QCoreApplication::processEvents();
        // One clock step and one round of events come first, so the page has been started and laid
        // out before its scene is set up.
        page->shown();
    } else if (!sign_table.isEmpty()) {
        auto* page = new SignTableShot::TablePage(sign_table);
        stage->add_screen(page);
        stage->set_current_screen(page);
        clock.step();
        QCoreApplication::processEvents();
        // The page reports whether the function could be read only after it has started, which is
        // why the check follows the first step.
        if (!page->shown()) {
            std::fprintf(stderr, "qalamiro-snap: %s does not parse\n", qPrintable(sign_table));
            return 1;
        }
    } else if (!board.isEmpty()) {
        auto* page = new BoardShot::BoardPage(board, hold);
        stage->add_screen(page);
        stage->set_current_screen(page);
        clock.step();
        QCoreApplication::processEvents();
        // A false result means that the point named with --hold is not on this board.
        if (!page->shown()) {
            std::fprintf(stderr, "qalamiro-snap: no point %s in %s\n", qPrintable(hold), qPrintable(board));
            return 1;
        }
    } else if (!guided_name.isEmpty()) {
        auto* page = new GuidedCanvasShot::CanvasPage(guided_name, guided_value);
        stage->add_screen(page);
        stage->set_current_screen(page);
    } else if (kit || widgets) {
        // Both sides of the conditional need one common type; casting the first to Screen* lets
        // the other convert.
        Screen* page = kit ? static_cast<Screen*>(new KitPage) : new WidgetsPage;
        stage->add_screen(page);
        stage->set_current_screen(page);
    } else {
        // The quiz needs a learner whose year has cards in the general deck.
        if (quiz && !explainer_quiz) {
            // The quiz screen is registered only for this case and then goes through the same path
            // as a named screen. A year given by the caller is kept, with whatever stream came
            // with it.
            GeneralDeckQuiz::register_screen();
            screen = GeneralDeckQuiz::PATH;
            if (year.isEmpty()) {
                year = QStringLiteral("1AS");
                stream = QStringLiteral("science_core");
            }
        }
        if (!arcade_end.isEmpty()) FixtureArcadeGame::register_screen();
        if (!runner_view.isEmpty()) MathRunnerGame::register_screen();
        // A learner of the given year and stream, for screens that read the profile.
        if (!year.isEmpty())
            if (auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile")))
                profile->set_identity(name, year, stream);
        // The work is split in two: the session is prepared before the screen is instantiated,
        // since the screen reads it at its start, and the view itself is opened at pass 1 of the
        // frame loop. The route lab below follows the same pattern.
        if (!escape_view.isEmpty() && !EscapeShot::prepare(escape_view)) {
            std::fprintf(stderr, "qalamiro-snap: no escape room for this learner\n");
            return 1;
        }
        if (!route_view.isEmpty() && !RouteLabShot::prepare(route_view)) {
            std::fprintf(stderr, "qalamiro-snap: the route lab's setting cannot be stored\n");
            return 1;
        }
        for (const QString& spec : focus_data)
            if (!FocusShot::prepare(spec, stage)) return 1;
        // The service is removed only now, because the identity and the prepared files above may
        // need it, yet before the screen is created, so the screen finds no profile.
        if (no_profile) Services::remove(QStringLiteral("Profile"));
        // Requests such as this one are held in static members or in stored files, so they have to
        // be in place before instantiate() builds the screen.
        if (!explainer_topic.isEmpty()) ExplainerPlayer::requested_topic = explainer_topic;
        if (!focus.isEmpty())
            FocusQuizGame::select(focus.section(':', 0, 0), focus.section(':', 1),
                                  FocusDiagnosticGame::module_title(focus.section(':', 1)));
        // A chapter check handed over for this learner, as the study advice card hands it.
        if (!module.isEmpty())
            ChapterCheckRequest::pending = {AdaptiveChainStore::context(stage),
                                            Services::read_text(Services::find(QStringLiteral("Profile")), "selected_year"),
                                            module, module};
        // Values outside the range are pulled in: --tab 7 becomes 3 and --tab -1 becomes 0. The
        // parents' screen further down uses the unclamped number.
        MainMenu::_last_tab = std::clamp(tab, 0, 3);
        if (!steps.isEmpty()) GuidedStepsShot::request(steps);
        // The goal is saved for the current learner, so the identity must be set first; a goal the
        // store refuses ends the run.
        if (!path_goal.isEmpty() &&
            !ProgressionPathStore::save_choice(stage, AdaptiveChainStore::context(stage), path_goal, false)) {
            std::fprintf(stderr, "qalamiro-snap: %s is no goal for this learner\n", qPrintable(path_goal));
            return 1;
        }
        // A path resource requested by this learner, as the path screen requests it.
        if (!skill_shot.isEmpty()) SkillShot::request(skill_shot);
        if (!path_resource.isEmpty()) {
            // Only the first colon separates the parts: in a:b:c the kind is a and the goal is
            // b:c. The owner ties the request to the learner set above.
            PathLearningResources::requested_kind = path_resource.section(':', 0, 0);
            PathLearningResources::requested_goal = path_resource.section(':', 1);
            PathLearningResources::requested_owner = AdaptiveChainStore::context(stage);
        }
        // The dividing line of the set-up: everything above prepares what a screen reads when it
        // is created, and everything below acts on the finished widget.
        QWidget* root = ScreenRegistry::instance().instantiate(screen, stage);
        if (!root) {
            std::fprintf(stderr, "qalamiro-snap: no screen %s\n", qPrintable(screen));
            return 1;
        }
        // Seeded before the screen joins the stage, so draws made when it starts are repeatable as
        // well. Each cast gives null for a screen of another type, so only the fitting lines act.
        // Without --seed the value is 7, and runs show the same questions.
        if (auto* round_quiz = qobject_cast<RoundQuizGame*>(root)) round_quiz->seed_random(random_seed);
        if (auto* arcade = qobject_cast<ArcadeGameBase*>(root)) arcade->seed_random(random_seed);
        if (auto* duel = qobject_cast<DuelGame*>(root)) duel->seed_random(random_seed);
        if (auto* coaster = qobject_cast<FunctionCoasterGame*>(root)) coaster->seed_random(random_seed);
        if (auto* lesson = qobject_cast<ComplexNumbersLesson*>(root)) lesson->seed_random(random_seed);
        stage->add_screen(root);
        stage->set_current_screen(root);
        // The prompt opens over the home screen, so that screen has to be current on the stage
        // already.
        if (!confidence.isEmpty() && !open_confidence(root, confidence)) {
            std::fprintf(stderr, "qalamiro-snap: cannot show the self-assessment page %s\n", qPrintable(confidence));
            return 1;
        }
        // A typed-answer card of a packaged bank, answered and with its solution open if asked.
        if (auto* exercise = qobject_cast<InputExercise*>(root); exercise && !card.isEmpty()) {
            // The bank is the text before the first colon, and the id is all that follows.
            const QString bank = card.section(':', 0, 0), id = card.section(':', 1);
            auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
            const auto cards = banks ? banks->get_all_flashcards(bank) : nullptr;
            bool found = false;
            // Testing the pointer first lets a missing service or bank fall through to the "no
            // card" message instead of being dereferenced. The search stops at the first match.
            for (size_t i = 0; cards && i < cards->size() && !found; ++i) {
                if (QString::fromStdString(FlashcardManager::card_id((*cards)[i])) != id) continue;
                exercise->setup((*cards)[i]);
                // Progress counts from 1, so the card at index 4 of a bank of 20 is shown as 5 of
                // 20.
                exercise->set_progress(int(i) + 1, int(cards->size()));
                found = true;
            }
            if (!found) {
                std::fprintf(stderr, "qalamiro-snap: no card %s\n", qPrintable(card));
                return 1;
            }
            // One frame lets the card just set up be laid out before text is typed into it.
            clock.step();
            QCoreApplication::processEvents();
            for (const QString& answer : answers) {
                // Several answers are attempts on the same card, each submitted before the next is
                // typed; the picture shows the state after the last one.
                exercise->answer_input()->setText(answer);
                exercise->submit_current_input();
            }
            if (solution) exercise->open_step_by_step();
        }
        // A two-step exercise answered step by step, each answer into the field of its step.
        if (auto* exercise = qobject_cast<TwoStepExercise*>(root)) {
            clock.step();
            QCoreApplication::processEvents();
            for (const QString& answer : answers) {
                // The step is read again for each answer, because a submission can move the
                // exercise on. If it stays on the first step, the next answer goes into the first
                // field again.
                const QString field = exercise->current_step() == 0 ? exercise->step1_input : exercise->step2_input;
                if (auto* input = exercise->findChild<QLineEdit*>(field)) input->setText(answer);
                exercise->submit_current_input();
            }
        }
        if (!lesson.isEmpty() && !LessonSnap::show(root, lesson, lesson_mode)) {
            std::fprintf(stderr, "qalamiro-snap: %s shows no lesson\n", qPrintable(screen));
            return 1;
        }
        if (auto* guided = qobject_cast<GuidedStepsScreen*>(root)) GuidedStepsShot::play(guided, answers);
        // Registered before the overlay is added further down, so the gate finds that place when
        // it opens.
        if (!gate_page.isEmpty()) GateShot::register_explainer_place();
        // Runs for the series screen even when no module is named, and before the teacher step,
        // which needs the first card this opens.
        if (auto* list = qobject_cast<ExerciseSeriesScreen*>(root); list && !SeriesShot::play(list, series, argand, answers)) {
            std::fprintf(stderr, "qalamiro-snap: no series module %s or figure\n", qPrintable(series));
            return 1;
        }
        // Without --duel the start view is shown, so a plain --screen call still gives a defined
        // picture.
        if (auto* duel = qobject_cast<DuelGame*>(root); duel && !DuelShot::show(duel, duel_view.isEmpty() ? QStringLiteral("start") : duel_view)) {
            std::fprintf(stderr, "qalamiro-snap: no duel view %s for this learner\n", qPrintable(duel_view));
            return 1;
        }
        if (!teacher.isEmpty() && !TeacherShot::play(root, teacher)) {
            std::fprintf(stderr, "qalamiro-snap: no smart teacher on the series' first card\n");
            return 1;
        }
        // The overlay goes on after the screen has received its own set-up, so it covers the
        // prepared state.
        if (!overlay.isEmpty() && !QuizShot::add_overlay(root, overlay, open_arg, has_open)) return 1;
        if (!runner_view.isEmpty() && !RunnerShot::play(root, runner_view, random_seed)) {
            std::fprintf(stderr, "qalamiro-snap: no runner view %s here\n", qPrintable(runner_view));
            return 1;
        }
        if (graph.any()) {
            // Two frames let the calculator finish starting before text is entered and panels are
            // opened.
            for (int i = 0; i < 2; ++i) clock.step(), QCoreApplication::processEvents();
            if (!GraphShot::play(root, graph)) {
                std::fprintf(stderr, "qalamiro-snap: the graph options need the graph calculator's screen (and --graph-modal solve, area, integral,\n"
                             "theorems, lab or study; --study-inf left, right or both)\n");
                return 1;
            }
        }
        if (!gate_page.isEmpty()) {
            // The overlay was added only just above and gets two frames of its own before one of
            // its pages is chosen.
            for (int i = 0; i < 2; ++i) clock.step(), QCoreApplication::processEvents();
            if (!GateShot::show(root, gate_page)) return 1;
        }
        if (!study_box.isEmpty() && !StudyBoxShot::show(root, study_box)) {
            std::fprintf(stderr, "qalamiro-snap: --study-box needs the graph calculator and a formula in f\n");
            return 1;
        }
        // The parents' screen on its privacy tab with --tab 1.
        if (auto* parents = qobject_cast<ParentScreen*>(root); parents && tab == 1) {
            // The privacy tab is selected after one frame, once the screen has started. Other tab
            // numbers leave the screen as it opened.
            clock.step();
            QCoreApplication::processEvents();
            parents->select_tab(ParentScreen::Tab::Privacy);
        }
        // The games hub runs the steps it is given by name (a quick mode's start or end).
        if (QObject* hub = root->findChild<QObject*>(QStringLiteral("GamesArcadeScreen")))
            for (const QString& step : answers) MetaCall::call(hub, step.toLatin1().constData());
        // Other screens run the steps they offer by name once they have started: the added overlay
        // when there is one, else the screen (the exam papers, the mock exam).
        if (QObject* target = overlay.isEmpty() ? root : root->findChild<QObject*>(QFileInfo(overlay).fileName());
            target && !target->inherits("GamesArcadeScreen") && answer.isEmpty() &&
            std::any_of(answers.begin(), answers.end(),
                        [target](const QString& step) { return MetaCall::has_method(target, step.toLatin1().constData()); })) {
            // Reached only when at least one answer names a method of the target, so other screens
            // get no extra frames. Names the target lacks are passed over, and a single answer
            // already understood as a way of answering a quiz is not treated as a method name.
            for (int i = 0; i < 2; ++i) clock.step(), QCoreApplication::processEvents();
            for (const QString& step : answers)
                if (MetaCall::has_method(target, step.toLatin1().constData())) MetaCall::call(target, step.toLatin1().constData());
        }
    }
    // Each pass advances the app's clock by one step and then delivers Qt's events, so results do
    // not depend on real time passing in between. Pass 0 lets the screen start, most actions wait
    // for pass 1, and those that need a settled layout wait for pass 4. The passes that remain let
    // animations run before the grab.
    for (int i = 0; i < frames; ++i) {
        clock.step();
        QCoreApplication::processEvents();
        // An arcade game takes several answers right or wrong in turn, each once it can take it.
        if (i == 1 && answers.size() > 1 && qobject_cast<ArcadeGameBase*>(stage->current_screen()) &&
            std::all_of(answers.begin(), answers.end(), [](const QString& a) { return a == "right" || a == "wrong"; }))
            for (const QString& step : answers)
                if (!ArcadeShot::answer(stage->current_screen(), step == QLatin1String("right"))) {
                    // Answers are given in order, and the first that the game refuses ends the
                    // run, so no picture of a half-played round is written.
                    std::fprintf(stderr, "qalamiro-snap: the arcade game takes no answer %s now\n", qPrintable(step));
                    return 1;
                }
        // Holds only for a single answer, while the block above needs more than one, so the two
        // never act in the same run.
        if (!answer.isEmpty() && i == 1) {
            if (qobject_cast<ArcadeGameBase*>(stage->current_screen())) {
                // An arcade game knows only right and wrong, so other quiz words such as fifty or
                // finish are refused here before the game is asked.
                if ((answer != QLatin1String("right") && answer != QLatin1String("wrong")) ||
                    !ArcadeShot::answer(stage->current_screen(), answer == QLatin1String("right"))) {
                    std::fprintf(stderr, "qalamiro-snap: the arcade game takes no answer %s now\n", qPrintable(answer));
                    return 1;
                }
            } else if (!ComplexLessonShot::answer(stage->current_screen(), answer)) {
                // The complex numbers lesson is tried first, and only when it does not take the
                // answer does the general quiz helper get it.
                QuizShot::answer(stage->current_screen(), answer);
            }
        }
        // The helper receives the whole text of the option, including a question id after the
        // colon.
        if (!skill_shot.isEmpty() && i == 1 && !SkillShot::ask(stage->current_screen(), skill_shot)) return 1;
        if (i == 1 && !PlotShot::play(stage->current_screen(), answers)) {
            std::fprintf(stderr, "qalamiro-snap: the function coaster answers only solve\n");
            return 1;
        }
        // The score text given with --arcade-end is applied at pass 1, after the game has started;
        // a text or screen that does not fit ends the run.
        if (!arcade_end.isEmpty() && i == 1 && !ArcadeShot::finish(stage->current_screen(), arcade_end)) {
            std::fprintf(stderr, "qalamiro-snap: cannot finish the arcade game with %s\n", qPrintable(arcade_end));
            return 1;
        }
        // The geometry screen on one tab, its first challenge checked when asked.
        if (geometry_mode >= 0 && i == 1) {
            auto* geometry = qobject_cast<InteractiveGeometryGame*>(stage->current_screen());
            // Which tabs exist depends on the learner, so the number is checked against the
            // screen's own list and not against a fixed range.
            if (!geometry || !geometry->allowed().contains(geometry_mode)) {
                std::fprintf(stderr, "qalamiro-snap: no geometry tab %d for this learner\n", geometry_mode);
                return 1;
            }
            geometry->_select_mode(geometry_mode);
            if (answers.contains(QStringLiteral("check"))) {
                geometry->_on_check();
                // The result line in view, as the pupil who pressed the button sees it.
                auto* result = geometry->findChild<QWidget*>(QStringLiteral("ResultLabel"));
                // Walks up from the result line to the nearest enclosing scroll area and stops
                // there. A missing result line ends the loop at once. The line's parent is brought
                // into view, so the block around it shows as well.
                for (QWidget* w = result; w; w = w->parentWidget())
                    if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
                        scroll->ensureWidgetVisible(result->parentWidget());
                        break;
                    }
            }
        }
        // The 3AS studio on a lab, a tab and its full-screen view as asked.
        if (!studio_lab.isEmpty() && i == 1) {
            auto* geometry = qobject_cast<InteractiveGeometryGame*>(stage->current_screen());
            auto* studio = geometry ? qobject_cast<Geometry3ASStudio*>(geometry->studio()) : nullptr;
            // Checks that the studio is there and built before it is used. An empty tab name is
            // accepted and means the explore tab, which is also what the choice below falls back
            // to.
            if (!studio || !studio->built() || !Geometry3ASModel::IDS().contains(studio_lab) ||
                !QStringList{"", "explore", "challenge", "idea"}.contains(studio_tab)) {
                std::fprintf(stderr, "qalamiro-snap: no 3AS studio lab %s or tab %s\n", qPrintable(studio_lab), qPrintable(studio_tab));
                return 1;
            }
            // The lab is selected before the tab, so the tab applies to the lab that was asked
            // for, and full screen opens last with both in place.
            studio->select_lab(studio_lab);
            studio->set_tab(studio_tab == "challenge" ? Geometry3ASStudio::Tab::Challenge
                            : studio_tab == "idea"    ? Geometry3ASStudio::Tab::Idea
                                                      : Geometry3ASStudio::Tab::Explore);
            if (studio_fullscreen) studio->open_fullscreen();
        }
        // A tab asked for is shown from its picker down, once the page is laid out.
        if (!studio_tab.isEmpty() && !studio_fullscreen && i == 4)
            if (auto* geometry = qobject_cast<InteractiveGeometryGame*>(stage->current_screen()))
                if (auto* studio = qobject_cast<Geometry3ASStudio*>(geometry->studio()); studio && studio->scroll()) {
                    QWidget* tabs = studio->tab_picker();
                    // The picker's position is converted to the coordinates of the scrolled
                    // content, which are those of the scroll bar. At y 500 the bar goes to 484,
                    // leaving 16 above the picker. Near the top the value can be negative, and the
                    // scroll bar limits it to its minimum.
                    const QPoint at = tabs->mapTo(studio->scroll()->widget(), QPoint(0, 0));
                    studio->scroll()->verticalScrollBar()->setValue(at.y() - 16);
                }
        // Called on every run, with -1 standing for no step asked.
        if (i == 1) ExplainerShot::show_step(stage->current_screen(), explainer_step);
        // The second half of the escape room's set-up: its session was prepared before the screen
        // was created.
        if (!escape_view.isEmpty() && i == 1 && !EscapeShot::show(stage->current_screen(), escape_view)) {
            std::fprintf(stderr, "qalamiro-snap: the escape room cannot show %s\n", qPrintable(escape_view));
            return 1;
        }
        if (!route_view.isEmpty() && i == 1 && !RouteLabShot::show(stage->current_screen(), route_view)) {
            std::fprintf(stderr, "qalamiro-snap: the route lab cannot show %s\n", qPrintable(route_view));
            return 1;
        }
        // Here --quiz opens the player's own quiz, which is why it was left out of the count of
        // subjects earlier.
        if (i == 1 && screen == ExplainerPlayer::PATH) ClassicPlayerShot::show(stage->current_screen(), explainer_t, quiz, random_seed, explainer_search, explainer_fullscreen);
        // Waits three passes after the step was chosen, so the workspace it belongs to has been
        // laid out.
        if (idea && i == 4) ExplainerShot::open_idea(stage->current_screen());
        // Pressed one pass later than most actions; the passes that follow leave time for the
        // confirmation to appear.
        if (login_state == QLatin1String("confirm") && i == 2)
            if (auto* start = stage->findChild<QPushButton*>(QStringLiteral("StartButton"))) start->click();
    }
    // Scrolling comes after the last frame, when the page has its final height and no later frame
    // can move it.
    if (!scroll_to.isEmpty()) ComplexLessonShot::scroll(stage->current_screen(), scroll_to);
    // grab() renders the stage and its child widgets into a pixmap, so no visible display is
    // needed.
    const QImage image = stage->grab().toImage();
    if (!image.save(out, "PNG")) {
        std::fprintf(stderr, "qalamiro-snap: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
