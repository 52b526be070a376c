/*
 * Calls the register function of eight game families one after another, so a caller depends on
 * this one function, and a new family is added by its include and its call here.
 */
#include "games/AllGames.h"

#include "games/freecell/FortyThievesGames.h"
#include "games/freecell/FreeCellGames.h"
#include "games/klondike/KlondikeGames.h"
#include "games/pyramid/PyramidGames.h"
#include "games/queenofitaly/QueenofItalyGames.h"
#include "games/spider/IndianPatienceGames.h"
#include "games/spider/ScorpionGames.h"
#include "games/spider/SpiderGames.h"

void registerAllGames() {
  registerKlondikeGames();
  registerFreeCellGames();
  registerFortyThievesGames();
  registerSpiderGames();
  registerScorpionGames();
  registerIndianPatienceGames();
  registerPyramidGames();
  registerQueenofItalyGames();
}
