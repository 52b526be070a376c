/*
 * Fills the registry with the FreeCell family; each string key equals the class name and has to be
 * changed by hand if that name changes.
 */
#include "games/freecell/FreeCellGames.h"

#include "framework/GameRegistry.h"
#include "games/freecell/BakersGame.h"
#include "games/freecell/EightOff.h"
#include "games/freecell/FreeCell.h"
#include "games/freecell/SeaTowers.h"

void registerFreeCellGames() {
  GameRegistry::registerGameClass<FreeCell>("FreeCell");
  GameRegistry::registerGameClass<BakersGame>("BakersGame");
  GameRegistry::registerGameClass<SeaTowers>("SeaTowers");
  GameRegistry::registerGameClass<EightOff>("EightOff");
}
