/*
 * Ties the registry name "Spider" to the class that plays it.
 */
#include "games/spider/SpiderGames.h"

#include "framework/GameRegistry.h"
#include "games/spider/Spider.h"

void registerSpiderGames() { GameRegistry::registerGameClass<Spider>("Spider"); }
