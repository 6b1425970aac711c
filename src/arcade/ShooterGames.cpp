/*
 * Registers thirteen game classes with the screen registry through two calls of one template. The
 * classes are named at compile time, so each needs its header included above and a place in one of
 * the two lists; a class left out of both is not registered here.
 */
#include "arcade/ShooterGames.h"

#include "arcade/ArcadeScreens.h"
#include "arcade/abs_sniper/AbsSniperGame.h"
#include "arcade/angle_sniper/AngleSniperGame.h"
#include "arcade/asteroid_smasher/AsteroidSmasherGame.h"
#include "arcade/cipher_racing/CipherRacingGame.h"
#include "arcade/divisor_hunter/DivisorHunterGame.h"
#include "arcade/interval_guard/IntervalGuardGame.h"
#include "arcade/interval_ninja/IntervalNinjaGame.h"
#include "arcade/laser_beam/LaserBeamGame.h"
#include "arcade/laser_hacker/LaserHackerGame.h"
#include "arcade/potion_alchemist/PotionAlchemistGame.h"
#include "arcade/trig_wheel/TrigWheelGame.h"
#include "arcade/vault_gate/VaultGateGame.h"
#include "arcade/vector_radar/VectorRadarGame.h"

void ShooterGames::register_screens(ScreenRegistry& screens) {
    ArcadeScreens::add<AbsSniperGame, AsteroidSmasherGame, CipherRacingGame, IntervalGuardGame, IntervalNinjaGame,
                       LaserHackerGame, PotionAlchemistGame, TrigWheelGame, VectorRadarGame>(screens);
    ArcadeScreens::add<AngleSniperGame, DivisorHunterGame, LaserBeamGame, VaultGateGame>(screens);
}
