#include "games/spider/SpiderGames.h"

#include "framework/GameRegistry.h"

void registerSpiderGames() {}
