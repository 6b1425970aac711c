/*
 * Builds the list of focus modules for the learner's year, with extra entries when the shown level
 * is 3AS. The level is settled first, since it selects the module list, decides whether the
 * diagnostic report is loaded, and is handed to the quiz when a module is pressed. The report
 * feeds two places: the wording of the diagnostic button and the verdict after each module title.
 * Navigation goes through FocusModules, which talks to the back button service.
 */
#include "missions/FocusModuleScreen.h"

#include "missions/FocusDiagnosticGame.h"
#include "missions/FocusDiagnosticStore.h"
#include "missions/FocusMasteryScreen.h"
#include "missions/FocusModules.h"
#include "missions/FocusPage.h"

#include "learner/progress/LearnerScope.h"
#include "look/kit/KitButton.h"
#include "quiz/QuizLook.h"

#include <QLabel>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

using nlohmann::json;

FocusModuleScreen::FocusModuleScreen(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("FocusModuleScreen")); }

// Checks the type at each level before going deeper, so a damaged or partial report yields an
// empty verdict instead of a JSON exception. For {"modules": {"M1": {"label": "x"}}} and M1 it
// returns "x".
QString FocusModuleScreen::_diagnostic_status(const json& report, const QString& module) {
    if (!report.is_object()) return {};
    auto modules = report.find("modules");
    if (modules == report.end() || !modules->is_object()) return {};
    auto row = modules->find(module.toStdString());
    if (row == modules->end() || !row->is_object()) return {};
    auto label = row->find("label");
    return label != row->end() && label->is_string() ? QString::fromStdString(label->get<std::string>()) : QString();
}

json FocusModuleScreen::_load_diagnostic_report() const { return FocusDiagnosticStore::load_report(this); }

void FocusModuleScreen::_open_module(const QString& module, const QString& title) {
    FocusModules::open_quiz(_level, module, title);
}

void FocusModuleScreen::_open_diagnostic() { FocusModules::open(FocusDiagnosticGame::PATH); }

void FocusModuleScreen::_open_mastery() { FocusModules::open(FocusMasteryScreen::PATH); }

void FocusModuleScreen::_back() { FocusModules::back(); }

void FocusModuleScreen::ready() { _build(); }

void FocusModuleScreen::_build() {
    const QString year = LearnerScope::year();
    // Can differ from the learner's year: a year without a module list shows the 4AM modules. The
    // program button below still names the real year.
    _level = FocusModules::shown_level(year);
    FocusPage::Column page = FocusPage::build(this, QStringLiteral("Focus"));
    _ui_unit = page.unit;
    QVBoxLayout* column = page.column;

    FocusPage::label(column, QStringLiteral("FocusTitle"), QStringLiteral("🎯 وضع التركيز — %1").arg(_level), 22, true,
                     QuizLook::text());
    FocusPage::label(column, QStringLiteral("FocusLine"),
                     QStringLiteral("اختر محورًا. كل جلسة قصيرة، بلا مؤقت، وتعيد الأخطاء في النهاية."), 16, false,
                     QuizLook::mute());
    KitButton* program =
        FocusPage::button(column, QStringLiteral("ProgramSkillsButton"), QStringLiteral("مهارات حسب البرنامج — ") + year, false);
    connect(program, &QAbstractButton::clicked, this, [] { FocusModules::open(SKILLS_SCREEN); });

    // Stays empty for levels other than 3AS, so the status lookup in the module loop finds nothing
    // and those buttons show just id and title.
    json report = json::object();
    const bool final_year = _level == QLatin1String("3AS");
    if (final_year) {
        report = _load_diagnostic_report();
        // The store answers with an empty object when there is no valid report, so being an object
        // is not enough to offer a repeat of the test.
        const bool has_report = report.is_object() && !report.empty();
        KitButton* diagnostic = FocusPage::button(
            column, QStringLiteral("DiagnosticButton"),
            has_report ? QStringLiteral("🧭 إعادة الاختبار التشخيصي") : QStringLiteral("🧭 ابدأ الاختبار التشخيصي الذكي"), true);
        connect(diagnostic, &QAbstractButton::clicked, this, [this] { _open_diagnostic(); });
        // M3 decides for both buttons: a stream that does not open it gets neither the skills nor
        // the chain-rule entry here.
        if (FocusModules::allowed_3as(QStringLiteral("M3"))) {
            KitButton* skills = FocusPage::button(column, QStringLiteral("SkillsButton"),
                                                  QStringLiteral("مهارات 3AS · نهايات، متتاليات، معادلات تفاضلية"), false);
            connect(skills, &QAbstractButton::clicked, this, [] { FocusModules::open(SKILLS_SCREEN); });
            KitButton* chain = FocusPage::button(column, QStringLiteral("ChainButton"), QStringLiteral("مسار · قاعدة السلسلة"), false);
            connect(chain, &QAbstractButton::clicked, this, [] { FocusModules::open(CHAIN_SCREEN); });
        }
        KitButton* mastery = FocusPage::button(column, QStringLiteral("MasteryButton"),
                                               QStringLiteral("\U0001F5FA\uFE0F خريطة الإتقان ودفتر الأخطاء"), true);
        connect(mastery, &QAbstractButton::clicked, this, [this] { _open_mastery(); });
    }

    for (const FocusModules::Module& module : FocusModules::for_level(_level)) {
        // The stream filter applies to 3AS alone, and MR is kept without asking the curriculum.
        // Other years show their whole list.
        if (final_year && module.id != QLatin1String("MR") && !FocusModules::allowed_3as(module.id)) continue;
        const QString status = _diagnostic_status(report, module.id);
        // The three texts are filled in by one arg() call, so a percent sign in a title or verdict
        // is not taken for a placeholder. Without a verdict the third text is empty and the dash
        // goes with it.
        const QString text = QStringLiteral("%1  ·  %2%3").arg(module.id, module.title,
                                                               status.isEmpty() ? QString() : QStringLiteral("  —  ") + status);
        KitButton* b = FocusPage::button(column, QStringLiteral("Module_") + module.id, text, true);
        b->setProperty("module", module.id);
        // Copies id and title into the handler, so it does not depend on the loop's module
        // reference.
        connect(b, &QAbstractButton::clicked, this, [this, id = module.id, title = module.title] { _open_module(id, title); });
    }

    KitButton* back = FocusPage::button(column, QStringLiteral("BackButton"), QStringLiteral("رجوع إلى التمارين"), false);
    connect(back, &QAbstractButton::clicked, this, [this] { _back(); });
    FocusPage::finish(page);
}
