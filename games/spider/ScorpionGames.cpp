#include "games/spider/ScorpionGames.h"

#include "framework/GameRegistry.h"

void registerScorpionGames() {}
