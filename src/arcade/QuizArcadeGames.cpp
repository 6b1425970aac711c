/*
 * Hands the quiz classes to ArcadeScreens::add as template arguments; a new quiz needs its include
 * and a place in one of the two lists.
 */
#include "arcade/QuizArcadeGames.h"

#include "arcade/ArcadeScreens.h"
#include "arcade/analytic_radar/AnalyticRadarGame.h"
#include "arcade/cipher_breaker/CipherBreakerGame.h"
#include "arcade/derivatives_gate/DerivativesGateGame.h"
#include "arcade/function_forge/FunctionForgeGame.h"
#include "arcade/gem_mine/GemMineGame.h"
#include "arcade/inequality_balance/InequalityBalanceGame.h"
#include "arcade/linear_maze/LinearMazeGame.h"
#include "arcade/quad_forge/QuadForgeGame.h"
#include "arcade/sequence_racing/SequenceRacingGame.h"
#include "arcade/space_engineer/SpaceEngineerGame.h"
#include "arcade/stat_detective/StatDetectiveGame.h"
#include "arcade/stat_lab/StatLabGame.h"
#include "arcade/true_false_sprint/TrueFalseSprintGame.h"

// The first list matches the 1AS rows of QuizArcadeSettings. The second matches its 2AS rows, plus
// TrueFalseSprintGame, which has no row there.
void QuizArcadeGames::register_screens(ScreenRegistry& screens) {
    ArcadeScreens::add<CipherBreakerGame, GemMineGame, InequalityBalanceGame, LinearMazeGame, SpaceEngineerGame,
                       StatDetectiveGame>(screens);
    ArcadeScreens::add<AnalyticRadarGame, DerivativesGateGame, FunctionForgeGame, QuadForgeGame, SequenceRacingGame,
                       StatLabGame, TrueFalseSprintGame>(screens);
}
