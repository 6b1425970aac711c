// A round quiz over the packaged general deck, for looking at the quiz engine's screens, and the
// overlay step: a registered overlay added over the shown screen and opened. Only the snapshot tool
// uses these.
#pragma once
#include "engine/MetaCall.h"
#include "engine/Screen.h"
#include "engine/ScreenRegistry.h"
#include "quiz/QuizRound.h"
#include "quiz/RoundQuizGame.h"

#include <QStringList>
#include <QVariantList>
#include <cstdio>

class GeneralDeckQuiz : public RoundQuizGame {
public:
    static inline const QString PATH = QStringLiteral("tools/GeneralDeckQuiz");
    static void register_screen() {
        ScreenRegistry::instance().add(PATH, [] { return new GeneralDeckQuiz; });
    }
    Rounds _build_rounds() override { return _rounds_from_files({GENERAL_DECK}, 10); }
};

namespace QuizShot {

inline const QStringList ANSWERS{QStringLiteral("right"), QStringLiteral("wrong"), QStringLiteral("fifty"),
                                 QStringLiteral("finish")};

// Answers the round on show (its right option, or the first wrong one), or takes its 50:50.
inline void answer(QWidget* root, const QString& how) {
    auto* quiz = root ? root->findChild<RoundQuizGame*>() : nullptr;
    if (!quiz && root) quiz = qobject_cast<RoundQuizGame*>(root);
    if (!quiz || quiz->_index >= quiz->_rounds.size()) return;
    if (how == QLatin1String("finish")) {
        // Every round answered, every third one wrong, straight to the result.
        while (!quiz->_finished && quiz->_index < quiz->_rounds.size()) {
            const int at = quiz->_index;
            answer(root, at % 3 == 2 ? QStringLiteral("wrong") : QStringLiteral("right"));
            quiz->_continue_round(at);
        }
        return;
    }
    if (how == QLatin1String("fifty")) {
        quiz->_on_fifty();
        return;
    }
    const QVariantMap& round = quiz->_rounds[quiz->_index];
    const int right = QuizRound::correct(round);
    int choice = right;
    if (how == QLatin1String("wrong"))
        for (int i = 0; i < QuizRound::options(round).size(); ++i)
            if (i != right) {
                choice = i;
                break;
            }
    quiz->_on_answer(choice);
}

// The overlay of that path as a child of the shown screen, then its open(ARG) or open().
inline bool add_overlay(QWidget* screen, const QString& path, const QString& arg, bool has_arg) {
    QWidget* overlay = ScreenRegistry::instance().instantiate(path);
    if (!overlay) {
        std::fprintf(stderr, "qalamiro-snap: no overlay %s\n", qPrintable(path));
        return false;
    }
    overlay->setParent(screen);
    overlay->setGeometry(screen->rect());
    overlay->show();
    overlay->raise();
    // An overlay built as a screen starts once it is in the tree, as a screen does on the stage.
    if (auto* as_screen = qobject_cast<Screen*>(overlay)) as_screen->enter_tree();
    const QVariantList args = has_arg ? QVariantList{arg} : QVariantList{};
    if (!MetaCall::call(overlay, "open", args) && MetaCall::has_method(overlay, "open"))
        std::fprintf(stderr, "qalamiro-snap: %s cannot open with these arguments\n", qPrintable(path));
    return true;
}

}  // namespace QuizShot
