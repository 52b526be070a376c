#include "games/pyramid/PyramidGames.h"

#include "framework/GameRegistry.h"

void registerPyramidGames() {}
