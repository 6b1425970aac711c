/*
 * Registers the lesson with a fixed shuffle, opens it through the app's own navigation and answers
 * its questions by clicking the real buttons. open() has to come first, because answer() and
 * next() work on the lesson pointer it fills. known_command() stands apart from the fixture and
 * tells whether a TeX command name is one the label can handle.
 */
#pragma once
// The complex-numbers lesson opened from a menu screen, its shuffle seeded by the test.
#include "support/AppFixture.h"
#include "support/TestScreens.h"

#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "geometry/ComplexNumbersLesson.h"
#include "look/Palette.h"
#include "math/label/MathSymbols.h"
#include "shell/BackButtonManager.h"

#include <QPushButton>
#include <QSet>

class LessonFixture : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        register_test_screens({QStringLiteral("test/Menu"), QStringLiteral("ui/MainMenu")});
        ScreenRegistry::instance().add(ComplexNumbersLesson::PATH, [this](QWidget* parent) {
            auto* screen = new ComplexNumbersLesson(parent);
            // Read when the screen is built and not when it is registered, so a test may change
            // seed until it calls open().
            screen->seed_random(seed);
            return screen;
        });
        stage->show();
    }

    QString path() const { return ScreenRegistry::path_of(stage->current_screen()); }
    static BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }

    ComplexNumbersLesson* open(bool light = true) {
        Services::get<Palette>(QStringLiteral("Palette"))->set_light(light);
        // Going through the menu gives the lesson a screen to have come from. Each wait lets the
        // change finish before the next step looks at the current screen.
        nav()->change_scene(QStringLiteral("test/Menu"));
        seconds(1);
        nav()->change_scene(ComplexNumbersLesson::PATH);
        seconds(1);
        // Null when another screen is showing. The stage's screen is only borrowed here, so the
        // pointer is good just as long as the lesson stays open.
        lesson = qobject_cast<ComplexNumbersLesson*>(stage->current_screen());
        return lesson;
    }

    // The right option of the shown question, or one of the wrong ones.
    void answer(bool right) {
        const auto& q = lesson->_questions[size_t(lesson->_current)];
        // The next option, wrapping round, always differs from the right one: with 1 correct it
        // takes 2, with 3 correct it takes 0.
        const int choice = right ? q.correct : (q.correct + 1) % 4;
        lesson->_opt_buttons[choice]->click();
    }
    void next() { lesson->_next_btn->click(); }

    quint32 seed = 7;
    ComplexNumbersLesson* lesson = nullptr;
};

// Every command the label's parser knows: its own, its symbol tables and its functions.
inline bool known_command(const QString& name) {
    // Names come without their backslash. The set is built once, on the first call.
    static const QSet<QString> parser = {"frac", "dfrac", "sqrt", "overline", "bar", "mathrm", "text", "overrightarrow", "vec",
                                         "mathbb", "mathcal", "left", "right"};
    return parser.contains(name) || MathSymbols::SYMBOLS().contains(name) || MathSymbols::EXTRA_SYMBOLS().contains(name) ||
           MathSymbols::FUNCS().contains(name);
}
