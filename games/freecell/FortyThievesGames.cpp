/*
 * The string beside each class is its key in the registry and repeats the C++ class name, so
 * renaming a class does not change its key.
 */
#include "games/freecell/FortyThievesGames.h"

#include "framework/GameRegistry.h"
#include "games/freecell/BakersDozen.h"
#include "games/freecell/BeleagueredCastle.h"
#include "games/freecell/FlowerGarden.h"
#include "games/freecell/FortyThieves.h"

void registerFortyThievesGames() {
  GameRegistry::registerGameClass<FortyThieves>("FortyThieves");
  GameRegistry::registerGameClass<BeleagueredCastle>("BeleagueredCastle");
  GameRegistry::registerGameClass<BakersDozen>("BakersDozen");
  GameRegistry::registerGameClass<FlowerGarden>("FlowerGarden");
}
