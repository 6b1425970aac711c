#pragma once
#include "support/AppFixture.h"

#include "quiz/RoundQuizGame.h"

#include <QStringList>
#include <QVariantMap>

class QAbstractButton;
class PlayerProfileManager;

// A quiz of the rounds a test gives, recording which engine steps ran, in order.
class TestQuiz : public RoundQuizGame {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("core/TestQuiz");
    static inline Rounds next_rounds;        // what the next instance builds
    static inline bool next_records = true;  // its _records_learning_result
    static inline QString next_game_id;
    static inline std::function<Rounds(TestQuiz*)> next_builder;  // instead of next_rounds when set
    static inline bool next_with_header = false;  // its layout gets HeaderLabel and BackButton
    TestQuiz();

    QStringList steps;  // engine steps, in the order they ran
    QList<QVariantMap> badges;
    bool records = true;

    void _configure() override;
    Rounds _build_rounds() override;
    void _setup_navigation() override;
    void _setup_hud() override;
    void _show_round() override;
    void _study_capture(const QVariantMap& round, bool correct, bool skipped) override;
    void _learning_writes(const QVariantMap& round, bool correct) override;
    void _after_answer(const QVariantMap& round, bool correct) override;
    void _reveal(const QVariantMap& round, bool correct) override;
    void _finish() override;
    bool _records_learning_result() override { return records; }
    void _go_back() override {
        steps << QStringLiteral("go_back");
        RoundQuizGame::_go_back();
    }
    void _show_achievement_toast(const QVariantMap& badge) override {
        badges << badge;
        RoundQuizGame::_show_achievement_toast(badge);
    }
};

// The app's services on a phone-sized stage, a 1AS learner, a menu screen to come back to and
// the quiz screen registered; time moves only by hand.
class QuizFixture : public StageFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a quiz of these rounds over the menu, its generator seeded.
    TestQuiz* open(const RoundQuizGame::Rounds& rounds, quint32 seed = 11);
    // Taps the quiz's right option, or a wrong one.
    static void answer(RoundQuizGame* quiz, bool right);
    // Waits out the pause and presses the reveal's next button.
    static void next(RoundQuizGame* quiz);
    static QAbstractButton* next_button(RoundQuizGame* quiz);
    // A round whose right answer is the first option.
    static QVariantMap round(const QString& id, const QStringList& options = {"$1$", "$2$", "$3$", "$4$"});
    static QStringList texts(const QList<QAbstractButton*>& buttons);  // each option's source
    PlayerProfileManager* profile() const;
    // The chapter check, the card quiz games and the review hub under their paths.
    static void register_card_quizzes();
    // Opens a registered screen over the current one and returns it when it is a T.
    template <class T>
    T* open_screen(const QString& path) {
        change_scene(path);
        return qobject_cast<T*>(current());
    }
    void change_scene(const QString& path);
    QWidget* current() const;
    QString current_path() const;
    // Answers every round (right or wrong by the pattern's R and W, the rest right) through its reveal.
    void play(RoundQuizGame* quiz, const QString& pattern = {});
};
