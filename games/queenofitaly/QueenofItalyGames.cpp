/*
 * Ties the four controller classes to the text keys they are registered under; Queen of Italy's
 * key is the same string as its window layout name.
 */
#include "games/queenofitaly/QueenofItalyGames.h"

#include "framework/GameRegistry.h"
#include "games/queenofitaly/LaBelleLucie.h"
#include "games/queenofitaly/Montana.h"
#include "games/queenofitaly/Nestor.h"
#include "games/queenofitaly/QueenofItaly.h"

void registerQueenofItalyGames() {
  GameRegistry::registerGameClass<QueenofItaly>("QueenofItaly");
  GameRegistry::registerGameClass<LaBelleLucie>("LaBelleLucie");
  GameRegistry::registerGameClass<Montana>("Montana");
  GameRegistry::registerGameClass<Nestor>("Nestor");
}
