/*
 * Passes the four game classes to ArcadeScreens::add in one call; another game needs its include
 * and a place in this list.
 */
#include "arcade/DragGames.h"

#include "arcade/ArcadeScreens.h"
#include "arcade/bridge_builder/BridgeBuilderGame.h"
#include "arcade/derivative_match/DerivativeMatchGame.h"
#include "arcade/equation_balance/EquationBalanceGame.h"
#include "arcade/set_sorter/SetSorterGame.h"

void DragGames::register_screens(ScreenRegistry& screens) {
    ArcadeScreens::add<BridgeBuilderGame, EquationBalanceGame, SetSorterGame, DerivativeMatchGame>(screens);
}
