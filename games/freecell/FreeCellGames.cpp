#include "games/freecell/FreeCellGames.h"

#include "framework/GameRegistry.h"

void registerFreeCellGames() {}
