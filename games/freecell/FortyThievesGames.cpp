#include "games/freecell/FortyThievesGames.h"

#include "framework/GameRegistry.h"

void registerFortyThievesGames() {}
