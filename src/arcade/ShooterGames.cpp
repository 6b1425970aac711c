#include "arcade/ShooterGames.h"

#include "arcade/abs_sniper/AbsSniperGame.h"
#include "arcade/asteroid_smasher/AsteroidSmasherGame.h"
#include "arcade/cipher_racing/CipherRacingGame.h"
#include "arcade/interval_guard/IntervalGuardGame.h"
#include "arcade/interval_ninja/IntervalNinjaGame.h"
#include "arcade/laser_hacker/LaserHackerGame.h"
#include "arcade/potion_alchemist/PotionAlchemistGame.h"
#include "arcade/trig_wheel/TrigWheelGame.h"
#include "arcade/vector_radar/VectorRadarGame.h"
#include "engine/ScreenRegistry.h"

namespace {
template <class Game>
void add(ScreenRegistry& screens) {
    screens.add(Game::PATH, [](QWidget* parent) { return new Game(parent); });
}
}  // namespace

void ShooterGames::register_screens(ScreenRegistry& screens) {
    add<AbsSniperGame>(screens);
    add<AsteroidSmasherGame>(screens);
    add<CipherRacingGame>(screens);
    add<IntervalGuardGame>(screens);
    add<IntervalNinjaGame>(screens);
    add<LaserHackerGame>(screens);
    add<PotionAlchemistGame>(screens);
    add<TrigWheelGame>(screens);
    add<VectorRadarGame>(screens);
}
