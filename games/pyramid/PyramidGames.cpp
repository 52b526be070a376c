/*
 * Ties five game classes to their string keys in the registry; the key "PyramidGolf" has no space,
 * unlike the gameName that class sets in initFrom.
 */
#include "games/pyramid/PyramidGames.h"

#include "framework/GameRegistry.h"
#include "games/pyramid/AcesUp.h"
#include "games/pyramid/Giza.h"
#include "games/pyramid/Golf.h"
#include "games/pyramid/Pyramid.h"
#include "games/pyramid/PyramidGolf.h"

void registerPyramidGames() {
  GameRegistry::registerGameClass<Pyramid>("Pyramid");
  GameRegistry::registerGameClass<Giza>("Giza");
  GameRegistry::registerGameClass<PyramidGolf>("PyramidGolf");
  GameRegistry::registerGameClass<Golf>("Golf");
  GameRegistry::registerGameClass<AcesUp>("AcesUp");
}
