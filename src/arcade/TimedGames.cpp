/*
 * Hands five game classes to one ArcadeScreens::add call; a further game needs its header included
 * above and its class added to that list.
 */
#include "arcade/TimedGames.h"

#include "arcade/ArcadeScreens.h"
#include "arcade/bomb_defuse/BombDefuseGame.h"
#include "arcade/liquid_factory/LiquidFactoryGame.h"
#include "arcade/pyramid_shadows/PyramidShadowsGame.h"
#include "arcade/stats_detective/StatsDetectiveGame.h"
#include "arcade/trillion_race/TrillionRaceGame.h"

void TimedGames::register_screens(ScreenRegistry& screens) {
    ArcadeScreens::add<LiquidFactoryGame, PyramidShadowsGame, StatsDetectiveGame, BombDefuseGame, TrillionRaceGame>(screens);
}
