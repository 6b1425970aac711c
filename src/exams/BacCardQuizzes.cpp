/*
 * Gives three card quizzes their identity and their rounds; the play itself is left to
 * RoundQuizGame. Each _configure() passes its values through configure(), and each _build_rounds()
 * draws on its numbered banks through _rounds_from_files(). They differ when that gives nothing:
 * the first two fall back on one built-in question, the olympiad on a single bank.
 */
#include "exams/BacCardQuizzes.h"

#include "engine/Services.h"
#include "learner/review/FlashcardManager.h"

#include <nlohmann/json.hpp>

namespace {
// Counts from 1 with last included and no zero padding: ("ported/3AS_M", 9) gives ported/3AS_M1 to
// ported/3AS_M9. A last below 1 gives an empty list.
QStringList numbered(const QString& prefix, int last) {
    QStringList out;
    for (int i = 1; i <= last; ++i) out << prefix + QString::number(i);
    return out;
}

// The identity of a card quiz; the id and linked exercise only when the layout has not set them.
void configure(RoundQuizGame& game, const char* id, const char* chapter, const char* exercise, QStringList streams, int xp) {
    if (game.game_id.isEmpty()) game.game_id = QString::fromLatin1(id);
    if (game.linked_exercise_ids.isEmpty()) game.linked_exercise_ids = {QString::fromLatin1(exercise)};
    // From here on the values are overwritten on every call, so anything set beforehand is lost.
    game.chapter_id = QString::fromLatin1(chapter);
    game.academic_year = QStringLiteral("3AS");
    game.stream_tags = std::move(streams);
    game.base_xp = xp;
}
}  // namespace

// --- Bac, mathematics ---------------------------------------------------------------------------

Bac3ASMathGame::Bac3ASMathGame(QWidget* parent) : RoundQuizGame(parent) { setObjectName(QStringLiteral("Bac3ASMathGame")); }

QStringList Bac3ASMathGame::banks() { return numbered(QStringLiteral("ported/3AS_M"), 9) << QStringLiteral("ported/3AS_MR"); }

void Bac3ASMathGame::_configure() {
    configure(*this, "bac_3as_math", "3as-bac-math", "bac-3as-math-001",
              {QStringLiteral("experimental_sciences"), QStringLiteral("mathematics")}, 160);
}

RoundQuizGame::Rounds Bac3ASMathGame::_build_rounds() {
    Rounds rounds = _rounds_from_files(banks(), ROUNDS);
    // Keeps the quiz playable when the banks yield no card. The right answer stands first among
    // the options, and the closing 0 is its index.
    if (rounds.isEmpty())
        rounds << QuizRound::make(QStringLiteral("$\\lim_{x \\to +\\infty} e^{x}$ ؟"),
                                  {QStringLiteral("$+\\infty$"), QStringLiteral("$0$"), QStringLiteral("$1$"), QStringLiteral("$-\\infty$")}, 0);
    return rounds;
}

// --- Bac, technical mathematics ----------------------------------------------------------------

Bac3ASTMGame::Bac3ASTMGame(QWidget* parent) : RoundQuizGame(parent) { setObjectName(QStringLiteral("Bac3ASTMGame")); }

QStringList Bac3ASTMGame::banks() { return numbered(QStringLiteral("ported/3AS_TM_M"), 9); }

void Bac3ASTMGame::_configure() {
    configure(*this, "bac_3as_tm", "3as-bac-tm", "bac-3as-tm-001", {QStringLiteral("technical_math"), QStringLiteral("mathematics")},
              160);
}

RoundQuizGame::Rounds Bac3ASTMGame::_build_rounds() {
    // The round count is shared: changing Bac3ASMathGame::ROUNDS changes all three quizzes.
    Rounds rounds = _rounds_from_files(banks(), Bac3ASMathGame::ROUNDS);
    if (rounds.isEmpty())
        rounds << QuizRound::make(QStringLiteral("$e^{0}$ ؟"),
                                  {QStringLiteral("$1$"), QStringLiteral("$0$"), QStringLiteral("$e$"), QStringLiteral("غير معرّف")}, 0);
    return rounds;
}

// --- olympiad -----------------------------------------------------------------------------------

Olympiade3ASGame::Olympiade3ASGame(QWidget* parent) : RoundQuizGame(parent) { setObjectName(QStringLiteral("Olympiade3ASGame")); }

QStringList Olympiade3ASGame::banks() { return numbered(QStringLiteral("ported/3AS_TM_OLYMP_M"), 7); }

void Olympiade3ASGame::_configure() {
    configure(*this, "olympiade_3as", "3as-olympiade", "bac-olymp-001",
              {QStringLiteral("technical_math"), QStringLiteral("mathematics")}, 240);
}

RoundQuizGame::Rounds Olympiade3ASGame::_build_rounds() {
    Rounds rounds = _rounds_from_files(banks(), Bac3ASMathGame::ROUNDS);
    // Tried only when the seven numbered banks give nothing. There is no built-in question here,
    // so the result can still be empty.
    if (rounds.isEmpty()) rounds = _rounds_from_files({SINGLE_BANK}, Bac3ASMathGame::ROUNDS);
    return rounds;
}

RoundQuizGame::Cards Olympiade3ASGame::open_problems() const {
    auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    // Without the manager the caller gets an empty array rather than a null pointer.
    if (!banks) return std::make_shared<const nlohmann::json>(nlohmann::json::array());
    return banks->get_open_problems(SINGLE_BANK);
}
