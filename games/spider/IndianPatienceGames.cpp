#include "games/spider/IndianPatienceGames.h"

#include "framework/GameRegistry.h"

void registerIndianPatienceGames() {}
