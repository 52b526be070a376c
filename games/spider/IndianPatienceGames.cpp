/*
 * Links the registry key "IndianPatience" to the class that plays it.
 */
#include "games/spider/IndianPatienceGames.h"

#include "framework/GameRegistry.h"
#include "games/spider/IndianPatience.h"

void registerIndianPatienceGames() { GameRegistry::registerGameClass<IndianPatience>("IndianPatience"); }
