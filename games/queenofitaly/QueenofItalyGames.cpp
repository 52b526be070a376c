#include "games/queenofitaly/QueenofItalyGames.h"

#include "framework/GameRegistry.h"

void registerQueenofItalyGames() {}
