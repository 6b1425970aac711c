/*
 * Sets the application's identity and language, then builds and tears down what the running app
 * shares. App's constructor follows a fixed sequence: screen factories into ScreenRegistry, the
 * platform's plugins, then the named services, many of which receive the one Stage. Other code
 * reaches a service by its string name and a screen by its path, so those strings act as the
 * contract. start_services() records what it makes in a private list, which stop_services()
 * empties from the back. The destructor undoes the sequence and clears the registries, while
 * showing the stage and starting the frame clock are left to start_real_time().
 */
#include "app/Startup.h"

#include "learner/progress/Curriculum.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/Plugins.h"
#include "learner/signin/DesktopGoogleSignIn.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/AchievementManager.h"
#include "shell/AppLifecycle.h"
#include "shell/AudioManager.h"
#include "shell/BackButtonManager.h"
#include "cloud/BackendService.h"
#include "learner/progress/ContentFilter.h"
#include "learner/signin/FacebookAuthManager.h"
#include "learner/review/FlashcardManager.h"
#include "learner/progress/GamificationManager.h"
#include "learner/signin/GoogleAuthManager.h"
#include "learner/review/LessonManager.h"
#include "learner/signin/LevelLockManager.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/reminders/ReminderScheduler.h"
#include "learner/review/SpacedRepetition.h"
#include "math/TeXEngine.h"
#include "look/Palette.h"
#include "shell/SafeArea.h"
#include "shell/SmoothScroll.h"
#include "look/UIFX.h"
#include "shell/ZoomController.h"
#include "shell/Boot.h"
#include "shell/Intro.h"
#include "learner/signin/LoginScreen.h"
#include "home/MainMenu.h"
#include "look/ParticleBackground.h"
#include "learner/reminders/RemindersScreen.h"
#include "community/LiveStudio.h"
#include "exams/AnnalesScreen.h"
#include "exams/BacCardQuizzes.h"
#include "exams/MockExamGame.h"
#include "exams/MockExamHistoryScreen.h"
#include "exams/MockExamScreen.h"
#include "exams/ProgressMapScreen.h"
#include "exams/StudyPlanScreen.h"
#include "exams/WeeklyRevisionScreen.h"
#include "engine/plugins/DesktopLiveBroadcaster.h"
#include "learner/progress/DailyRewardsScreen.h"
#include "learner/progress/AchievementsScreen.h"
#include "home/StudentDashboard.h"
#include "graph/FunctionCoasterGame.h"
#include "geometry/ComplexNumbersLesson.h"
#include "geometry/Geometry3ASStudio.h"
#include "geometry/InteractiveGeometryGame.h"
#include "graph/GraphCalculatorGame.h"
#include "graph/integral_lab/IntegralStudio.h"
#include "lessons/answers/GlobalMathValidator.h"
#include "lessons/exercises/AcademyManager.h"
#include "lessons/exercises/DerivativeExercise.h"
#include "lessons/exercises/InputExercise.h"
#include "lessons/exercises/LinearEquationExercise.h"
#include "lessons/LessonScreen.h"
#include "lessons/ModuleFlow.h"
#include "lessons/LessonGate.h"
#include "lessons/LessonQuizGame.h"
#include "shell/SessionState.h"
#include "quiz/Level1ASManager.h"
#include "quiz/LevelManager.h"
#include "quiz/MathGameCatalog.h"
#include "lessons/GuidedStepsScreen.h"
#include "lessons/ExerciseSeriesScreen.h"
#include "quiz/RoundQuizGame.h"
#include "quiz/AssignmentGame.h"
#include "quiz/ChapterCheckGame.h"
#include "quiz/DailyChallengeGame.h"
#include "quiz/DerivativeClamberGame.h"
#include "quiz/GamesArcadeScreen.h"
#include "quiz/ReviewTodayGame.h"
#include "quiz/StudyChoiceScreen.h"
#include "community/DuelGame.h"
#include "app/ChapterConfidenceService.h"
#include "adaptive/AdaptiveServices.h"
#include "adaptive/AdaptiveSessionScreen.h"
#include "adaptive/AdaptiveStudyBridge.h"
#include "adaptive/AdaptiveStudyCard.h"
#include "adaptive/LearningJourneyStore.h"
#include "home/HubLinks.h"
#include "missions/DailyFocusMissionGame.h"
#include "missions/DreamPlanService.h"
#include "missions/FocusDiagnosticGame.h"
#include "missions/FocusDiagnosticService.h"
#include "missions/FocusQuizGame.h"
#include "missions/DreamPlanScreen.h"
#include "missions/FocusMasteryScreen.h"
#include "missions/FocusModuleScreen.h"
#include "missions/StudyJourneyScreen.h"
#include "missions/DreamPracticeGame.h"
#include "missions/DreamStudyPlan.h"
#include "missions/StudyEncouragement.h"
#include "adaptive/TevDailyScreen.h"
#include "adaptive/AdaptiveSkillsScreen.h"
#include "adaptive/PathResourceHost.h"
#include "adaptive/ProgressionPathScreen.h"
#include "community/ClassScreen.h"
#include "community/CloudScreen.h"
#include "community/LeaderboardScreen.h"
#include "community/TeacherScreen.h"
#include "quiz/StudyAdviceCard.h"
#include "runner/MathRunnerGame.h"
#include "runner/MathRunnerService.h"
#include "teacher/AIServiceManager.h"
#include "teacher/SmartTeacher.h"
#include "community/CertificateScreen.h"
#include "community/ParentScreen.h"
#include "community/ShareScreen.h"
#include "community/SupportReportScreen.h"
#include "teacher/TeacherAvatar.h"
#include "teacher/TeacherDailyBudget.h"
#include "arcade/DragGames.h"
#include "arcade/QuizArcadeGames.h"
#include "arcade/ShooterGames.h"
#include "arcade/TimedGames.h"
#include "arcade/sqrt_ninja/SqrtNinjaGame.h"
#include "escape/EscapeGame.h"
#include "escape/EscapeService.h"
#include "escape/RouteLabGame.h"
#include "escape/RouteLabModel.h"
#include "escape/RouteLabService.h"
#include "explainers/ExplainerPlayer.h"
#include "explainers/GuidedExplainer3AS.h"
#include "explainers/GuidedExplainerSchool.h"
#include "quiz/GameSessionGuard.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <nlohmann/json.hpp>

#include <vector>

namespace Startup {

// Qt derives its default settings and application data locations from the organisation and
// application names, so changing either string makes code that relies on those defaults look in
// another place. The layout direction is set outright because Qt's automatic choice depends on the
// installed translations; the default thus stays right to left even when the Arabic catalogue
// cannot be loaded, a failure that is ignored here.
void configure_application() {
    QCoreApplication::setOrganizationName(QStringLiteral("Qalamiro"));
    QCoreApplication::setApplicationName(QStringLiteral("Qalamiro Mobile"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QALAMIRO_APP_VERSION));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    install_qt_translations();
}

namespace {
// Holds the installed translator, or null. The translator is a child of the application object and
// is deleted with it; the QPointer then turns null by itself, so a later application in the same
// process loads a new one instead of meeting a dangling pointer.
QPointer<QTranslator>& qt_translator() {
    static QPointer<QTranslator> translator;
    return translator;
}
}  // namespace

// Loads the Arabic catalogue for Qt's own texts from Qt's translations folder. The application
// object must already exist: it becomes the translator's parent, and installTranslator() fails
// without it. While a translator is alive, a further call returns true at once, so the catalogue
// is not installed twice.
bool install_qt_translations() {
    if (qt_translator()) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ar"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // Reached when the catalogue cannot be loaded or the application refuses it. The shared
        // pointer is not set yet, so it stays null and the next call tries again from the start.
        delete translator;
        return false;
    }
    qt_translator() = translator;
    return true;
}

// Destroying a QTranslator also takes it out of the application, so no separate removal is needed.
// The QPointer clears itself, and install_qt_translations() can then load afresh. With nothing
// installed this deletes null, which does nothing.
void remove_qt_translations() { delete qt_translator().data(); }

// Ties each path to a lambda that constructs the screen under the parent given by the caller, and
// fills the callbacks of HubLinks and ExplainerPlayer. The lambdas look at services and saved data
// only when they are called, so App can run this before any service has been started.
void register_screens() {
    auto& screens = ScreenRegistry::instance();
    // Paths written out as literals have to match, letter for letter, the strings used to open
    // them; open_intro() below repeats this one. Where a screen class offers a PATH constant,
    // using it lets the compiler catch a misspelling.
    screens.add(QStringLiteral("ui/Intro"), [](QWidget* parent) { return new Intro(parent); });
    screens.add(QStringLiteral("ui/Boot"), [](QWidget* parent) { return new Boot(parent); });
    screens.add(QStringLiteral("ui/LoginScreen"), [](QWidget* parent) { return new LoginScreen(parent); });
    screens.add(QStringLiteral("ui/ParticleBackground"), [](QWidget* parent) { return new ParticleBackground(parent); });
    screens.add(QStringLiteral("ui/RemindersScreen"), [](QWidget* parent) { return new RemindersScreen(parent); });
    screens.add(QStringLiteral("ui/DailyRewardsScreen"), [](QWidget* parent) { return new DailyRewardsScreen(parent); });
    screens.add(QStringLiteral("ui/AchievementsScreen"), [](QWidget* parent) { return new AchievementsScreen(parent); });
    screens.add(StudyAdviceCard::PATH, [](QWidget* parent) { return new StudyAdviceCard(parent); });
    screens.add(QStringLiteral("ui/StudentDashboard"), [](QWidget* parent) { return new StudentDashboard(parent); });
    screens.add(QStringLiteral("ui/MainMenu"), [](QWidget* parent) { return new MainMenu(parent); });
    screens.add(QStringLiteral("core/InputExercise"), [](QWidget* parent) { return new InputExercise(parent); });
    screens.add(QStringLiteral("exercises/derivative/DerivativeExercise"), [](QWidget* parent) { return new DerivativeExercise(parent); });
    screens.add(QStringLiteral("exercises/linear_equation/LinearEquationExercise"), [](QWidget* parent) { return new LinearEquationExercise(parent); });
    screens.add(QStringLiteral("core/RoundQuizGame"), [](QWidget* parent) { return new RoundQuizGame(parent); });
    screens.add(LessonScreen::PATH, [](QWidget* parent) { return new LessonScreen(parent); });
    screens.add(ModuleFlow::PATH, [](QWidget* parent) { return new ModuleFlow(parent); });
    screens.add(LevelManager::PATH, [](QWidget* parent) { return new LevelManager(parent); });
    screens.add(Level1ASManager::PATH, [](QWidget* parent) { return new Level1ASManager(parent); });
    screens.add(ChapterCheckGame::PATH, [](QWidget* parent) { return new ChapterCheckGame(parent); });
    screens.add(AssignmentGame::PATH, [](QWidget* parent) { return new AssignmentGame(parent); });
    screens.add(DailyChallengeGame::PATH, [](QWidget* parent) { return new DailyChallengeGame(parent); });
    screens.add(DerivativeClamberGame::PATH, [](QWidget* parent) { return new DerivativeClamberGame(parent); });
    screens.add(ReviewTodayGame::PATH, [](QWidget* parent) { return new ReviewTodayGame(parent); });
    screens.add(StudyChoiceScreen::PATH, [](QWidget* parent) { return new StudyChoiceScreen(parent); });
    screens.add(GuidedStepsScreen::PATH, [](QWidget* parent) { return new GuidedStepsScreen(parent); });
    screens.add(LessonGate::PATH, [](QWidget* parent) { return new LessonGate(parent); });
    screens.add(LessonQuizGame::PATH, [](QWidget* parent) { return new LessonQuizGame(parent); });
    screens.add(ExerciseSeriesScreen::PATH, [](QWidget* parent) { return new ExerciseSeriesScreen(parent); });
    screens.add(GamesArcadeScreen::PATH, [](QWidget* parent) { return new GamesArcadeScreen(parent); });
    screens.add(TevDailyScreen::PATH, [](QWidget* parent) { return new TevDailyScreen(parent); });
    screens.add(AdaptiveSkillScreen::PATH, [](QWidget* parent) { return new AdaptiveSkillScreen(parent); });
    screens.add(AdaptiveChainScreen::PATH, [](QWidget* parent) { return new AdaptiveChainScreen(parent); });
    screens.add(AdaptiveStudyCard::PATH, [](QWidget* parent) { return new AdaptiveStudyCard(parent); });
    screens.add(ProgressionPathScreen::PATH, [](QWidget* parent) { return new ProgressionPathScreen(parent); });
    screens.add(PathResourceHost::PATH, [](QWidget* parent) { return new PathResourceHost(parent); });
    screens.add(AdaptiveSkillsScreen::PATH, [](QWidget* parent) { return new AdaptiveSkillsScreen(parent); });
    // HubLinks holds callbacks, filled here where the adaptive and missions headers are included
    // anyway; code that calls through it needs none of those headers. These lambdas capture
    // nothing, so they do not depend on the lifetime of any App or stage.
    HubLinks::links().journey_available = [](QObject* root) { return LearningJourneyStore::available(root); };
    // The card is made without a parent, so whoever calls this has to place it in a widget or
    // delete it.
    HubLinks::links().make_next_step_card = []() -> QWidget* { return new AdaptiveStudyCard; };
    HubLinks::links().encouragement = [](const QString& year, const QString& day) {
        return StudyEncouragement::daily_message(year, day);
    };
    screens.add(DailyFocusMissionGame::PATH, [](QWidget* parent) { return new DailyFocusMissionGame(parent); });
    screens.add(DreamPracticeGame::PATH, [](QWidget* parent) { return new DreamPracticeGame(parent); });
    screens.add(FocusDiagnosticGame::PATH, [](QWidget* parent) { return new FocusDiagnosticGame(parent); });
    screens.add(FocusQuizGame::PATH, [](QWidget* parent) { return new FocusQuizGame(parent); });
    screens.add(FocusModuleScreen::PATH, [](QWidget* parent) { return new FocusModuleScreen(parent); });
    screens.add(FocusMasteryScreen::PATH, [](QWidget* parent) { return new FocusMasteryScreen(parent); });
    screens.add(StudyJourneyScreen::PATH, [](QWidget* parent) { return new StudyJourneyScreen(parent); });
    screens.add(DreamPlanScreen::PATH, [](QWidget* parent) { return new DreamPlanScreen(parent); });
    HubLinks::links().focus_mission_done_today = [](const QString& year) { return DailyFocusMissionGame::is_done_today(year); };
    // Gives an empty map when no goal is set, which is how a caller tells that case apart.
    // Otherwise the map has the three keys id, label and bridge; an id or label absent from the
    // stored goal comes out as an empty string, not as a missing key.
    HubLinks::links().dream_goal = []() -> QVariantMap {
        const nlohmann::json goal = DreamStudyPlan::goal();
        if (goal.empty()) return {};
        return {{QStringLiteral("id"), QString::fromStdString(goal.value("id", std::string()))},
                {QStringLiteral("label"), QString::fromStdString(goal.value("label", std::string()))},
                {QStringLiteral("bridge"), DreamStudyPlan::bridge()}};
    };
    screens.add(SmartTeacher::PATH, [](QWidget* parent) { return new SmartTeacher(parent); });
    screens.add(TeacherAvatar::PATH, [](QWidget* parent) { return new TeacherAvatar(parent); });
    screens.add(LiveStudio::PATH, [](QWidget* parent) { return new LiveStudio(parent); });
    screens.add(DuelGame::PATH, [](QWidget* parent) { return new DuelGame(parent); });
    screens.add(CloudScreen::PATH, [](QWidget* parent) { return new CloudScreen(parent); });
    screens.add(LeaderboardScreen::PATH, [](QWidget* parent) { return new LeaderboardScreen(parent); });
    screens.add(ClassScreen::PATH, [](QWidget* parent) { return new ClassScreen(parent); });
    screens.add(TeacherScreen::PATH, [](QWidget* parent) { return new TeacherScreen(parent); });
    screens.add(ShareScreen::PATH, [](QWidget* parent) { return new ShareScreen(parent); });
    screens.add(CertificateScreen::PATH, [](QWidget* parent) { return new CertificateScreen(parent); });
    screens.add(ParentScreen::PATH, [](QWidget* parent) { return new ParentScreen(parent); });
    screens.add(SupportReportScreen::PATH, [](QWidget* parent) { return new SupportReportScreen(parent); });
    screens.add(MockExamGame::PATH, [](QWidget* parent) { return new MockExamGame(parent); });
    screens.add(AnnalesScreen::PATH, [](QWidget* parent) { return new AnnalesScreen(parent); });
    // This group is handed the same registry as the add() calls around it, as are the
    // QuizArcadeGames, TimedGames and DragGames groups below, so their paths do not appear in this
    // list.
    ShooterGames::register_screens(screens);
    screens.add(FunctionCoasterGame::PATH, [](QWidget* parent) { return new FunctionCoasterGame(parent); });
    screens.add(InteractiveGeometryGame::PATH, [](QWidget* parent) { return new InteractiveGeometryGame(parent); });
    screens.add(Geometry3ASStudio::PATH, [](QWidget* parent) { return new Geometry3ASStudio(parent); });
    screens.add(GraphCalculatorGame::PATH, [](QWidget* parent) { return new GraphCalculatorGame(parent); });
    screens.add(IntegralStudio::PATH, [](QWidget* parent) { return new IntegralStudio(parent); });
    QuizArcadeGames::register_screens(screens);
    TimedGames::register_screens(screens);
    DragGames::register_screens(screens);
    screens.add(SqrtNinjaGame::PATH, [](QWidget* parent) { return new SqrtNinjaGame(parent); });
    MathRunnerGame::register_screen();
    screens.add(MockExamScreen::PATH, [](QWidget* parent) { return new MockExamScreen(parent); });
    screens.add(MockExamHistoryScreen::PATH, [](QWidget* parent) { return new MockExamHistoryScreen(parent); });
    screens.add(Bac3ASMathGame::PATH, [](QWidget* parent) { return new Bac3ASMathGame(parent); });
    screens.add(Bac3ASTMGame::PATH, [](QWidget* parent) { return new Bac3ASTMGame(parent); });
    screens.add(Olympiade3ASGame::PATH, [](QWidget* parent) { return new Olympiade3ASGame(parent); });
    screens.add(ExplainerPlayer::PATH, [](QWidget* parent) { return new ExplainerPlayer(parent); });
    screens.add(GuidedExplainer3AS::PATH, [](QWidget* parent) { return new GuidedExplainer3AS(parent); });
    screens.add(GuidedExplainerSchool::PATH, [](QWidget* parent) { return new GuidedExplainerSchool(parent); });
    HubLinks::links().explainer_topics = [] { return ExplainerPlayer::topic_rows(); };
    HubLinks::links().explainer_topic_levels = [] { return ExplainerPlayer::topic_levels_map(); };
    // This callback and the next write static fields of ExplainerPlayer, so a value can be left
    // there before any player has been constructed. It stays until something overwrites it.
    HubLinks::links().request_explainer_topic = [](const QString& id) { ExplainerPlayer::requested_topic = id; };
    HubLinks::links().restrict_explainer_topics = [](const QStringList& ids) { ExplainerPlayer::lesson_topics = ids; };
    // Exchanges ShareScreen's two static fields for the given ones and returns the previous pair,
    // so a caller can put them back with a second call. If the fields hold A and B, calling with C
    // and D returns A and B; calling again with A and B restores them. The old pair must be copied
    // before the assignments, or the new values would be returned.
    ExplainerPlayer::swap_share_fields = [](const QString& line, const QString& scene) {
        std::pair<QString, QString> before{ShareScreen::custom_line, ShareScreen::return_scene};
        ShareScreen::custom_line = line;
        ShareScreen::return_scene = scene;
        return before;
    };
    screens.add(StudyPlanScreen::PATH, [](QWidget* parent) { return new StudyPlanScreen(parent); });
    screens.add(ProgressMapScreen::PATH, [](QWidget* parent) { return new ProgressMapScreen(parent); });
    screens.add(WeeklyRevisionScreen::PATH, [](QWidget* parent) { return new WeeklyRevisionScreen(parent); });
    screens.add(ComplexNumbersLesson::PATH, [](QWidget* parent) { return new ComplexNumbersLesson(parent); });
    EscapeGame::register_screen();
    RouteLabGame::register_screen();
}

namespace {
// What start_services made, by name: stopping deletes these objects, not whatever a test has put
// under the name since.
std::vector<std::pair<QString, QPointer<QObject>>>& started() {
    // A local static, so the list is built on first use and outlives each App. stop_services()
    // leaves it empty, which lets another App in the same process begin with a clean record.
    static std::vector<std::pair<QString, QPointer<QObject>>> services;
    return services;
}

// The service is already constructed when this body runs, so its constructor can look up services
// started earlier but cannot yet find itself under its own name. The recorded QPointer turns null
// if something else deletes the object first, for example a parent it was given.
void start(const QString& name, QObject* service) {
    Services::add(name, service);
    started().emplace_back(name, service);
}
}  // namespace

// App calls this ahead of start_services(), so the desktop plugins are already registered while
// the service constructors run. On Android nothing is registered here and the parameter goes
// unused.
void register_platform_plugins(Stage* stage) {
#ifndef Q_OS_ANDROID
    Plugins::register_plugin(DesktopGoogleSignIn::REGISTERED_NAME, new DesktopGoogleSignIn(
        DesktopGoogleSignIn::default_endpoints(), {}, stage));
    Plugins::register_plugin(DesktopLiveBroadcaster::REGISTERED_NAME, new DesktopLiveBroadcaster(stage, stage));
#else
    Q_UNUSED(stage);
#endif
}

// The start order: the lifecycle first (others listen to it), then navigation and the look. Google sign-in
// reads its cached account before the backend restores its session, which it checks against
// that account. Services stop in the reverse order, so each can still reach those started before.
void start_services(Stage* stage) {
    // These names are what callers pass to Services::get() and they need not resemble the class:
    // Audio leads to a GlobalAudioManager. open_intro() and set_dark() do nothing when BackButton
    // or Palette is not found, so changing a name here without its users shows up as a missing
    // effect, not as an error.
    start(QStringLiteral("AppLifecycle"), new AppLifecycle(stage));
    start(QStringLiteral("BackButton"), new BackButtonManager(stage));
    start(QStringLiteral("SessionState"), new SessionState(stage));
    start(QStringLiteral("SafeArea"), new SafeArea(stage));
    start(QStringLiteral("Palette"), new Palette(stage));
    start(QStringLiteral("UIFX"), new UIFX(stage));
    start(QStringLiteral("Audio"), new GlobalAudioManager(stage));
    start(QStringLiteral("SmoothScroll"), new SmoothScroll(stage));
    start(QStringLiteral("ZoomController"), new ZoomController(stage));
    start(QStringLiteral("TeX"), new TeXEngine(stage));
    // From here on many services are constructed without the stage, so no owner is passed to them.
    // Their entry in the started list is what gets them deleted, so they should go through start()
    // and not through Services::add() alone.
    start(QStringLiteral("Curriculum"), new Curriculum);
    start(QStringLiteral("Profile"), new PlayerProfileManager);
    start(QStringLiteral("ContentFilter"), new ContentFilter);
    start(QStringLiteral("MathGameCatalog"), new MathGameCatalog);
    start(QStringLiteral("Gamification"), new GamificationManager);
    start(QStringLiteral("Achievements"), new AchievementManager);
    start(QStringLiteral("GoogleAuth"), new GoogleAuthManager);
    start(QStringLiteral("FacebookAuth"), new FacebookAuthManager);
    start(QStringLiteral("LevelLock"), new LevelLockManager);
    start(QStringLiteral("Reminders"), new ReminderScheduler);
    start(QStringLiteral("FlashcardManager"), new FlashcardManager(stage));
    // One object under both names; stopping deletes it once, under its own name.
    Services::add(QStringLiteral("FlashcardManagerAutoload"), Services::find(QStringLiteral("FlashcardManager")));
    start(QStringLiteral("Lessons"), new LessonManager(stage));
    start(QStringLiteral("SRS"), new SpacedRepetitionManager(stage));
    start(QStringLiteral("MathValidator"), new GlobalMathValidator);
    start(QStringLiteral("AcademyManager"), new AcademyManager);
    start(QStringLiteral("Backend"), new BackendService);
    start(QStringLiteral("AI"), new AIServiceManager);
    start(QStringLiteral("TeacherDailyBudget"), new TeacherDailyBudgetService);
    start(QStringLiteral("ChapterConfidence"), new ChapterConfidenceService);
    // Some names below are also C++ names that register_screens() calls directly, such as
    // DreamStudyPlan::goal() and LearningJourneyStore::available(). The strings lead to the
    // service objects instead, here a DreamPlanService, so renaming one side does not rename the
    // other.
    start(QStringLiteral("DreamStudyPlan"), new DreamPlanService);
    start(QStringLiteral("FocusDiagnosticStore"), new FocusDiagnosticService);
    start(QStringLiteral("AdaptiveSkillLibrary"), new SkillLibraryService);
    start(QStringLiteral("LearningJourneyStore"), new LearningJourneyService);
    start(QStringLiteral("Beginner2AS"), new Beginner2ASService);
    start(QStringLiteral("AdaptiveStudyBridge"), new StudyBridgeService);
    start(QStringLiteral("PathLearningResources"), new PathResourcesService);
    start(QStringLiteral("MathRunnerModel"), new MathRunnerService);
    start(QStringLiteral("EscapeModel"), new EscapeService);
    start(QStringLiteral("RouteLabModel"), new RouteLabService);
    // The app-wide reduced-motion switch is kept in the route lab's save.
    GameSessionGuard::reduced_motion_source = RouteLabModel::reduced_motion;
}

// Goes on until the list is empty, so RouteLabModel, started last, is deleted first and
// AppLifecycle last. With nothing started it only resets the callback, so a repeated call does no
// harm, and start_services() may be called again afterwards.
void stop_services() {
    // Unhooked before the first deletion, so code that still runs during the teardown cannot reach
    // the route lab's save through it.
    GameSessionGuard::reduced_motion_source = nullptr;
    auto& services = started();
    while (!services.empty()) {
        // The entry is copied, not bound by reference, because pop_back() destroys the element and
        // the name and pointer are still needed below. Taking it off the list before the deletion
        // also means that the list never holds the service whose destructor is running.
        auto [name, service] = services.back();
        services.pop_back();
        // The name is dropped only while it still leads to the object made here; a replacement
        // registered since then keeps its place. Dropping it before the deletion stops others from
        // finding the object by name while it is being destroyed.
        if (Services::find(name) == service) Services::remove(name);
        // Null when the object has already been destroyed elsewhere, and deleting null does
        // nothing.
        delete service.data();
    }
}

// The stage comes first because plugins and services are constructed with a pointer to it. It gets
// its size before they are made, so a constructor that reads the size sees the requested one. The
// stage is neither shown here nor is the clock started, so an App can be built without running in
// real time.
App::App(QSize size) : _stage(new Stage) {
    register_screens();
    _stage->resize(size);
    register_platform_plugins(_stage);
    start_services(_stage);
}

// Services go first, while the stage whose pointer many of them were given still exists. Deleting
// the stage before them could leave those pointers dangling in their destructors.
App::~App() {
    stop_services();
    delete _stage;
    // Also drops names that stop_services() does not know of, such as FlashcardManagerAutoload,
    // which was added without being recorded. With the screen registry emptied as well, a later
    // App registers everything into empty tables.
    Services::clear();
    ScreenRegistry::instance().clear();
    // Placed last so that writes queued while the services and the stage were being destroyed are
    // included.
    Files::flush_writes();  // while the application still runs, rather than at exit
}

// The clock is started before the intro is requested, so the first screen opens with frames
// already being driven. Call it once the constructor has finished, since open_intro() needs the
// BackButton service.
void App::start_real_time() {
    _stage->show();
    FrameClock::instance().start(60);
    open_intro();
}

// Goes through the navigation service instead of constructing the screen directly, so the path
// must be one that register_screens() has added. Without the service nothing opens.
void App::open_intro() {
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton")))
        nav->change_scene(QStringLiteral("ui/Intro"), false);
}

// The palette stores the opposite flag: set_dark(true) becomes set_light(false). Without a Palette
// service the request is dropped and not remembered for later.
void App::set_dark(bool dark) {
    if (auto* palette = Services::get<Palette>(QStringLiteral("Palette"))) palette->set_light(!dark);
}

}  // namespace Startup
