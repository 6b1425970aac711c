#include "arcade/QuizArcadeGames.h"

#include "arcade/ArcadeScreens.h"
#include "arcade/cipher_breaker/CipherBreakerGame.h"
#include "arcade/gem_mine/GemMineGame.h"
#include "arcade/inequality_balance/InequalityBalanceGame.h"
#include "arcade/linear_maze/LinearMazeGame.h"
#include "arcade/space_engineer/SpaceEngineerGame.h"
#include "arcade/stat_detective/StatDetectiveGame.h"

void QuizArcadeGames::register_screens(ScreenRegistry& screens) {
    ArcadeScreens::add<CipherBreakerGame, GemMineGame, InequalityBalanceGame, LinearMazeGame, SpaceEngineerGame,
                       StatDetectiveGame>(screens);
}
